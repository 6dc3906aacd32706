// The views filled from a hand-made ranking, no database: placeholders after
// the last row, the number patterns of each column, the shares and the totals
// block of each ranking kind, zero and negative company totals. Then the
// tooltip of the views.
#include "gadgets/TStyleBook.h"
#include "ranking/TABCVendedores.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QMap>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A gadget on a host window, with its autostart entry in a temporary folder.
struct Visoes {
    // XDG_CONFIG_HOME is pointed at a fresh folder before the gadget is built, and the old value
    // is kept to be restored. Both style books are children of frm, and setEstilos receives
    // StyleBook1 first, then StyleBook2.
    Visoes() {
        pasta = testpaths::freshDir(QStringLiteral("mostra-ranking"));
        xdgAnterior = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(pasta));
        frm = std::make_unique<QWidget>();
        auto* estilo2 = new TStyleBook(QStringLiteral("StyleBook2"), QString(), frm.get());
        auto* estilo1 = new TStyleBook(QStringLiteral("StyleBook1"), QString(), frm.get());
        gadget = std::make_unique<TABCVendedores>(frm.get());
        gadget->setEstilos(estilo1, estilo2);
    }
    // The gadget is destroyed first, while XDG_CONFIG_HOME still points at the temporary folder.
    // Only then is the variable restored, and an empty saved value means it is unset.
    ~Visoes() {
        gadget.reset();
        if (xdgAnterior.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", xdgAnterior);
    }
    // Copies the view texts into a map keyed by element name. If a name repeats, QMap::insert
    // keeps the last text.
    QMap<QString, QString> Textos() const {
        QMap<QString, QString> t;
        for (const auto& [nome, texto] : gadget->TextosVisoes()) t.insert(nome, texto);
        return t;
    }
    QString pasta;
    QByteArray xdgAnterior;
    std::unique_ptr<QWidget> frm;
    std::unique_ptr<TABCVendedores> gadget;
};

// The third measure is derived as venda minus lucro. For example, venda 1234.5 and lucro 1000 give
// 234.5.
TLinhaRanking Linha(const char* codigo, const char* nome, double qtd, double venda, double lucro) {
    return {QString::fromUtf8(codigo), QString::fromUtf8(nome), {qtd, venda, venda - lucro, lucro}};
}

// Every ranking built here has the March 2024 period and the read time 14/03/2024 09:05:07, which
// the tooltip test expects.
TRanking Ranking(int listar, std::vector<TLinhaRanking> linhas, TMedidasRanking totais,
                 const char* empresa = "", const char* filial = "") {
    TRanking r;
    r.DataInicial = QStringLiteral("01/03/2024");
    r.DataFinal = QStringLiteral("31/03/2024");
    r.Empresa = QString::fromUtf8(empresa);
    r.NomeFilial = QString::fromUtf8(filial);
    r.Listar = listar;
    r.Linhas = std::move(linhas);
    r.Totais = totais;
    r.LidoEm = QDateTime(QDate(2024, 3, 14), QTime(9, 5, 7));
    return r;
}

// Only the elements listed in esperado are checked; all other elements of the views are left
// unchecked.
struct Caso {
    const char* nome;
    TRanking ranking;
    std::vector<std::pair<const char*, const char*>> esperado;  // element, text
};

// Built once on first call and shared by the parameterised test and the tests that reuse
// Casos()[0]. Shares are row figure over company figure: 1000/3000 gives 33,33%, 39/3000 gives
// 1,30%, and the rows' 1039/3000 gives 34,63%. For the sale ranking, 250000/10000 gives 2.500,00%.
// A company total of zero or below gives 0,00%.
const std::vector<Caso>& Casos() {
    static const std::vector<Caso> casos = {
        {"DuasLinhasPorLucro",
         Ranking(0, {Linha("V2", "BRUNO", 2, 1234.5, 1000), Linha("V1", "ANA", 1234.567, 60, 39)},
                 {9, 5000, 2000, 3000}),
         {{"lblPeriodMin", "01/03/2024 a 31/03/2024"},
          {"lblPeriodMax", "Período: 01/03/2024 a 31/03/2024"},
          {"lblFilialMin", "Todas as Filiais"},
          {"lblFilialMax", "Todas as Filiais"},
          {"lblDescRes1", "BRUNO"},
          {"lblDescRes3", " - "},
          {"lblPriValor1", "V2"},
          // Quantities not grouped, money grouped.
          {"lblSegValor2", "1234,57"},
          {"lblTerValor1", "R$ 1.234,50"},
          {"lblQuaValor1", "R$ 1.000,00"},
          {"lblQuiValor1", "33,33%"},
          {"lblQuiValor2", "1,30%"},
          // Placeholders after the last row.
          {"lblDesc3", " - "},
          {"lblPriValor3", "0000"},
          {"lblSegValor3", "0"},
          {"lblTerValor7", "R$ 0,00"},
          {"lblQuaValor7", "R$ 0,00"},
          {"lblQuiValor7", "0,00%"},
          {"txtTotTit1", "Total Lucro (Empresa)"},
          {"lblTotValor1", "R$ 3.000,00"},
          {"txtTotTit2", "Total Lucro (Ranking)"},
          {"lblTotValor2", "R$ 1.039,00"},
          {"txtTotTit3", "% Total (Ranking)"},
          {"lblTotValor3", "34,63%"}}},
        {"PorQuantidadeSemReais",
         Ranking(1, {Linha("V1", "ANA", 1500, 10, 5)}, {6000, 10, 5, 5}, "02", "LOJA SUL"),
         {{"lblFilialMin", "LOJA SUL"},
          {"lblFilialMax", "LOJA SUL"},
          {"lblSegValor1", "1500,00"},
          {"lblQuiValor1", "25,00%"},
          {"txtTotTit1", "Quantidade Total (Empresa)"},
          {"lblTotValor1", "6.000,00"},
          {"lblTotValor2", "1.500,00"},
          {"lblTotValor3", "25,00%"}}},
        {"PorVendaPercentualAgrupado",
         Ranking(2, {Linha("V5", "EDUARDO", 1, 250000, 10)}, {1, 10000, 0, 0}),
         {{"lblQuiValor1", "2.500,00%"},
          {"txtTotTit1", "Venda Bruta Total (Empresa)"},
          {"lblTotValor1", "R$ 10.000,00"},
          {"lblTotValor2", "R$ 250.000,00"},
          {"lblTotValor3", "2.500,00%"}}},
        // A company loss: no shares, the negative values after "R$ ".
        {"TotalNegativo",
         Ranking(0, {Linha("V2", "BRUNO", 2, 80, 65), Linha("V1", "ANA", 4, 60, -1951)}, {6, 140, 3034, -2894}),
         {{"lblQuaValor2", "R$ -1.951,00"},
          {"lblQuiValor1", "0,00%"},
          {"lblQuiValor2", "0,00%"},
          {"lblTotValor1", "R$ -2.894,00"},
          {"lblTotValor2", "R$ -1.886,00"},
          {"lblTotValor3", "0,00%"}}},
        // No rows, zero totals: placeholders and "0,00%".
        {"VazioTotalZero",
         Ranking(2, {}, {}, "09", ""),
         {{"lblFilialMin", ""},
          {"lblDescRes1", " - "},
          {"lblDesc1", " - "},
          {"lblQuiValor1", "0,00%"},
          {"lblTotValor1", "R$ 0,00"},
          {"lblTotValor2", "R$ 0,00"},
          {"lblTotValor3", "0,00%"}}},
        // A long name: cut to 30 characters in the summary view only.
        {"NomeLongo",
         Ranking(0, {Linha("V2", "JOSÉ ANTÔNIO DE ALBUQUERQUE CAVALCÂNTI", 1, 1, 1)}, {1, 1, 0, 1}),
         {{"lblDescRes1", "JOSÉ ANTÔNIO DE ALBUQUERQUE CA"},
          {"lblDesc1", "JOSÉ ANTÔNIO DE ALBUQUERQUE CAVALCÂNTI"}}},
    };
    return casos;
}

class MostraRanking : public ::testing::TestWithParam<Caso> {};

TEST_P(MostraRanking, VisoesMostramOValor) {
    // Seven rows for another branch are shown first, so each case proves its own texts and
    // placeholders replace all of them.
    Visoes v;
    // Figures of an earlier reading, all of which must go.
    v.gadget->MostraRanking(Ranking(0,
                                    {Linha("X1", "A", 1, 1, 1), Linha("X2", "B", 1, 1, 1), Linha("X3", "C", 1, 1, 1),
                                     Linha("X4", "D", 1, 1, 1), Linha("X5", "E", 1, 1, 1), Linha("X6", "F", 1, 1, 1),
                                     Linha("X7", "G", 1, 1, 1)},
                                    {7, 7, 0, 7}, "01", "OUTRA"));
    v.gadget->MostraRanking(GetParam().ranking);
    const QMap<QString, QString> t = v.Textos();
    // A missing element reads "<ausente>", so the failure shows as a text mismatch.
    for (const auto& [nome, texto] : GetParam().esperado)
        EXPECT_EQ(t.value(QString::fromLatin1(nome), "<ausente>").toStdString(), std::string(texto)) << nome;
}

INSTANTIATE_TEST_SUITE_P(Casos, MostraRanking, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

// A ranking kind outside 0..2: rows written, no shares, the totals block as
// it stood.
TEST(MostraRankingSemTipo, DeixaTotaisEPercentuais) {
    Visoes v;
    v.gadget->MostraRanking(Casos()[0].ranking);
    // Kind 7 follows a profit ranking: the row is written, but the totals block keeps the first
    // reading's R$ 3.000,00.
    v.gadget->MostraRanking(Ranking(7, {Linha("V9", "IGOR", 1, 10, 5)}, {1, 10, 5, 5}));
    const QMap<QString, QString> t = v.Textos();
    EXPECT_EQ(t["lblDesc1"], "IGOR");
    EXPECT_EQ(t["lblQuiValor1"], "0,00%");
    EXPECT_EQ(t["txtTotTit1"], "Total Lucro (Empresa)");
    EXPECT_EQ(t["lblTotValor1"], "R$ 3.000,00");
}

TEST(MostraRankingDica, QuandoFoiLido) {
    Visoes v;
    // The tooltip stays empty until a ranking is shown. After that, both views carry the same read
    // time in dd/MM/yyyy hh:mm:ss form.
    EXPECT_TRUE(v.gadget->rtgDetalhe->toolTip().isEmpty());
    v.gadget->MostraRanking(Casos()[0].ranking);
    EXPECT_EQ(v.gadget->rtgDetalhe->toolTip(), "Valores lidos em 14/03/2024 09:05:07");
    EXPECT_EQ(v.gadget->rtgResumo->toolTip(), v.gadget->rtgDetalhe->toolTip());
}

}  // namespace
