#pragma once
// Conversion of the settings the ranking statements read: the settings object
// holds numbers and dates as text, and a value that does not convert ends the
// refresh with an error naming the setting and the text it held.
#include <QDate>
#include <QString>

// A whole number in decimal ("2", "-1", surrounding blanks allowed).
// Anything else raises std::invalid_argument.
int TextoParaInteiro(const QString& nomeConfig, const QString& texto);

// The date separator of the default locale's short date format ('/' in the
// Brazilian locale, '.' in the German one); '/' when the format has none.
QChar SeparadorData();

// A date written day, month, year (the order the settings are written in),
// separated by the locale's date separator: "05/08/2017", "5/8/2017".
// Day and month take one or two digits, the year four; the day must exist in
// that month. Anything else raises std::invalid_argument.
QDate TextoParaData(const QString& nomeConfig, const QString& texto);
