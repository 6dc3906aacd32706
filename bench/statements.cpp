// Times the two ranking statements (totals, then ranked, as a refresh runs
// them) through the client interface, for each price type, over the last N
// days, on a database given by path. With --sql TYPE it prints instead the
// text of both statements with the parameters written as literals, for
// isql-fb.
//
//   bench-statements DBFILE [--days N] [--runs R] [--empresa CODE] [--sql TYPE]
#include "config/TConfig.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "ranking/MaisVendidos.h"
#include "bench/InstrucoesSql.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench-statements DBFILE [--days N] [--runs R] [--empresa CODE] [--sql TYPE]\n");
        return 2;
    }
    int dias = 90, vezes = 3, sqlTipo = -1;
    QString empresa;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--days")) dias = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs")) vezes = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--empresa")) empresa = args[i + 1];
        else if (args[i] == QLatin1String("--sql")) sqlTipo = args[i + 1].toInt();
    }
    const QDate fim = QDate::currentDate(), ini = fim.addDays(-(dias - 1));
    TConfig config(QStringLiteral("GadGetABCVendedores"));
    config.setListar(QStringLiteral("0"));
    config.setMostraPedidos(QStringLiteral("2"));
    config.setEmpresa(empresa);
    config.setDataInicial(ini.toString(QStringLiteral("dd/MM/yyyy")));
    config.setDataFinal(fim.toString(QStringLiteral("dd/MM/yyyy")));
    if (sqlTipo >= 0) {
        ImprimirInstrucoesRanking(config, sqlTipo, ini, fim);
        return 0;
    }

    TConexao conexao;
    conexao.setConfiguracao(QStringLiteral("L"), QStringLiteral("0"), QString(), args[1], QStringLiteral("SYSDBA"),
                            QStringLiteral("masterkey"));
    try {
        if (!conexao.conectarBanco()) {
            std::fprintf(stderr, "could not start the transaction\n");
            return 1;
        }
        std::printf("type  best_ms  median_ms  ranked_rows  TOTVENDA\n");
        for (int tipo = 0; tipo <= 5; ++tipo) {
            config.setTipoDeLucro(QString::number(tipo));
            std::vector<double> ms;
            int linhas = 0;
            double venda = 0;
            for (int r = 0; r < vezes; ++r) {
                std::unique_ptr<TQuery> QryMVd, QryTotMVd;
                QElapsedTimer t;
                t.start();
                MaisVendidos(config, conexao, QryMVd, QryTotMVd);
                ms.push_back(t.nsecsElapsed() / 1e6);
                linhas = 0;
                for (; !QryMVd->Eof(); QryMVd->Next()) ++linhas;
                venda = QryTotMVd->FieldAsFloat(QStringLiteral("TOTVENDA"));
            }
            std::sort(ms.begin(), ms.end());
            std::printf("%4d  %7.0f  %9.0f  %11d  %.2f\n", tipo, ms.front(), ms[ms.size() / 2], linhas, venda);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
