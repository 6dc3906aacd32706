#pragma once
// One reading of the sellers' ranking, as plain values: what the two ranking
// statements returned, with the settings that shaped them and the moment they
// were read. No widget and no database object: the gadget shows it, the
// reports print it, tests build it by hand.
#include <QDateTime>
#include <QString>
#include <vector>

// The four measures of the statements (a null measure reads as 0).
struct TMedidasRanking {
    double Quantidade = 0;  // QUANTIDADE
    double Venda = 0;       // TOTVENDA
    double Custo = 0;       // TOTCUSTO
    double Lucro = 0;       // TOTLUCRO
};

// One row of the ranked statement.
struct TLinhaRanking {
    QString Codigo;  // CODVENDEDOR as text
    QString Nome;    // NOME, whole
    TMedidasRanking Medidas;
};

struct TRanking {
    // The period as the settings held it for this reading (DataInicial,
    // DataFinal, in the short date format).
    QString DataInicial;
    QString DataFinal;
    // The branch code (Empresa; empty for all branches) and, with a code, the
    // branch name read for it (empty when the branch table has no such row).
    QString Empresa;
    QString NomeFilial;
    // The ranking kind, Listar as a whole number: 0 profit, 1 quantity,
    // 2 sale value; any other value orders nothing and shows no shares or
    // totals block.
    int Listar = 0;
    // The ranked rows in the order the statement gave them, at most seven.
    std::vector<TLinhaRanking> Linhas;
    // The row of the totals statement: the company figures.
    TMedidasRanking Totais;
    // When the statements were read (local time).
    QDateTime LidoEm;

    // The measures summed over the ranked rows.
    TMedidasRanking SomaLinhas() const {
        TMedidasRanking soma;
        for (const TLinhaRanking& l : Linhas) {
            soma.Quantidade += l.Medidas.Quantidade;
            soma.Venda += l.Medidas.Venda;
            soma.Custo += l.Medidas.Custo;
            soma.Lucro += l.Medidas.Lucro;
        }
        return soma;
    }
};
