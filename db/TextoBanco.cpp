/*
 * Thin wrappers applying config's UTF-8-or-Windows-1252 rule to database bytes and parameter text.
 */
#include "db/TextoBanco.h"

#include "config/Windows1252.h"

QString DecodificarTextoBanco(const char* d, qsizetype n) {
    return DecodificarUtf8OuWindows1252(QByteArrayView(d, n));
}

QByteArray CodificarTextoBanco(const QString& texto) {
    return CabeEmWindows1252(texto) ? CodificarWindows1252(texto) : texto.toUtf8();
}
