// The ranking as a value, read from the hand-made shop without any window:
// for each case of CasosRanking.h, the rows (codes, names, measures) and the
// company totals LerRanking returns, and the branch name it read. The shop's
// figures are worked out in test_numeros.cpp; the texts the views make of
// them are checked in test_gadget_ranking.cpp.
#include "BaseDeTeste.h"
#include "CasosRanking.h"

#include "config/ConfigPath.h"
#include "config/TConfig.h"
#include "db/TConexao.h"
#include "ranking/LeituraRanking.h"
#include "support/TestPaths.h"

#include <QFile>
#include <gtest/gtest.h>

void EscreveIniBanco(const QString& arquivoIni, const QString& banco);  // AmbienteRanking.cpp

namespace {

// "R$ 1.234,50", "-2,00", "71,43%" back to a number.
double Numero(const char* texto) {
    QString t = QString::fromUtf8(texto);
    t.remove(QStringLiteral("R$ ")).remove(u'.').remove(u'%').replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    EXPECT_TRUE(ok) << texto;
    return v;
}

class LeituraDoRanking : public ::testing::TestWithParam<casosranking::Caso> {
protected:
    void SetUp() override {
        const QString pasta = testpaths::freshDir(QStringLiteral("leitura-ranking"));
        banco = pasta + QStringLiteral("/loja.fdb");
        basedeteste::Criar(banco, QStringList{QStringLiteral("esquema.sql"), QStringLiteral("dados.sql"),
                                              QStringLiteral("gadget_filiais_tabela.sql"),
                                              QStringLiteral("gadget_filiais.sql")} +
                                      GetParam().scripts);
        // The branch name is read with the INI file's database settings.
        EscreveIniBanco(pasta + QStringLiteral("/ConfigGadGet.Ini"), banco);
        DefinirCaminhoArqIni(pasta + QStringLiteral("/ConfigGadGet.Ini"));
        conexao = basedeteste::Conectar(banco);
    }
    void TearDown() override {
        conexao.reset();
        DefinirCaminhoArqIni(QString());
    }
    QString banco;
    std::unique_ptr<TConexao> conexao;
};

TEST_P(LeituraDoRanking, ValorDaBase) {
    const casosranking::Caso& c = GetParam();
    TConfig config(QStringLiteral("GadGetABCVendedores"));
    config.setListar(QString::fromLatin1(c.listar));
    config.setTipoDeLucro(QString::fromLatin1(c.tipo));
    config.setEmpresa(QString::fromLatin1(c.empresa));
    config.setMostraPedidos(QStringLiteral("2"));
    config.setDataInicial(QStringLiteral("01/08/2017"));
    config.setDataFinal(QStringLiteral("31/08/2017"));

    bool reconectar = false;
    const QDateTime antes = QDateTime::currentDateTime();
    const TRanking r = LerRanking(config, *conexao, reconectar);

    EXPECT_EQ(r.DataInicial, "01/08/2017");
    EXPECT_EQ(r.DataFinal, "31/08/2017");
    EXPECT_EQ(r.Empresa, QString::fromLatin1(c.empresa));
    if (*c.empresa) {
        EXPECT_EQ(r.NomeFilial, QString::fromUtf8(c.filial));
    }
    EXPECT_EQ(r.Listar, QString::fromLatin1(c.listar).toInt());
    EXPECT_GE(r.LidoEm, antes);
    EXPECT_FALSE(reconectar);

    ASSERT_EQ(r.Linhas.size(), c.linhas.size());
    for (size_t i = 0; i < c.linhas.size(); ++i) {
        const TLinhaRanking& l = r.Linhas[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(l.Nome, QString::fromUtf8(c.linhas[i][0]));
        EXPECT_EQ(l.Codigo, QString::fromUtf8(c.linhas[i][1]));
        EXPECT_NEAR(l.Medidas.Quantidade, Numero(c.linhas[i][2]), 1e-9);
        EXPECT_NEAR(l.Medidas.Venda, Numero(c.linhas[i][3]), 1e-9);
        EXPECT_NEAR(l.Medidas.Lucro, Numero(c.linhas[i][4]), 1e-9);
        EXPECT_NEAR(l.Medidas.Custo, l.Medidas.Venda - l.Medidas.Lucro, 1e-9);
    }
    // The company figure of the ranking kind, and the rows' sum.
    const auto medida = [&](const TMedidasRanking& m) {
        return r.Listar == 0 ? m.Lucro : r.Listar == 1 ? m.Quantidade : m.Venda;
    };
    EXPECT_NEAR(medida(r.Totais), Numero(c.totais[1]), 1e-9);
    EXPECT_NEAR(medida(r.SomaLinhas()), Numero(c.totais[3]), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Casos, LeituraDoRanking, ::testing::ValuesIn(casosranking::CASOS),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
