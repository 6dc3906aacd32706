/*
 * Scans the statement text once, left to right, building a copy in which each ":name" becomes "?"
 * and its name is appended to Nomes in upper case, while quoted text and comments are copied
 * unchanged. For example, "WHERE A = :CodFilial AND B = ':x'" gives "WHERE A = ? AND B = ':x'"
 * with Nomes ["CODFILIAL"].
 */
#include "db/ParametrosSql.h"

namespace {
bool CaractereDeNome(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}
}  // namespace

TSqlPosicional TraduzirParametros(const QString& sql) {
    TSqlPosicional r;
    r.Texto.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // String constant (or quoted identifier): up to the closing quote;
            // a doubled quote inside is just two steps of this loop.
            qsizetype fim = sql.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the text as the constant, so no parameter is
            // found after it.
            if (fim < 0) fim = n - 1;
            r.Texto += QStringView(sql).mid(i, fim - i + 1);
            i = fim + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype fim = sql.indexOf(u'\n', i);
            if (fim < 0) fim = n;
            r.Texto += QStringView(sql).mid(i, fim - i);
            i = fim;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            fim = fim < 0 ? n : fim + 2;
            r.Texto += QStringView(sql).mid(i, fim - i);
            i = fim;
        } else if (c == u':' && i + 1 < n && CaractereDeNome(sql[i + 1])) {
            qsizetype fim = i + 1;
            while (fim < n && CaractereDeNome(sql[fim])) ++fim;
            // A name used twice is listed twice, once for each "?".
            r.Nomes << sql.mid(i + 1, fim - i - 1).toUpper();
            r.Texto += u'?';
            i = fim;
        } else {
            r.Texto += c;
            ++i;
        }
    }
    return r;
}
