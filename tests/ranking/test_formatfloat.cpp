// The number patterns of the ranking gadget with the locale's separators.
#include "ranking/FormatFloat.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* formato;
    double valor;
    const char* ptBR;
    const char* enUS;
};

const Caso CASOS[] = {
    {"#0.00", 0, "0,00", "0.00"},
    {"#0.00", 1234.5, "1234,50", "1234.50"},
    {"##0.00", 71.428571, "71,43", "71.43"},
    {"##0.00", 124.175824, "124,18", "124.18"},
    {"#,###0.00", 1234.5, "1.234,50", "1,234.50"},
    {"#,###0.00", 999.999, "1.000,00", "1,000.00"},
    {"#,###0.00", 1234567.891, "1.234.567,89", "1,234,567.89"},
    {"#,###0.00", 100, "100,00", "100.00"},
    {"#,###0.00", -2894, "-2.894,00", "-2,894.00"},
    {"#0.00", -0.5, "-0,50", "-0.50"},
    {"#0.00", 0.125, "0,13", "0.13"},    // exactly half in binary: away from zero
    {"#0.00", 2.675, "2,67", "2.67"},    // 2.67499999... in binary: nearest is down
    {"#0.00", -0.001, "0,00", "0.00"},  // rounds to zero: no sign
};

TEST(FormatFloat, PadroesComSeparadoresDoLocal) {
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    for (const Caso& c : CASOS) {
        const QString formato = QString::fromLatin1(c.formato);
        EXPECT_EQ(FormatFloat(formato, c.valor, ptBR).toStdString(), c.ptBR) << c.formato << " " << c.valor;
        EXPECT_EQ(FormatFloat(formato, c.valor, enUS).toStdString(), c.enUS) << c.formato << " " << c.valor;
    }
}

TEST(FormatFloat, LocalPadraoDoProcesso) {
    // The test entry sets the Brazilian locale as the default.
    EXPECT_EQ(FormatFloat(FMT_MILHAR, 1234.5), "1.234,50");
}

}  // namespace
