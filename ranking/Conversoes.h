#pragma once
// Conversion of the settings the ranking statements read: the settings object
// holds numbers and dates as text, and a value that does not convert ends the
// refresh with an error naming the setting and the text it held.
#include <QDate>
#include <QString>

// A whole number by the settings' one rule (config/Numeros.h): "2", " -1 ".
// Anything else raises std::invalid_argument.
int TextoParaInteiro(const QString& nomeConfig, const QString& texto);

// A date written day, month, year, separated by the locale's date separator
// (the text the settings object writes, "05/08/2017" in pt_BR; "5/8/2017" is
// read too).
// Day and month take one or two digits, the year four; the day must exist in
// that month. Anything else raises std::invalid_argument.
QDate TextoParaData(const QString& nomeConfig, const QString& texto);
