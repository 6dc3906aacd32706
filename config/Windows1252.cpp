/*
 * Converts between bytes and text in Windows-1252, and decides whether bytes are strict UTF-8.
 * Decoding maps each byte to one character, and only bytes 80..9F go through the table.
 * ByteWindows1252 is the reverse lookup, and the encoder and CabeEmWindows1252 both use it.
 * DecodificarUtf8OuWindows1252 tries Utf8Valido first and falls back to the byte-per-character
 * reading.
 */
#include "config/Windows1252.h"

#include <array>

namespace {

// Windows-1252 bytes 80..9F; the five undefined ones map to C1 controls.
constexpr std::array<char16_t, 32> kCp1252Alto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a UTF-16 unit, or -1 when Windows-1252 has none.
int ByteWindows1252(char16_t u) {
    // Below 80, and from A0 to FF, the byte equals the code unit, so only the range 80..9F needs
    // the table.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // Searches the 32 entries one by one. The index is the byte's offset from 0x80, so entry k
    // gives byte 0x80 + k.
    for (size_t k = 0; k < kCp1252Alto.size(); ++k)
        if (kCp1252Alto[k] == u)
            return static_cast<int>(0x80 + k);
    return -1;
}

} // namespace

QString DecodificarWindows1252(QByteArrayView bytes) {
    // There is exactly one character per byte, so the string is sized once and filled in place.
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        out[i] = (c >= 0x80 && c <= 0x9F) ? QChar(kCp1252Alto[c - 0x80]) : QChar(c);
    }
    return s;
}

QByteArray CodificarWindows1252(QStringView texto) {
    QByteArray b;
    b.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        const int byte = ByteWindows1252(u);
        // A surrogate pair is one character: one '?'.
        if (QChar::isHighSurrogate(u) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            ++i;
        b.append(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return b;
}

bool CabeEmWindows1252(QStringView texto) {
    for (QChar c : texto)
        if (ByteWindows1252(c.unicode()) < 0)
            return false;
    return true;
}

bool Utf8Valido(QByteArrayView bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int comp;
        char32_t cp;
        char32_t minimo;
        // 80..BF are stray continuation bytes. C0 and C1 could only start overlong two-byte forms,
        // and F5..FF would go above U+10FFFF. All of these fail at once; the overlong forms after
        // E0 and F0 are caught later through minimo.
        if (c >= 0xC2 && c <= 0xDF) {
            comp = 2;
            cp = c & 0x1F;
            minimo = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            comp = 3;
            cp = c & 0x0F;
            minimo = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            comp = 4;
            cp = c & 0x07;
            minimo = 0x10000;
        } else {
            return false;
        }
        // A sequence cut short by the end of the input is invalid.
        if (n - i < comp)
            return false;
        for (int k = 1; k < comp; ++k) {
            const unsigned cc = s[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // E0 80 80 decodes to 0, which is below minimo 0x800, so it is refused as overlong. ED A0
        // 80 decodes to 0xD800, which is a surrogate.
        if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += comp;
    }
    return true;
}

QString DecodificarUtf8OuWindows1252(QByteArrayView bytes) {
    // Pure ASCII reads the same either way. A lone Windows-1252 letter byte such as E9 followed by
    // 'a' fails validation, because 'a' is not a continuation byte.
    return Utf8Valido(bytes) ? QString::fromUtf8(bytes) : DecodificarWindows1252(bytes);
}
