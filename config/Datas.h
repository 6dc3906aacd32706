#pragma once
// Date texts of the settings. The design's "short date format" and
// "dd/mm/yyyy" are the same text here: day with two digits, month with two
// digits, year with four digits, joined by the locale's date separator
// (QLocale(), so the system's locale or the one set with QLocale::setDefault;
// a slash in pt_BR). Using one fixed field order keeps the text readable back
// whatever the locale's own short format looks like ("M/d/yy" in en_US would
// lose the century and swap day and month).
#include <QDate>
#include <QString>

// The separator between the first two fields of the locale's short date
// format ("/" in pt_BR, "." in de_DE, "-" in nl_NL, ". " in sk_SK). "/" when
// that text is empty, only blanks, or holds letters, digits or quotes (the C
// locale's "d MMM yyyy" gives "/").
QString SeparadorData();
// "dd" + separator + "MM" + separator + "yyyy".
QString FormatoDataCurta();
// The date in that format; empty text for an invalid date.
QString FormatarDataCurta(const QDate& data);
// The date a text in that format stands for; an invalid date otherwise.
QDate LerDataCurta(const QString& texto);
