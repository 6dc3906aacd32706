// Reading the numeric and date settings the ranking statements depend on.
#include "ranking/Conversoes.h"

#include "config/ConfigPath.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

struct CasoInteiro {
    const char* texto;
    bool valido;
    int valor;
};

TEST(Conversoes, Inteiro) {
    const CasoInteiro casos[] = {
        {"0", true, 0},   {"5", true, 5},    {"-1", true, -1},  {" 2 ", true, 2},
        {"", false, 0},   {"abc", false, 0}, {"1.0", false, 0}, {"2a", false, 0},
        {"0x1", false, 0}, {"99999999999", false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        if (c.valido) {
            EXPECT_EQ(TextoParaInteiro(QStringLiteral("Listar"), QString::fromLatin1(c.texto)), c.valor);
        } else {
            try {
                TextoParaInteiro(QStringLiteral("Listar"), QString::fromLatin1(c.texto));
                ADD_FAILURE() << "no error";
            } catch (const TValorInvalido& e) {
                // The text names the setting, the value read and the file.
                EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Listar \"%1\" em %2: use um número inteiro")
                                                           .arg(QString::fromLatin1(c.texto), CaminhoArqIni()));
                EXPECT_EQ(e.Chave(), QStringLiteral("Listar"));
            }
        }
    }
}

struct CasoData {
    const char* texto;
    QDate data;  // invalid: the text must be refused
};

TEST(Conversoes, DataDiaMesAno) {
    const CasoData casos[] = {
        {"05/08/2017", QDate(2017, 8, 5)},  // day first, never month first
        {"5/8/2017", QDate(2017, 8, 5)},
        {"29/02/2016", QDate(2016, 2, 29)},
        {"31/12/1999", QDate(1999, 12, 31)},
        {"29/02/2017", QDate()},  // no such day
        {"31/04/2017", QDate()},
        {"13/13/2017", QDate()},
        {"2017-08-05", QDate()},
        {"05.08.2017", QDate()},  // not the locale's separator
        {"05/08/17", QDate()},
        {"05/08", QDate()},
        {"", QDate()},
        {"aa/bb/cccc", QDate()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        if (c.data.isValid()) {
            EXPECT_EQ(TextoParaData(QStringLiteral("DataInicial"), QString::fromLatin1(c.texto)), c.data);
        } else {
            try {
                TextoParaData(QStringLiteral("DataInicial"), QString::fromLatin1(c.texto));
                ADD_FAILURE() << "no error";
            } catch (const TValorInvalido& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()),
                          QStringLiteral("DataInicial \"%1\" em %2: use uma data dd/mm/aaaa")
                              .arg(QString::fromLatin1(c.texto), CaminhoArqIni()));
            }
        }
    }
}

// The separator follows the locale, as the settings object writes the dates.
TEST(Conversoes, DataComSeparadorDoLocale) {
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TextoParaData(QStringLiteral("DataFinal"), QStringLiteral("31.08.2017")), QDate(2017, 8, 31));
    try {
        TextoParaData(QStringLiteral("DataFinal"), QStringLiteral("31/08/2017"));
        ADD_FAILURE() << "no error";
    } catch (const TValorInvalido& e) {
        // The hint shows the separator the locale reads.
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QStringLiteral(": use uma data dd.mm.aaaa"))) << e.what();
    }
    QLocale::setDefault(antes);
}

// The file named is the one in use, also when given on the command line.
TEST(Conversoes, NomeiaOArquivoEmUso) {
    DefinirCaminhoArqIni(QStringLiteral("/srv/loja/Outro.Ini"));
    try {
        TextoParaInteiro(QStringLiteral("Listar"), QStringLiteral("dois"));
        ADD_FAILURE() << "no error";
    } catch (const TValorInvalido& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Listar \"dois\" em /srv/loja/Outro.Ini: use um número inteiro"));
    }
    DefinirCaminhoArqIni(QString());
}

}  // namespace
