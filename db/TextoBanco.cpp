#include "db/TextoBanco.h"

#include <QStringDecoder>

namespace {

// Windows-1252 code points of the bytes 0x80 to 0x9F (0 where undefined;
// those bytes are kept as the C1 control of the same value).
const char16_t CP1252_80_9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool Ascii(const char* d, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(d[i]) >= 0x80) return false;
    return true;
}

int ByteWindows1252(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (CP1252_80_9F[i] == u) return 0x80 + i;
    return -1;
}

}  // namespace

QString DecodificarTextoBanco(const char* d, qsizetype n) {
    if (Ascii(d, n)) return QString::fromLatin1(d, n);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(QByteArrayView(d, n));
    if (!utf8.hasError()) return s;
    s.clear();
    s.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(d[i]);
        if (b >= 0x80 && b <= 0x9F && CP1252_80_9F[b - 0x80])
            s += QChar(CP1252_80_9F[b - 0x80]);
        else
            s += QChar(char16_t(b));
    }
    return s;
}

QByteArray ParaWindows1252(const QString& texto) {
    QByteArray r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const int b = ByteWindows1252(c.unicode());
        r += b < 0 ? '?' : char(b);
    }
    return r;
}

QByteArray CodificarTextoBanco(const QString& texto) {
    for (QChar c : texto)
        if (ByteWindows1252(c.unicode()) < 0) return texto.toUtf8();
    return ParaWindows1252(texto);
}
