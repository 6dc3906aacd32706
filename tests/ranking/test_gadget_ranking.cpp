// The ranking gadget on the hand-made shop (tests/fixtures/ranking/): what
// each label shows after a refresh, for each kind of ranking, read from the
// labels by name. Period 01/08/2017 to 31/08/2017; the figures of the shop
// are worked out in test_numeros.cpp.
#include "AmbienteRanking.h"
#include "CasosRanking.h"

#include "desktop/Guard.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

class PreenchimentoDoRanking : public ::testing::TestWithParam<casosranking::Caso> {};

TEST_P(PreenchimentoDoRanking, LabelsMostramOsValores) {
    const casosranking::Caso& c = GetParam();
    AmbienteRanking amb(c.scripts);
    amb.Configura(c.listar, c.tipo, c.empresa);
    amb.gadget->IniciarGadget(amb.gadget.get());

    const QMap<QString, QString> obtido = amb.Textos();
    const QMap<QString, QString> esperado = casosranking::Esperado(c, "01/08/2017", "31/08/2017");
    EXPECT_EQ(obtido.size(), esperado.size());
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        EXPECT_EQ(obtido.value(it.key(), "<ausente>").toStdString(), it.value().toStdString()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, PreenchimentoDoRanking, ::testing::ValuesIn(casosranking::CASOS),
                         [](const auto& info) { return std::string(info.param.nome); });

// One shop for the tests below.
class GadgetRanking : public ::testing::Test {
protected:
    AmbienteRanking amb;
    TABCVendedores& g = *amb.gadget;
    QString Texto(const QString& nome) { return amb.Textos().value(nome); }
};

TEST_F(GadgetRanking, InformacoesDoGadget) {
    EXPECT_EQ(g.getTitulo(), "Duvuzez ev Urivariruv");
    EXPECT_EQ(g.getVersao(), "21.08de");
    EXPECT_EQ(g.getRelCons(), "Morvel - Relatório de Faturamento por Pedido");
    EXPECT_EQ(g.getDescricao(),
              "Esta gadget exibe um ranking dos vendedores que, de acordo com a escolha do usuário, mais "
              "venderam, mais renderam lucros ou geraram os maiores montantes de venda.");
}

TEST_F(GadgetRanking, RefrescoSeguinteTrocaOsValoresInteiros) {
    // From nine... to a branch without orders: nothing of the first refresh stays.
    amb.Configura("2", "0", "");
    g.IniciarGadget(&g);
    EXPECT_EQ(Texto("lblDesc1"), "BRUNO");
    amb.Configura("0", "0", "03");
    g.IniciarGadget(&g);
    EXPECT_EQ(Texto("lblDesc1"), " - ");
    EXPECT_EQ(Texto("lblQuiValor1"), "0,00%");
    EXPECT_EQ(Texto("lblDescRes1"), " - ");
    EXPECT_EQ(Texto("txtTotTit1"), "Total Lucro (Empresa)");
    EXPECT_EQ(Texto("lblTotValor1"), "R$ 0,00");
    EXPECT_EQ(Texto("lblFilialMax"), "LOJA NORTE");
}

TEST_F(GadgetRanking, ListarForaDaFaixaDeixaTotaisEPercentuais) {
    amb.Configura("0", "0", "");
    g.IniciarGadget(&g);
    ASSERT_EQ(Texto("lblTotValor1"), "R$ 91,00");
    amb.Configura("7", "0", "");
    g.IniciarGadget(&g);
    // Rows written, shares at the placeholder, totals block as it stood.
    EXPECT_NE(Texto("lblDesc1"), " - ");
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(Texto("lblQuiValor" + QString::number(i)), "0,00%");
    EXPECT_EQ(Texto("txtTotTit1"), "Total Lucro (Empresa)");
    EXPECT_EQ(Texto("lblTotValor1"), "R$ 91,00");
    EXPECT_EQ(Texto("lblTotValor2"), "R$ 113,00");
    EXPECT_EQ(Texto("lblTotValor3"), "124,18%");
}

TEST_F(GadgetRanking, LimpaValoresPoeOsMarcadores) {
    g.IniciarGadget(&g);
    amb.Configura("1", "0", "");
    g.LimpaValores();
    const QMap<QString, QString> t = amb.Textos();
    EXPECT_EQ(t["lblDescRes5"], " - ");
    EXPECT_EQ(t["lblDesc1"], " - ");
    EXPECT_EQ(t["lblPriValor1"], "0000");
    EXPECT_EQ(t["lblSegValor1"], "0");
    EXPECT_EQ(t["lblTerValor1"], "R$ 0,00");
    EXPECT_EQ(t["lblQuaValor1"], "R$ 0,00");
    EXPECT_EQ(t["lblQuiValor1"], "0,00%");
    EXPECT_EQ(t["txtTotTit1"], "Quantidade Total (Empresa)");
    EXPECT_EQ(t["txtTotTit2"], "Quantidade Total (Ranking)");
    EXPECT_EQ(t["lblTotValor1"], "0,00");
    EXPECT_EQ(t["lblTotValor2"], "0,00");
    EXPECT_EQ(t["lblTotValor3"], "0,00%");
}

// A refresh asked for while one runs (here from a timer tick that runs while
// the reading is on the worker, with new settings as a dialog save would
// bring) does not run inside it, and runs right after it.
TEST_F(GadgetRanking, RefrescoPedidoDuranteOutroRodaDepois) {
    amb.Configura("0", "0", "");
    int pedidos = 0;
    bool atualizandoNoPedido = false;
    QString totalAposPedido;
    QTimer tique;
    tique.setSingleShot(true);
    tique.setInterval(0);
    QObject::connect(&tique, &QTimer::timeout, [&] {
        ++pedidos;
        atualizandoNoPedido = g.Atualizando();
        amb.Configura("2", "0", "");
        g.IniciarGadget(&tique);
        totalAposPedido = Texto("txtTotTit1");
    });
    tique.start();
    const QString totalAntes = Texto("txtTotTit1");
    g.IniciarGadget(&g);

    ASSERT_EQ(pedidos, 1);
    EXPECT_TRUE(atualizandoNoPedido);
    // The request returned at once: the views had not changed yet.
    EXPECT_EQ(totalAposPedido, totalAntes);
    // And the second refresh ran before the first call returned.
    EXPECT_FALSE(g.Atualizando());
    EXPECT_EQ(Texto("txtTotTit1"), "Venda Bruta Total (Empresa)");
    EXPECT_EQ(Texto("lblQuiValor1"), "54,05%");
}

// A failed refresh ends cleanly: its error reaches the caller, the next
// refresh runs normally.
TEST_F(GadgetRanking, FalhaNaoImpedeOProximoRefresco) {
    amb.Configura("0", "9", "");  // no such price type: the statement fails
    EXPECT_ANY_THROW(g.IniciarGadget(&g));
    EXPECT_FALSE(g.Atualizando());
    amb.Configura("0", "0", "");
    g.IniciarGadget(&g);
    EXPECT_EQ(Texto("lblTotValor1"), "R$ 91,00");
}

// The timer's tick goes through the guard: the error becomes one message.
TEST_F(GadgetRanking, FalhaNoTemporizadorViraUmaMensagem) {
    QStringList mensagens;
    SetGuardReporter([&](const QString& texto) { mensagens << texto; });
    amb.Configura("0", "9", "");
    emit g.tmrPrincipal->timeout({});
    SetGuardReporter({});
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_FALSE(mensagens[0].isEmpty());
}

}  // namespace
