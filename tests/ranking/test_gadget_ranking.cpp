// The ranking gadget on the hand-made shop (tests/fixtures/ranking/): what
// each label shows after a refresh, for each kind of ranking, read from the
// labels by name. Period 01/08/2017 to 31/08/2017; the figures of the shop
// are worked out in test_numeros.cpp.
#include "AmbienteRanking.h"

#include "app/Guard.h"

#include <QTimer>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Linha = std::array<const char*, 6>;   // name, code, quantity, sale, profit, share
using Totais = std::array<const char*, 6>;  // title and value 1, 2, 3

struct Caso {
    const char* nome;
    QStringList scripts;
    const char* listar;
    const char* tipo;
    const char* empresa;
    std::vector<Linha> linhas;  // rows 1.. in order; the others keep the placeholders
    Totais totais;
    const char* filial;
};

const Totais LUCRO_ZERO = {"Total Lucro (Empresa)", "R$ 0,00", "Total Lucro (Ranking)", "R$ 0,00",
                           "% Total (Ranking)", "0,00%"};
const Totais VENDA_ZERO = {"Venda Bruta Total (Empresa)", "R$ 0,00", "Venda Bruta Total (Ranking)", "R$ 0,00",
                           "% Total (Ranking)", "0,00%"};

const QStringList MUITOS = {QStringLiteral("gadget_muitos.sql")};

const std::vector<Caso> CASOS = {
    // Fewer than seven rows; a seller counted for the second seller of an
    // order pushes the ranking above the company total.
    {"PorLucro", {}, "0", "0", "",
     {{{"BRUNO", "V2", "2,00", "R$ 80,00", "R$ 65,00", "71,43%"}},
      {{"ANA", "V1", "4,00", "R$ 60,00", "R$ 39,00", "42,86%"}},
      {{"CARLA", "V3", "2,00", "R$ 30,00", "R$ 6,00", "6,59%"}},
      {{"CARLA", "V3", "1,00", "R$ 8,00", "R$ 3,00", "3,30%"}}},
     {"Total Lucro (Empresa)", "R$ 91,00", "Total Lucro (Ranking)", "R$ 113,00", "% Total (Ranking)", "124,18%"},
     "Todas as Filiais"},
    {"PorQuantidade", {}, "1", "5", "",
     {{{"ANA", "V1", "5,00", "R$ 50,00", "R$ 23,50", "71,43%"}},
      {{"BRUNO", "V2", "4,00", "R$ 80,00", "R$ 56,00", "57,14%"}},
      {{"CARLA", "V3", "1,00", "R$ 8,00", "R$ 3,00", "14,29%"}}},
     {"Quantidade Total (Empresa)", "7,00", "Quantidade Total (Ranking)", "10,00", "% Total (Ranking)", "142,86%"},
     "Todas as Filiais"},
    {"PorVenda", {}, "2", "0", "",
     {{{"BRUNO", "V2", "2,00", "R$ 80,00", "R$ 65,00", "54,05%"}},
      {{"ANA", "V1", "4,00", "R$ 60,00", "R$ 39,00", "40,54%"}},
      {{"CARLA", "V3", "2,00", "R$ 30,00", "R$ 6,00", "20,27%"}},
      {{"CARLA", "V3", "1,00", "R$ 8,00", "R$ 3,00", "5,41%"}}},
     {"Venda Bruta Total (Empresa)", "R$ 148,00", "Venda Bruta Total (Ranking)", "R$ 178,00", "% Total (Ranking)",
      "120,27%"},
     "Todas as Filiais"},
    {"UmaFilial", {}, "0", "3", "02",
     {{{"BRUNO", "V2", "1,00", "R$ 50,00", "R$ 44,50", "100,00%"}}},
     {"Total Lucro (Empresa)", "R$ 44,50", "Total Lucro (Ranking)", "R$ 44,50", "% Total (Ranking)", "100,00%"},
     "LOJA SUL"},
    // No ranked rows: placeholders, company totals of 0.
    {"FilialSemPedidos", {}, "0", "0", "03", {}, LUCRO_ZERO, "LOJA NORTE"},
    // A branch code missing from the branch table: an empty branch line.
    {"FilialInexistente", {}, "2", "0", "09", {}, VENDA_ZERO, ""},
    // Nine sellers: seven rows in the detail view, five in the summary;
    // thousands grouped in the money values.
    {"SeteDeNovePorLucro", MUITOS, "0", "0", "",
     {{{"EDUARDO", "V5", "1,00", "R$ 2.000,00", "R$ 1.995,00", "34,42%"}},
      {{"DANIELA", "V4", "1,00", "R$ 1.234,50", "R$ 1.229,50", "21,21%"}},
      {{"FABIANA", "V6", "1,00", "R$ 900,00", "R$ 895,00", "15,44%"}},
      {{"GUSTAVO", "V7", "1,00", "R$ 700,00", "R$ 695,00", "11,99%"}},
      {{"HELENA", "V8", "1,00", "R$ 500,00", "R$ 495,00", "8,54%"}},
      {{"IGOR", "V9", "1,00", "R$ 400,00", "R$ 395,00", "6,82%"}},
      {{"BRUNO", "V2", "2,00", "R$ 80,00", "R$ 65,00", "1,12%"}}},
     {"Total Lucro (Empresa)", "R$ 5.795,50", "Total Lucro (Ranking)", "R$ 5.769,50", "% Total (Ranking)", "99,55%"},
     "Todas as Filiais"},
    {"SeteDeNovePorVenda", MUITOS, "2", "0", "",
     {{{"EDUARDO", "V5", "1,00", "R$ 2.000,00", "R$ 1.995,00", "34,00%"}},
      {{"DANIELA", "V4", "1,00", "R$ 1.234,50", "R$ 1.229,50", "20,99%"}},
      {{"FABIANA", "V6", "1,00", "R$ 900,00", "R$ 895,00", "15,30%"}},
      {{"GUSTAVO", "V7", "1,00", "R$ 700,00", "R$ 695,00", "11,90%"}},
      {{"HELENA", "V8", "1,00", "R$ 500,00", "R$ 495,00", "8,50%"}},
      {{"IGOR", "V9", "1,00", "R$ 400,00", "R$ 395,00", "6,80%"}},
      {{"BRUNO", "V2", "2,00", "R$ 80,00", "R$ 65,00", "1,36%"}}},
     {"Venda Bruta Total (Empresa)", "R$ 5.882,50", "Venda Bruta Total (Ranking)", "R$ 5.814,50",
      "% Total (Ranking)", "98,84%"},
     "Todas as Filiais"},
    // A long name with accents stored in Windows-1252: cut to 30 characters
    // in the summary view only.
    {"NomeLongo", {QStringLiteral("gadget_nomes.sql")}, "0", "0", "",
     {{{"JOSÉ ANTÔNIO DE ALBUQUERQUE CAVALCÂNTI", "V2", "2,00", "R$ 80,00", "R$ 65,00", "71,43%"}},
      {{"ANA", "V1", "4,00", "R$ 60,00", "R$ 39,00", "42,86%"}},
      {{"CARLA", "V3", "2,00", "R$ 30,00", "R$ 6,00", "6,59%"}},
      {{"CARLA", "V3", "1,00", "R$ 8,00", "R$ 3,00", "3,30%"}}},
     {"Total Lucro (Empresa)", "R$ 91,00", "Total Lucro (Ranking)", "R$ 113,00", "% Total (Ranking)", "124,18%"},
     "Todas as Filiais"},
    // A company loss: no shares, the negative values after "R$ ".
    {"Prejuizo", {QStringLiteral("gadget_prejuizo.sql")}, "0", "0", "",
     {{{"BRUNO", "V2", "2,00", "R$ 80,00", "R$ 65,00", "0,00%"}},
      {{"CARLA", "V3", "2,00", "R$ 30,00", "R$ 6,00", "0,00%"}},
      {{"CARLA", "V3", "1,00", "R$ 8,00", "R$ -992,00", "0,00%"}},
      {{"ANA", "V1", "4,00", "R$ 60,00", "R$ -1.951,00", "0,00%"}}},
     {"Total Lucro (Empresa)", "R$ -2.894,00", "Total Lucro (Ranking)", "R$ -2.872,00", "% Total (Ranking)",
      "0,00%"},
     "Todas as Filiais"},
};

// Every element of both views as the case expects it after the refresh.
QMap<QString, QString> Esperado(const Caso& c) {
    QMap<QString, QString> e;
    e["lblTitResumo"] = "Vendedores Top 5";
    e["lblTitDesc"] = "Vendedor";
    e["lblTitPriVal"] = "Código";
    e["lblTitSegVal"] = "Qtd. Vend.";
    e["lblTitTerVal"] = "Venda Bruta";
    e["lblTitQuaVal"] = "Lucro";
    e["lblTitQuiVal"] = "% Geral";
    e["lblPeriodMin"] = "01/08/2017 a 31/08/2017";
    e["lblPeriodMax"] = "Período: 01/08/2017 a 31/08/2017";
    e["lblFilialMin"] = e["lblFilialMax"] = QString::fromUtf8(c.filial);
    const char* prefixos[] = {"lblDesc", "lblPriValor", "lblSegValor", "lblTerValor", "lblQuaValor", "lblQuiValor"};
    const char* vazios[] = {" - ", "0000", "0", "R$ 0,00", "R$ 0,00", "0,00%"};
    for (int i = 1; i <= 7; ++i) {
        const bool cheia = i <= int(c.linhas.size());
        for (int k = 0; k < 6; ++k)
            e[QString(prefixos[k]) + QString::number(i)] =
                QString::fromUtf8(cheia ? c.linhas[i - 1][k] : vazios[k]);
        if (i <= 5)
            e["lblDescRes" + QString::number(i)] = cheia ? QString::fromUtf8(c.linhas[i - 1][0]).left(30) : " - ";
    }
    for (int k = 0; k < 3; ++k) {
        e["txtTotTit" + QString::number(k + 1)] = QString::fromUtf8(c.totais[2 * k]);
        e["lblTotValor" + QString::number(k + 1)] = QString::fromUtf8(c.totais[2 * k + 1]);
    }
    return e;
}

class PreenchimentoDoRanking : public ::testing::TestWithParam<Caso> {};

TEST_P(PreenchimentoDoRanking, LabelsMostramOsValores) {
    const Caso& c = GetParam();
    AmbienteRanking amb(c.scripts);
    amb.Configura(c.listar, c.tipo, c.empresa);
    amb.gadget->IniciarGadget(amb.gadget.get());

    const QMap<QString, QString> obtido = amb.Textos();
    const QMap<QString, QString> esperado = Esperado(c);
    EXPECT_EQ(obtido.size(), esperado.size());
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        EXPECT_EQ(obtido.value(it.key(), "<ausente>").toStdString(), it.value().toStdString()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, PreenchimentoDoRanking, ::testing::ValuesIn(CASOS),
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

// A refresh asked for while one runs (here from a timer tick that the row
// pass lets through, with new settings as a dialog save would bring) does not
// run inside it, and runs right after it.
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
    g.IniciarGadget(&g);

    ASSERT_EQ(pedidos, 1);
    EXPECT_TRUE(atualizandoNoPedido);
    // The request returned at once: the running refresh's titles were still there.
    EXPECT_EQ(totalAposPedido, "Total Lucro (Empresa)");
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
