// What bad settings and an incomplete database give: a setting that cannot be
// used is named with its value, a database error keeps its own text, and
// nothing of the failed refresh stays open (both query slots are emptied, also
// when the totals statement had already been opened). The connection stays
// usable for the next refresh.
#include "BaseDeTeste.h"

#include "config/RegistroErros.h"
#include "config/TConfig.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "ranking/MaisVendidos.h"
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

struct Caso {
    const char* nome;
    bool baseIncompleta;  // PRODUTO and CUSTOGERENCIAL missing
    const char* tipo;
    const char* listar;
    const char* dataInicial;
    const char* dataFinal;
    const char* textoDoErro;  // part of the error's text
    const char* empresa = "01";
};

const Caso CASOS[] = {
    // A setting that cannot be used names its key and the value read; no
    // statement is written for a price type outside 0..5.
    {"TipoSeis", false, "6", "0", "01/08/2017", "31/08/2017", "TipoDeLucro \"6\" em "},
    {"TipoNegativo", false, "-1", "0", "01/08/2017", "31/08/2017", "TipoDeLucro \"-1\" em "},
    {"TipoNaoNumerico", false, "abc", "0", "01/08/2017", "31/08/2017", "TipoDeLucro \"abc\" em "},
    {"TipoVazio", false, "", "0", "01/08/2017", "31/08/2017", "TipoDeLucro \"\" em "},
    {"TipoDecimal", false, "1.5", "0", "01/08/2017", "31/08/2017", "TipoDeLucro \"1.5\" em "},
    {"ListarNaoNumericoCustoAtual", false, "0", "x", "01/08/2017", "31/08/2017", "Listar \"x\" em "},
    {"ListarVazioCustoDia", false, "3", "", "01/08/2017", "31/08/2017", "Listar \"\" em "},
    {"DataInicialIso", false, "1", "0", "2017-08-01", "31/08/2017", "DataInicial \"2017-08-01\" em "},
    {"DataInicialVazia", false, "4", "0", "", "31/08/2017", "DataInicial \"\" em "},
    {"DataFinalInexistente", false, "2", "0", "01/08/2017", "31/02/2017", "DataFinal \"31/02/2017\" em "},
    {"DataFinalComHora", false, "5", "0", "01/08/2017", "31/08/2017 10:00", "DataFinal \"31/08/2017 10:00\" em "},
    // A branch code longer than the column (VARCHAR(3) here): the engine
    // refuses it when the totals statement opens; the error names Empresa.
    {"EmpresaLongaCustoAtual", false, "0", "0", "01/08/2017", "31/08/2017",
     "Empresa \"abcd\" em ", "abcd"},
    {"EmpresaLongaCustoDia", false, "5", "0", "01/08/2017", "31/08/2017",
     "Empresa \"01234\" em ", "01234"},
    // Missing tables: the engine's text names the table. With price type 5
    // the totals statement fails; with 2 the totals statement opens (it does
    // not read PRODUTO) and the ranked one fails.
    {"SemCustoGerencial", true, "5", "0", "01/08/2017", "31/08/2017", "CUSTOGERENCIAL"},
    {"SemProdutoSoNoRanking", true, "2", "0", "01/08/2017", "31/08/2017", "PRODUTO"},
    {"SemProdutoCustoAtual", true, "0", "0", "01/08/2017", "31/08/2017", "PRODUTO"},
};

class FalhasDoRanking : public ::testing::TestWithParam<Caso> {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/rank-ranking-falhas-XXXXXX"));
        const QString pasta = dir->path();
        basedeteste::Criar(pasta + "/loja.fdb", {QStringLiteral("esquema.sql"), QStringLiteral("dados.sql")});
        basedeteste::Criar(pasta + "/incompleta.fdb",
                           {QStringLiteral("esquema.sql"), QStringLiteral("dados.sql"),
                            QStringLiteral("sem_produto_custogerencial.sql")});
        completa = basedeteste::Conectar(pasta + "/loja.fdb").release();
        incompleta = basedeteste::Conectar(pasta + "/incompleta.fdb").release();
    }
    static void TearDownTestSuite() {
        delete completa;
        delete incompleta;
        completa = incompleta = nullptr;
        delete dir;
        dir = nullptr;
    }
    static QTemporaryDir* dir;
    static TConexao* completa;
    static TConexao* incompleta;
};
QTemporaryDir* FalhasDoRanking::dir = nullptr;
TConexao* FalhasDoRanking::completa = nullptr;
TConexao* FalhasDoRanking::incompleta = nullptr;

TConfig Configuracao(const char* tipo, const char* listar, const char* inicial, const char* final_,
                     const char* empresa = "01") {
    TConfig config(QStringLiteral("GadGetABCVendedores"));
    config.setTipoDeLucro(QString::fromLatin1(tipo));
    config.setListar(QString::fromLatin1(listar));
    config.setMostraPedidos(QStringLiteral("2"));
    config.setEmpresa(QString::fromLatin1(empresa));
    config.setDataInicial(QString::fromLatin1(inicial));
    config.setDataFinal(QString::fromLatin1(final_));
    return config;
}

TEST_P(FalhasDoRanking, ErroComSeuTextoENadaAberto) {
    const Caso& c = GetParam();
    TConexao* conexao = c.baseIncompleta ? incompleta : completa;
    ASSERT_NE(conexao, nullptr);

    // The slots hold the statements of an earlier good refresh (price type 1
    // reads PRODUTO, so on the incomplete base use a type that does not).
    std::unique_ptr<TQuery> QryMVd, QryTotMVd;
    if (!c.baseIncompleta) {
        MaisVendidos(Configuracao("1", "0", "01/08/2017", "31/08/2017"), *conexao, QryMVd, QryTotMVd);
        ASSERT_TRUE(QryMVd && QryTotMVd);
    }

    try {
        MaisVendidos(Configuracao(c.tipo, c.listar, c.dataInicial, c.dataFinal, c.empresa), *conexao, QryMVd,
                     QryTotMVd);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromLatin1(c.textoDoErro), Qt::CaseInsensitive))
            << e.what();
        // A refused branch code keeps the engine's text and code for the log.
        if (std::string(c.empresa) != "01") {
            EXPECT_TRUE(CausaDoErro(e).contains(QStringLiteral("string right truncation"))) << CausaDoErro(e).toStdString();
            EXPECT_TRUE(CausaDoErro(e).contains(QStringLiteral("335544914"))) << CausaDoErro(e).toStdString();
        }
    }
    EXPECT_EQ(QryMVd, nullptr);
    EXPECT_EQ(QryTotMVd, nullptr);

    // The connection goes on working.
    if (!c.baseIncompleta) {
        MaisVendidos(Configuracao("3", "0", "01/08/2017", "31/08/2017"), *conexao, QryMVd, QryTotMVd);
        ASSERT_TRUE(QryMVd && QryTotMVd);
        EXPECT_FALSE(QryMVd->Eof());
        EXPECT_NEAR(QryTotMVd->FieldAsFloat(QStringLiteral("TOTVENDA")), 68, 1e-9);  // P001 + P002 + P003
    }
}

INSTANTIATE_TEST_SUITE_P(Configuracoes, FalhasDoRanking, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
