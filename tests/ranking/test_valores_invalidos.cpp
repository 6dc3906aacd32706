// A setting the gadget cannot use, as the program runs (no waiting, the
// guard's box): the box shows the key, the value read and the INI file in
// use, then what the key takes; the error log writes the same text. A branch
// code the database refuses keeps the engine's text and code in the log's
// cause only.
#include "AmbienteRanking.h"

#include "desktop/Guard.h"
#include "support/LinhasRegistro.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <gtest/gtest.h>

namespace {

struct CasoValor {
    const char* nome;
    const char* chave;
    void (TConfig::*definir)(const QString&);
    const char* valor;
    const char* uso;    // what the message says the key takes
    const char* causa;  // part of the log's cause; empty: the line has none
};

const CasoValor CASOS[] = {
    // A price type outside 0..5 is refused before any statement is written.
    {"TipoDeLucroNegativo", "TipoDeLucro", &TConfig::setTipoDeLucro, "-5", "use 0 a 5", ""},
    {"TipoDeLucroNove", "TipoDeLucro", &TConfig::setTipoDeLucro, "9", "use 0 a 5", ""},
    {"TipoDeLucroTexto", "TipoDeLucro", &TConfig::setTipoDeLucro, "abc", "use 0 a 5", ""},
    {"ListarTexto", "Listar", &TConfig::setListar, "abc", "use 0 a 2", ""},
    {"TransparenciaTexto", "Transparencia", &TConfig::setTransparencia, "abc", "use 100, 80, 60, 40 ou 20", ""},
    {"AtualizaDadosTexto", "AtualizaDados", &TConfig::setAtualizaDados, "abc", "use 0 a 35791", ""},
    // Longer than the shop's CODEMPRESA (VARCHAR(3)): the engine refuses it
    // on reading the branch's name.
    {"EmpresaLonga", "Empresa", &TConfig::setEmpresa, "abcd", "use o código de uma filial", "335544914"},
    {"DataInicialInexistente", "DataInicial", &TConfig::setDataInicial, "31/02/2017", "use uma data dd/mm/aaaa", ""},
    {"DataFinalTexto", "DataFinal", &TConfig::setDataFinal, "ontem", "use uma data dd/mm/aaaa", ""},
};

class ValorInvalido : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ValorInvalido, CaixaERegistroNomeiamChaveValorEArquivo) {
    const CasoValor& c = GetParam();
    AmbienteRanking amb({}, QStringLiteral("gadget-valor-invalido"));
    TABCVendedores& g = *amb.gadget;
    g.setEsperaLeitura(false);
    amb.config->setPeriodo(QStringLiteral("7"));  // a stored range: the dates are read as they stand
    (amb.config.get()->*c.definir)(QString::fromUtf8(c.valor));

    QStringList caixas;
    SetGuardReporter([&](const QString& texto) { caixas << texto; });
    testing::internal::CaptureStderr();
    RunGuarded([&] { g.IniciarGadget(&g); });
    while (g.Atualizando()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QString erros = QString::fromStdString(testing::internal::GetCapturedStderr());
    SetGuardReporter({});

    const QString esperado = QStringLiteral("%1 \"%2\" em %3: %4")
                                 .arg(QString::fromUtf8(c.chave), QString::fromUtf8(c.valor), amb.arquivoIni,
                                      QString::fromUtf8(c.uso));
    ASSERT_EQ(caixas.size(), 1) << caixas.join(" | ").toStdString();
    EXPECT_EQ(caixas[0], esperado);
    const QStringList linhas = LinhasRegistro(erros);
    ASSERT_EQ(linhas.size(), 1) << erros.toStdString();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral(": erro: ") + esperado)) << linhas[0].toStdString();
    if (*c.causa) {
        EXPECT_TRUE(linhas[0].contains(QStringLiteral(" (causa: banco \""))) << linhas[0].toStdString();
        EXPECT_TRUE(linhas[0].contains(QString::fromUtf8(c.causa))) << linhas[0].toStdString();
        EXPECT_FALSE(caixas[0].contains(QString::fromUtf8(c.causa)));
    } else {
        EXPECT_FALSE(linhas[0].contains(QStringLiteral("(causa:"))) << linhas[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, ValorInvalido, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
