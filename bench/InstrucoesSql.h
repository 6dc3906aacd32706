#pragma once
// Prints the two ranking statements of one refresh (totals first, as the
// gadget runs them) with their parameters written as literals, so isql-fb can
// run exactly the same text.
#include "config/TConfig.h"
#include "db/TQuery.h"
#include "ranking/MaisVendidos.h"

#include <QDate>
#include <QString>
#include <cstdio>

inline QString LiteralData(const QDate& d) {
    return QStringLiteral("'%1'").arg(d.toString(QStringLiteral("yyyy-MM-dd")));
}

inline void ImprimirInstrucoesRanking(const TConfig& config, int tipo, const QDate& ini, const QDate& fim) {
    TQuery mvd(nullptr, nullptr), tot(nullptr, nullptr);
    if (tipo == 0 || tipo == 1 || tipo == 4)
        CustoAtual(config, tipo, mvd, tot);
    else
        CustoDia(config, tipo, mvd, tot);
    for (TQuery* q : {&tot, &mvd}) {
        QString texto = q->SQL().join(u'\n');
        texto.replace(QLatin1String(":PDATA1"), LiteralData(ini));
        texto.replace(QLatin1String(":PDATA2"), LiteralData(fim));
        texto.replace(QLatin1String(":CodEmpresa"), QStringLiteral("'%1'").arg(config.Empresa()));
        std::printf("%s;\n", qPrintable(texto));
    }
}
