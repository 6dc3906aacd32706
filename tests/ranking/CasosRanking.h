#pragma once
// The ranking gadget's label texts on the hand-made shop
// (tests/fixtures/ranking/), case by case: the rows and totals each kind of
// ranking shows, and every other element as it stands after a refresh.
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace casosranking {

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

inline const Totais LUCRO_ZERO = {"Total Lucro (Empresa)", "R$ 0,00", "Total Lucro (Ranking)", "R$ 0,00",
                           "% Total (Ranking)", "0,00%"};
inline const Totais VENDA_ZERO = {"Venda Bruta Total (Empresa)", "R$ 0,00", "Venda Bruta Total (Ranking)", "R$ 0,00",
                           "% Total (Ranking)", "0,00%"};

inline const QStringList MUITOS = {QStringLiteral("gadget_muitos.sql")};

inline const std::vector<Caso> CASOS = {
    // Fewer than seven rows; a seller counted for the second seller of an
    // order pushes the ranking above the company total. CARLA sold a
    // registered product and a "P" product: one row with both.
    {"PorLucro", {}, "0", "0", "",
     {{{"BRUNO", "V2", "2,00", "R$ 80,00", "R$ 65,00", "71,43%"}},
      {{"ANA", "V1", "4,00", "R$ 60,00", "R$ 39,00", "42,86%"}},
      {{"CARLA", "V3", "3,00", "R$ 38,00", "R$ 9,00", "9,89%"}}},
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
      {{"CARLA", "V3", "3,00", "R$ 38,00", "R$ 9,00", "25,68%"}}},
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
      {{"CARLA", "V3", "3,00", "R$ 38,00", "R$ 9,00", "9,89%"}}},
     {"Total Lucro (Empresa)", "R$ 91,00", "Total Lucro (Ranking)", "R$ 113,00", "% Total (Ranking)", "124,18%"},
     "Todas as Filiais"},
    // A company loss: no shares, the negative values after "R$ ".
    {"Prejuizo", {QStringLiteral("gadget_prejuizo.sql")}, "0", "0", "",
     {{{"BRUNO", "V2", "2,00", "R$ 80,00", "R$ 65,00", "0,00%"}},
      {{"CARLA", "V3", "3,00", "R$ 38,00", "R$ -986,00", "0,00%"}},
      {{"ANA", "V1", "4,00", "R$ 60,00", "R$ -1.951,00", "0,00%"}}},
     {"Total Lucro (Empresa)", "R$ -2.894,00", "Total Lucro (Ranking)", "R$ -2.872,00", "% Total (Ranking)",
      "0,00%"},
     "Todas as Filiais"},
};

// Every element of both views as the case expects it after the refresh.
inline QMap<QString, QString> Esperado(const Caso& c, const QString& inicio, const QString& fim) {
    QMap<QString, QString> e;
    e["lblTitResumo"] = "Vendedores Top 5";
    e["lblTitDesc"] = "Vendedor";
    e["lblTitPriVal"] = "Código";
    e["lblTitSegVal"] = "Qtd. Vend.";
    e["lblTitTerVal"] = "Venda Bruta";
    e["lblTitQuaVal"] = "Lucro";
    e["lblTitQuiVal"] = "% Geral";
    e["lblPeriodMin"] = inicio + " a " + fim;
    e["lblPeriodMax"] = "Período: " + inicio + " a " + fim;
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

}  // namespace casosranking
