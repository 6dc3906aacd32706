// The text rules shared by the settings and the database layer: blanks, whole
// numbers and Windows-1252.
#include "config/Brancos.h"
#include "config/Numeros.h"
#include "config/Windows1252.h"

#include "tests/config/UtilConfig.h"

#include <stdexcept>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// Texts with a NUL inside need their length.
template <size_t N>
QString UN(const char (&utf8)[N]) { return QString::fromUtf8(utf8, N - 1); }

// ------------------------------------------------------------------ blanks

TEST(Brancos, EmBrancoESemBrancos) {
    struct Caso {
        QString texto;
        bool emBranco;
        QString semBrancos;
    };
    const Caso casos[] = {
        {U(""), true, U("")},
        {U(" \t\r\n\v\f"), true, U("")},
        {UN("\x01\x1f \0"), true, U("")}, // every control character is a blank
        {U("\u00a0"), false, U("\u00a0")},  // U+00A0 is above U+0020
        {U(" a b "), false, U("a b")},
        {UN("\0x\x7f"), false, U("x\x7f")}, // U+007F is not a blank
        {U("\u00e7\u00e3o "), false, U("\u00e7\u00e3o")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(EmBranco(c.texto), c.emBranco);
        EXPECT_EQ(SemBrancos(c.texto), c.semBrancos);
    }
}

// ------------------------------------------------------------------ whole numbers

struct CasoInteiro {
    QString texto;
    bool valido;
    int valor;
};

std::vector<CasoInteiro> CasosInteiro() {
    return {
        {U("0"), true, 0},
        {U("5"), true, 5},
        {U("-1"), true, -1},
        {U("+7"), true, 7},
        {U("007"), true, 7},
        {U("2147483647"), true, 2147483647},
        {U("-2147483648"), true, -2147483647 - 1},
        {U(" 2 "), true, 2},
        {U("\t3\r\n"), true, 3},
        {UN("\x01 4 \x1f\0"), true, 4},      // blanks: every character up to U+0020
        {U("\u00a05\u2003"), true, 5},       // Unicode white space
        {U(""), false, 0},
        {U("   "), false, 0},
        {U("+"), false, 0},
        {U("-"), false, 0},
        {U("abc"), false, 0},
        {U("2a"), false, 0},
        {U("1.0"), false, 0},
        {U("2,5"), false, 0},
        {U("1,000"), false, 0},
        {U("1 000"), false, 0},
        {U("- 1"), false, 0},
        {U("+-1"), false, 0},
        {U("1e3"), false, 0},
        {U("0x1"), false, 0},
        {U("\uff11\uff12"), false, 0},      // full-width digits
        {U("\u0663"), false, 0},            // Arabic-Indic digit
        {U("2147483648"), false, 0},
        {U("-2147483649"), false, 0},
        {U("99999999999999999999"), false, 0},
    };
}

TEST(Numeros, ConverteInteiro) {
    for (const auto& c : CasosInteiro()) {
        SCOPED_TRACE(c.texto.toStdString());
        bool ok = !c.valido;
        EXPECT_EQ(ConverteInteiro(c.texto, &ok), c.valor);
        EXPECT_EQ(ok, c.valido);
        EXPECT_EQ(ConverteInteiro(c.texto), c.valor); // ok is optional
    }
}

TEST(Numeros, LeInteiroRecusaNomeandoOTexto) {
    for (const auto& c : CasosInteiro()) {
        SCOPED_TRACE(c.texto.toStdString());
        if (c.valido) {
            EXPECT_EQ(LeInteiro(c.texto), c.valor);
            continue;
        }
        try {
            LeInteiro(c.texto);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("'%1' não é um valor inteiro válido").arg(c.texto));
        }
    }
}

// ------------------------------------------------------------------ Windows-1252

// The byte-for-byte round trip of every byte is in test_arquivo_ini.cpp.
TEST(Windows1252, CaracteresQueCabem) {
    EXPECT_TRUE(CabeEmWindows1252(U("")));
    EXPECT_TRUE(CabeEmWindows1252(U("S\u00c3O JOS\u00c9 \u20ac \u0178")));
    EXPECT_FALSE(CabeEmWindows1252(U("\u0141\u00d3D\u0179")));   // Ł, Ź
    EXPECT_FALSE(CabeEmWindows1252(QString(QChar(0x80)))); // byte 80 is the euro sign
    EXPECT_FALSE(CabeEmWindows1252(U("a\U0001F600")));
    // Whatever a byte reads as fits, also the five undefined bytes (C1 controls).
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(CabeEmWindows1252(DecodificarWindows1252(QByteArray(1, char(i))))) << i;
    EXPECT_EQ(DecodificarWindows1252("\x81\x8D\x8F\x90\x9D"),
              QString(QChar(0x81)) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D));
}

TEST(Windows1252, Utf8QuandoValido) {
    struct Caso {
        QByteArray bytes;
        const char* texto;
    };
    const Caso casos[] = {
        {"", ""},
        {"abc", "abc"},
        {"a\xC3\xA7\xC3\xA3o", "ação"},            // valid UTF-8
        {"a\xE7\xE3o", "ação"},                    // Windows-1252
        {"\xC0\x80", "\xC3\x80\xE2\x82\xAC"},      // overlong form: Windows-1252
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // surrogate: Windows-1252
        {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},      // cut short: Windows-1252
    };
    for (const auto& c : casos)
        EXPECT_EQ(DecodificarUtf8OuWindows1252(c.bytes), U(c.texto)) << c.texto;
}

} // namespace
