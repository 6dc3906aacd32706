/*
 * Builds the fixed day-month-year pattern from the locale's separator, and formats and parses
 * dates with it. QLocale is read again on each call, so a new default locale affects later calls.
 */
#include "config/Datas.h"

#include <QLocale>

QString SeparadorData() {
    const QString formato = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype n = formato.size();
    auto campo = [](QChar c) { return c == u'd' || c == u'M' || c == u'y'; };
    qsizetype i = 0;
    while (i < n && !campo(formato[i]))
        ++i; // the first field
    if (i == n)
        return QStringLiteral("/");
    const QChar letra = formato[i];
    while (i < n && formato[i] == letra)
        ++i; // its end
    // For example, "dd.MM.yy" leaves i at 2, the end of "dd", and j stops at 3 on "M", so the
    // separator is ".".
    qsizetype j = i;
    while (j < n && !campo(formato[j]))
        ++j; // the second field
    if (j == n)
        return QStringLiteral("/");
    const QString sep = formato.mid(i, j - i);
    // The C locale's "d MMM yyyy" gives " ", which is blank, so "/" is returned here.
    if (sep.trimmed().isEmpty())
        return QStringLiteral("/");
    for (QChar c : sep)
        if (c.isLetterOrNumber() || c == u'\'')
            return QStringLiteral("/");
    return sep;
}

QString FormatoDataCurta() {
    const QString sep = SeparadorData();
    return QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy");
}

QString FormatarDataCurta(const QDate& data) {
    if (!data.isValid())
        return {};
    return data.toString(FormatoDataCurta());
}

QDate LerDataCurta(const QString& texto) {
    // Text that does not match the pattern gives an invalid QDate.
    return QDate::fromString(texto, FormatoDataCurta());
}
