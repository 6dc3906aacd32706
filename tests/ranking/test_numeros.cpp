// The figures both ranking statements return on a small hand-made shop
// (tests/fixtures/ranking/dados.sql), for every price type, worked out by hand
// below. Period 01/08/2017 to 31/08/2017.
//
// Orders (branch, sellers, operation, date, FATURADO) and items
// (product/grade, QUANTIDADE, QTDEUNIDPADRAO, TOTALRATEADO):
//   P001 01 V1      O1 01/08 S   A/0001 2 2 20;  C/0001 1 1 10
//   P002 01 V2+V1   O2 31/08 N   B/0002 1 3 30        (second seller V1)
//   P003 01 V3      O1 15/08 S   A/0001 1 1 8;   P1/0001 2 2 30 (PRDNCAD 12)
//   P004 FATURADO null, P005 "X", P006 operation MAPAVENDA "N",
//   P007 31/07, P008 01/09: never counted (items of 100 each would show).
//   P009 02 V2      O1 20/08 S   A/0001 1 1 50
// Current prices COMPPROD (PRECOMEDIO / PRECOCUSTO): 01 A 5/4, 02 A 7/5.5,
//   01 B 0000 8/9, 01 B 0002 0/7, 01 C null/3. PR_ULT_ENT1: A 6, B 10, C 2.
// Stock movements MVGERAL (PRECOMEDIO / PRECOCUSTO): P001 A 4.5/3.5,
//   P001 C 0/0, P003 A 5.5/4.5, P009 A 6.5/5.5; none for P002.
// Managerial cost: P001 A 4.25, P002 B 6, P003 A 5, P009 A 6; none for C.
//
// CustoAtual (QUANTIDADE; B priced from grade 0000; P1 only in the "P" branch).
//   Unit cost   A@01  C@01       B@01(0000)  A@02
//   type 0      5     3 (PM null) 8          7
//   type 1      4     3           9          5.5
//   type 4      6     2           10         6
//   Ranked, a seller per order seller or second seller:
//     V1 = P001 A, P001 C, P002 B: Q 4, V 60; cost t0 10+3+8=21, t1 8+3+9=20, t4 12+2+10=24
//     V2 = P002 B, P009 A:         Q 2, V 80; cost t0 8+7=15,   t1 9+5.5=14.5, t4 10+6=16
//     V3 = P003 A:                 Q 1, V 8;  cost t0 5, t1 4, t4 6
//     V3 again, "P" branch = P003 P1: Q 2, V 30, cost 24, profit 6 (every type)
//     V3's two rows added: Q 3, V 38, cost t0 29, t1 28, t4 30
//   Totals, first seller only, both branches added:
//     Q 2+1+1+1+1 + 2 = 8, V 118 + 30 = 148,
//     cost t0 33+24=57, t1 29.5+24=53.5, t4 36+24=60; profit 148 - cost.
//
// CustoDia (QTDEUNIDPADRAO; COMPPROD of the item's own grade, so P1 never
// counts; price type 2/3 ranked: only items with a movement).
//   type 2 ranked (MV.PM, else COMPPROD.PM):
//     V1 = P001 A 2x4.5=9, P001 C 0 -> COMPPROD.PM null -> cost null:
//          Q 3, V 30, cost 9, profit SUM(20-9, null) = 11   (P002 has no movement)
//     V2 = P009 1x6.5: Q 1, V 50, cost 6.5, profit 43.5
//     V3 = P003 1x5.5: Q 1, V 8, cost 5.5, profit 2.5
//   type 2 totals (outer join; MV.PM, else COMPPROD.PM, else PC where PM = 0):
//     P001 A 9, P001 C null (PM null is not 0), P002 B 3x7=21, P003 5.5, P009 6.5
//     Q 2+1+3+1+1=8, V 118, cost 42, profit 11+9+2.5+43.5 = 66 (C's 10 left out)
//   type 3 ranked (MV.PC, else COMPPROD.PC):
//     V1 = 2x3.5 + 1x3 = 10 -> Q 3, V 30, profit 20; V2 5.5 -> profit 44.5;
//     V3 4.5 -> profit 3.5
//   type 3 totals: 7 + 3 + 21 + 4.5 + 5.5 = 41; Q 8, V 118, profit 77
//   type 5 (inner join on the managerial cost, no row for C):
//     V1 = P001 A 2x4.25=8.5 + P002 B 3x6=18: Q 5, V 50, cost 26.5, profit 23.5
//     V2 = P002 B 18 + P009 A 6: Q 4, V 80, cost 24, profit 56
//     V3 = P003 A 5: Q 1, V 8, cost 5, profit 3
//     totals: 8.5+18+5+6 = 37.5; Q 2+3+1+1 = 7, V 108, profit 70.5
//
// Variations:
//   MostraPedidos "0" drops P002 (not invoiced), "1" keeps only P002.
//   Empresa "01" drops P009, "02" keeps only P009, "03" has no orders.
#include "BaseDeTeste.h"

#include "config/TConfig.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "ranking/MaisVendidos.h"
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Linha {
    const char* cod;
    const char* nome;
    double q, v, c, l;  // QUANTIDADE, TOTVENDA, TOTCUSTO, TOTLUCRO
};

struct Totais {
    double q, v, c, l;
    bool nulos = false;  // a sum over no rows: every measure null
};

struct Caso {
    const char* nome;
    const char* tipo;
    const char* listar;
    const char* mostra;
    const char* empresa;
    std::vector<Linha> ranking;  // in the expected order
    Totais totais;
    bool ordenado = true;  // false: the order of the rows is not fixed
    bool mista = false;    // the shop with sellers of both kinds of product (below)
};

const Totais NULOS{0, 0, 0, 0, true};

const std::vector<Caso> CASOS = {
    // Every price type, all orders, all branches, by profit.
    {"T0", "0", "0", "2", "",
     {{"V2", "BRUNO", 2, 80, 15, 65}, {"V1", "ANA", 4, 60, 21, 39}, {"V3", "CARLA", 3, 38, 29, 9}},
     {8, 148, 57, 91}},
    {"T1", "1", "0", "2", "",
     {{"V2", "BRUNO", 2, 80, 14.5, 65.5}, {"V1", "ANA", 4, 60, 20, 40}, {"V3", "CARLA", 3, 38, 28, 10}},
     {8, 148, 53.5, 94.5}},
    {"T4", "4", "0", "2", "",
     {{"V2", "BRUNO", 2, 80, 16, 64}, {"V1", "ANA", 4, 60, 24, 36}, {"V3", "CARLA", 3, 38, 30, 8}},
     {8, 148, 60, 88}},
    {"T2", "2", "0", "2", "",
     {{"V2", "BRUNO", 1, 50, 6.5, 43.5}, {"V1", "ANA", 3, 30, 9, 11}, {"V3", "CARLA", 1, 8, 5.5, 2.5}},
     {8, 118, 42, 66}},
    {"T3", "3", "0", "2", "",
     {{"V2", "BRUNO", 1, 50, 5.5, 44.5}, {"V1", "ANA", 3, 30, 10, 20}, {"V3", "CARLA", 1, 8, 4.5, 3.5}},
     {8, 118, 41, 77}},
    {"T5", "5", "0", "2", "",
     {{"V2", "BRUNO", 4, 80, 24, 56}, {"V1", "ANA", 5, 50, 26.5, 23.5}, {"V3", "CARLA", 1, 8, 5, 3}},
     {7, 108, 37.5, 70.5}},

    // The other orders of the ranking.
    {"T0_PorVenda", "0", "2", "2", "",
     {{"V2", "BRUNO", 2, 80, 15, 65}, {"V1", "ANA", 4, 60, 21, 39}, {"V3", "CARLA", 3, 38, 29, 9}},
     {8, 148, 57, 91}},
    {"T5_PorQuantidade", "5", "1", "2", "",
     {{"V1", "ANA", 5, 50, 26.5, 23.5}, {"V2", "BRUNO", 4, 80, 24, 56}, {"V3", "CARLA", 1, 8, 5, 3}},
     {7, 108, 37.5, 70.5}},
    {"T4_SemOrdem", "4", "7", "2", "",
     {{"V1", "ANA", 4, 60, 24, 36}, {"V2", "BRUNO", 2, 80, 16, 64}, {"V3", "CARLA", 3, 38, 30, 8}},
     {8, 148, 60, 88}, false},

    // Which orders count.
    {"T1_Faturados", "1", "0", "0", "",
     {{"V2", "BRUNO", 1, 50, 5.5, 44.5}, {"V1", "ANA", 3, 30, 11, 19}, {"V3", "CARLA", 3, 38, 28, 10}},
     {7, 118, 44.5, 73.5}},
    {"T1_Gravados", "1", "0", "1", "",
     {{"V1", "ANA", 1, 30, 9, 21}, {"V2", "BRUNO", 1, 30, 9, 21}},
     {1, 30, 9, 21}, false},
    {"T3_Faturados", "3", "0", "0", "",
     {{"V2", "BRUNO", 1, 50, 5.5, 44.5}, {"V1", "ANA", 3, 30, 10, 20}, {"V3", "CARLA", 1, 8, 4.5, 3.5}},
     {5, 88, 20, 68}},
    // P002 has no stock movement: out of the ranking, in the totals.
    {"T2_Gravados", "2", "0", "1", "", {}, {3, 30, 21, 9}},

    // One branch.
    {"T1_Filial01", "1", "0", "2", "01",
     {{"V1", "ANA", 4, 60, 20, 40}, {"V2", "BRUNO", 1, 30, 9, 21}, {"V3", "CARLA", 3, 38, 28, 10}},
     {7, 98, 48, 50}},
    {"T3_Filial02", "3", "0", "2", "02", {{"V2", "BRUNO", 1, 50, 5.5, 44.5}}, {1, 50, 5.5, 44.5}},
    {"T0_FilialSemPedidos", "0", "0", "2", "03", {}, NULOS},
    {"T1_FilialSemPedidos", "1", "0", "2", "03", {}, NULOS},
    {"T2_FilialSemPedidos", "2", "0", "2", "03", {}, NULOS},
    {"T3_FilialSemPedidos", "3", "0", "2", "03", {}, NULOS},
    {"T4_FilialSemPedidos", "4", "0", "2", "03", {}, NULOS},
    {"T5_FilialSemPedidos", "5", "0", "2", "03", {}, NULOS},
    // Sellers of both kinds of product, with the current prices (types 0, 1,
    // 4), on the shop above with nine sellers (gadget_muitos.sql, one unit of
    // A at branch 01 each: cost t0 5, t1 4, t4 6) and vendas_produto_p.sql:
    //   V4 DANIELA  registered A: Q 1, V 1234.5; "P" product P2: Q 1, V 1000,
    //               cost 200 -> one row: Q 2, V 2234.5, cost 200 + A's
    //   VA JULIA    "P" product P3 only: Q 3, V 300, cost 60, profit 240
    //   V5..V9      V 2000, 900, 700, 500, 400
    // By profit the seven are DANIELA, EDUARDO, FABIANA, GUSTAVO, HELENA,
    // IGOR, JULIA (BRUNO's 65 is eighth). Were DANIELA's two rows apart, she
    // would take two places and push JULIA out.
    // Totals: the shop's + Q 6, V 5734.5, six units of A + Q 4, V 1300, cost 260.
    {"T0_ProdutosP", "0", "0", "2", "",
     {{"V4", "DANIELA", 2, 2234.5, 205, 2029.5}, {"V5", "EDUARDO", 1, 2000, 5, 1995}, {"V6", "FABIANA", 1, 900, 5, 895},
      {"V7", "GUSTAVO", 1, 700, 5, 695}, {"V8", "HELENA", 1, 500, 5, 495}, {"V9", "IGOR", 1, 400, 5, 395},
      {"VA", "JULIA", 3, 300, 60, 240}},
     {18, 7182.5, 347, 6835.5}, true, true},
    {"T1_ProdutosP", "1", "0", "2", "",
     {{"V4", "DANIELA", 2, 2234.5, 204, 2030.5}, {"V5", "EDUARDO", 1, 2000, 4, 1996}, {"V6", "FABIANA", 1, 900, 4, 896},
      {"V7", "GUSTAVO", 1, 700, 4, 696}, {"V8", "HELENA", 1, 500, 4, 496}, {"V9", "IGOR", 1, 400, 4, 396},
      {"VA", "JULIA", 3, 300, 60, 240}},
     {18, 7182.5, 337.5, 6845}, true, true},
    {"T4_ProdutosP", "4", "0", "2", "",
     {{"V4", "DANIELA", 2, 2234.5, 206, 2028.5}, {"V5", "EDUARDO", 1, 2000, 6, 1994}, {"V6", "FABIANA", 1, 900, 6, 894},
      {"V7", "GUSTAVO", 1, 700, 6, 694}, {"V8", "HELENA", 1, 500, 6, 494}, {"V9", "IGOR", 1, 400, 6, 394},
      {"VA", "JULIA", 3, 300, 60, 240}},
     {18, 7182.5, 356, 6826.5}, true, true},
};

class NumerosDoRanking : public ::testing::TestWithParam<Caso> {
protected:
    // Each shop is made once, on first use, and kept for the suite.
    struct Loja {
        std::unique_ptr<QTemporaryDir> pasta;
        std::unique_ptr<TConexao> conexao;
    };
    static TConexao& Conexao(bool mista) {
        Loja& loja = mista ? lojaMista : lojaSimples;
        if (!loja.conexao) {
            loja.pasta = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/rank-ranking-XXXXXX"));
            const QString caminho = loja.pasta->path() + QStringLiteral("/loja.fdb");
            QStringList scripts{QStringLiteral("esquema.sql"), QStringLiteral("dados.sql")};
            if (mista) scripts << QStringLiteral("gadget_muitos.sql") << QStringLiteral("vendas_produto_p.sql");
            basedeteste::Criar(caminho, scripts);
            loja.conexao = basedeteste::Conectar(caminho);
        }
        return *loja.conexao;
    }
    static void TearDownTestSuite() {
        for (Loja* loja : {&lojaSimples, &lojaMista}) {
            loja->conexao.reset();
            loja->pasta.reset();
        }
    }
    static Loja lojaSimples, lojaMista;
};
NumerosDoRanking::Loja NumerosDoRanking::lojaSimples;
NumerosDoRanking::Loja NumerosDoRanking::lojaMista;

bool Antes(const Linha& a, const Linha& b) {
    const int c = std::strcmp(a.cod, b.cod);
    return c != 0 ? c < 0 : a.q < b.q;
}

TEST_P(NumerosDoRanking, LinhasETotais) {
    const Caso& c = GetParam();
    TConexao& conexao = Conexao(c.mista);
    TConfig config(QStringLiteral("GadGetABCVendedores"));
    config.setTipoDeLucro(QString::fromLatin1(c.tipo));
    config.setListar(QString::fromLatin1(c.listar));
    config.setMostraPedidos(QString::fromLatin1(c.mostra));
    config.setEmpresa(QString::fromLatin1(c.empresa));
    config.setDataInicial(QStringLiteral("01/08/2017"));
    config.setDataFinal(QStringLiteral("31/08/2017"));

    std::unique_ptr<TQuery> QryMVd, QryTotMVd;
    MaisVendidos(config, conexao, QryMVd, QryTotMVd);
    ASSERT_TRUE(QryMVd && QryTotMVd);
    ASSERT_TRUE(QryMVd->Active());
    ASSERT_TRUE(QryTotMVd->Active());

    std::vector<Linha> obtidas;
    std::vector<QByteArray> textos;  // keeps the codes and names alive
    textos.reserve(32);
    for (; !QryMVd->Eof(); QryMVd->Next()) {
        textos.push_back(QryMVd->FieldAsString(QStringLiteral("CODVENDEDOR")).trimmed().toLatin1());
        const char* cod = textos.back().constData();
        textos.push_back(QryMVd->FieldAsString(QStringLiteral("NOME")).trimmed().toLatin1());
        obtidas.push_back({cod, textos.back().constData(), QryMVd->FieldAsFloat(QStringLiteral("QUANTIDADE")),
                           QryMVd->FieldAsFloat(QStringLiteral("TOTVENDA")),
                           QryMVd->FieldAsFloat(QStringLiteral("TOTCUSTO")),
                           QryMVd->FieldAsFloat(QStringLiteral("TOTLUCRO"))});
    }
    std::vector<Linha> esperadas = c.ranking;
    if (!c.ordenado) {
        std::sort(obtidas.begin(), obtidas.end(), Antes);
        std::sort(esperadas.begin(), esperadas.end(), Antes);
    }
    ASSERT_EQ(obtidas.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i + 1);
        EXPECT_STREQ(obtidas[i].cod, esperadas[i].cod);
        EXPECT_STREQ(obtidas[i].nome, esperadas[i].nome);
        EXPECT_NEAR(obtidas[i].q, esperadas[i].q, 1e-9) << "QUANTIDADE";
        EXPECT_NEAR(obtidas[i].v, esperadas[i].v, 1e-9) << "TOTVENDA";
        EXPECT_NEAR(obtidas[i].c, esperadas[i].c, 1e-9) << "TOTCUSTO";
        EXPECT_NEAR(obtidas[i].l, esperadas[i].l, 1e-9) << "TOTLUCRO";
    }

    // The totals: exactly one row.
    ASSERT_FALSE(QryTotMVd->Eof());
    const QString campos[] = {QStringLiteral("QUANTIDADE"), QStringLiteral("TOTVENDA"), QStringLiteral("TOTCUSTO"),
                              QStringLiteral("TOTLUCRO")};
    const double valores[] = {c.totais.q, c.totais.v, c.totais.c, c.totais.l};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(campos[i].toStdString());
        EXPECT_EQ(QryTotMVd->FieldIsNull(campos[i]), c.totais.nulos);
        if (!c.totais.nulos) {
            EXPECT_NEAR(QryTotMVd->FieldAsFloat(campos[i]), valores[i], 1e-9);
        }
    }
    QryTotMVd->Next();
    EXPECT_TRUE(QryTotMVd->Eof());
}

INSTANTIATE_TEST_SUITE_P(Loja, NumerosDoRanking, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return std::string(info.param.nome); });


}  // namespace
