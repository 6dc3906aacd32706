#pragma once
// Text as the retail database stores it: 8-bit, with no character set
// declared. Bytes that form valid UTF-8 are read as UTF-8, anything else as
// Windows-1252 (the encoding the retail system writes); the codec and the
// rule are config's (config/Windows1252.h), shared with the INI file.
#include <QByteArray>
#include <QString>

QString DecodificarTextoBanco(const char* dados, qsizetype tamanho);
inline QString DecodificarTextoBanco(const QByteArray& b) { return DecodificarTextoBanco(b.constData(), b.size()); }

// Windows-1252 for text that fits it, UTF-8 otherwise: how a text parameter
// is sent, so it compares equal to what the retail system stored. Every
// character read from a Windows-1252 value fits, so such a value goes back as
// the same bytes.
QByteArray CodificarTextoBanco(const QString& texto);
