// The cost of one refresh of the ranking gadget against the work it cannot
// avoid. For each price type, with and without a branch, it times in turn:
//   refresh - TABCVendedores::IniciarGadget on a shown host window (offscreen
//             platform): branch name, both statements, both row passes, every
//             label written;
//   bare    - the same three statements through the same client interface:
//             the branch name on an attachment of its own (attach, query,
//             detach), then totals and ranked on the shared connection, every
//             row fetched once.
// The two alternate (refresh first on even runs, bare first on odd ones) so
// that load from other jobs on the machine falls on both alike; the medians
// and their ratio are printed per pair.
//
//   bench-refresh INI [--types 0,1,2,3,4,5] [--branches ,02] [--runs N] [--days N]
//                     [--no-warmup]
//   bench-refresh INI --count [--days N]   items of the period (all branches)
//   bench-refresh INI --sql                the statements of the INI's own
//                                          settings, parameters as literals
//
// INI is a settings file whose database section points at the database (as
// retail-devdb --ini writes it). The period is the last N days up to today
// (default 90), ranked by profit, all orders.
#include "config/ConfigPath.h"
#include "config/TConfig.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "gadgets/TStyleBook.h"
#include "ranking/MaisVendidos.h"
#include "ranking/TABCVendedores.h"
#include "bench/InstrucoesSql.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString SECAO = QStringLiteral("GadGetABCVendedores");

struct Resultado {
    double ms = 0;
    int linhas = 0;      // ranked rows read (bare) or filled (refresh)
    QString total;       // company total, as the gadget shows it or raw
};

void Conecta(TConexao& c, const TConfig& db) {
    c.setConfiguracao(db.LocRem(), db.Protocolo(), db.Servidor(), db.CaminhoBanco(), db.Usuario(), db.Senha());
    c.conectarBanco();
}

// The branch name as NomeFilial gets it, minus reading the INI file: an
// attachment of its own, one query, detach.
QString NomeBare(const TConfig& db, const QString& codigo) {
    TConexao c;
    Conecta(c, db);
    TQuery q(c.getBancoDados(), c.getTransaction());
    q.SQLAdd(QStringLiteral("SELECT NOMEEMPRESA FROM FILIAIS      "));
    q.SQLAdd(QStringLiteral("WHERE FILIAIS.CODEMPRESA = :CodFilial"));
    q.ParamAsString(QStringLiteral("CodFilial"), codigo);
    q.Open();
    QString nome = q.FieldAsString(QStringLiteral("NOMEEMPRESA"));
    q.Close();
    return nome;
}

Resultado Bare(const TConfig& config, const TConfig& db, TConexao& conexao) {
    Resultado r;
    QElapsedTimer t;
    t.start();
    if (!config.Empresa().isEmpty()) NomeBare(db, config.Empresa());
    // One reading, as the refresh: on a local file with the embedded engine
    // it attaches here and detaches at the end.
    const auto leitura = conexao.IniciarLeitura();
    std::unique_ptr<TQuery> mvd, tot;
    MaisVendidos(config, conexao, mvd, tot);
    double soma = 0;
    for (; !mvd->Eof(); mvd->Next()) {
        soma += mvd->FieldAsFloat(QStringLiteral("QUANTIDADE")) + mvd->FieldAsFloat(QStringLiteral("TOTVENDA")) +
                mvd->FieldAsFloat(QStringLiteral("TOTLUCRO"));
        mvd->FieldAsString(QStringLiteral("NOME"));
        ++r.linhas;
    }
    r.total = QString::number(tot->FieldAsFloat(QStringLiteral("TOTLUCRO")), 'f', 2);
    mvd.reset();
    tot.reset();
    r.ms = t.nsecsElapsed() / 1e6;
    return r;
}

Resultado Refresh(TABCVendedores& gadget) {
    Resultado r;
    QElapsedTimer t;
    t.start();
    gadget.IniciarGadget(&gadget);
    r.ms = t.nsecsElapsed() / 1e6;
    for (const auto& [nome, texto] : gadget.TextosVisoes()) {
        if (nome.startsWith(QLatin1String("lblPriValor")) && texto != QLatin1String("0000")) ++r.linhas;
        if (nome == QLatin1String("lblTotValor1")) r.total = texto;
    }
    return r;
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}


// The three statements of a refresh with the settings' own period and branch,
// parameters written as literals, for isql-fb.
void ImprimeSql(const TConfig& config) {
    const QDate ini = QDate::fromString(config.DataInicial(), QStringLiteral("dd/MM/yyyy"));
    const QDate fim = QDate::fromString(config.DataFinal(), QStringLiteral("dd/MM/yyyy"));
    if (!ini.isValid() || !fim.isValid()) throw std::runtime_error("period dates not in dd/MM/yyyy");
    if (!config.Empresa().isEmpty())
        std::printf("SELECT NOMEEMPRESA FROM FILIAIS WHERE FILIAIS.CODEMPRESA = '%s';\n",
                    qPrintable(config.Empresa()));
    ImprimirInstrucoesRanking(config, config.TipoDeLucro().toInt(), ini, fim);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The gadget registers itself to start with the session: into a folder
    // that goes with this run, not the user's.
    QTemporaryDir xdg;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdg.path()));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    const QStringList args = app.arguments();
    if (args.size() < 2 || args[1].startsWith(QLatin1String("--"))) {
        std::fprintf(stderr,
                     "usage: bench-refresh INI [--types 0,1,2,3,4,5] [--branches ,02] [--runs N] [--days N] [--no-warmup]\n"
                     "       bench-refresh INI --count [--days N]\n"
                     "       bench-refresh INI --sql\n");
        return 2;
    }
    QStringList tipos = QStringLiteral("0,1,2,3,4,5").split(u',');
    QStringList filiais = {QString(), QStringLiteral("02")};
    int vezes = 3, dias = 90;
    bool contar = false, sql = false, aquece = true;
    for (int i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool temValor = i + 1 < args.size();
        if (a == QLatin1String("--count")) contar = true;
        else if (a == QLatin1String("--sql")) sql = true;
        else if (a == QLatin1String("--no-warmup")) aquece = false;
        else if (a == QLatin1String("--types") && temValor) tipos = args[++i].split(u',', Qt::SkipEmptyParts);
        else if (a == QLatin1String("--branches") && temValor) filiais = args[++i].split(u',');
        else if (a == QLatin1String("--runs") && temValor) vezes = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--days") && temValor) dias = std::max(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "bench-refresh: unknown or incomplete option %s\n", qPrintable(a));
            return 2;
        }
    }

    try {
        DefinirCaminhoArqIni(args[1]);
        TConfig db;  // the database section only, as NomeFilial reads it
        db.CarregarIni();
        if (db.CaminhoBanco().isEmpty()) throw std::runtime_error("the INI file names no database");

        TConfig config(SECAO);
        config.CarregarIni();
        config.InstanciaVariaveis(QStringLiteral("GCV"));
        if (sql) {
            ImprimeSql(config);
            return 0;
        }

        const QDate fim = QDate::currentDate(), ini = fim.addDays(-(dias - 1));
        config.setDataInicial(ini.toString(QStringLiteral("dd/MM/yyyy")));
        config.setDataFinal(fim.toString(QStringLiteral("dd/MM/yyyy")));
        config.setListar(QStringLiteral("0"));
        config.setMostraPedidos(QStringLiteral("2"));
        // No periodic refresh: its tick would land in a row pass of a long
        // refresh and queue one more.
        config.setAtualizaDados(QStringLiteral("0"));

        TConexao conexao;
        Conecta(conexao, db);

        if (contar) {
            TQuery q(conexao.getBancoDados(), conexao.getTransaction());
            q.SQLAdd(QStringLiteral("SELECT COUNT(*) AS N FROM PEDIDOC INNER JOIN PEDIDOI ON "
                                    "PEDIDOC.CODEMPRESA = PEDIDOI.CODEMPRESA AND PEDIDOC.TIPOPEDIDO = "
                                    "PEDIDOI.TIPOPEDIDO AND PEDIDOC.CODPEDIDO = PEDIDOI.CODPEDIDO "
                                    "WHERE PEDIDOC.DATAPEDIDO BETWEEN :PDATA1 AND :PDATA2"));
            q.ParamAsDate(QStringLiteral("PDATA1"), ini);
            q.ParamAsDate(QStringLiteral("PDATA2"), fim);
            q.Open();
            std::printf("%.0f\n", q.FieldAsFloat(QStringLiteral("N")));
            return 0;
        }

        // The host window as the program builds it: frameless, translucent,
        // the two style sets, shown.
        QWidget frm;
        frm.setWindowFlags(Qt::FramelessWindowHint);
        frm.setAttribute(Qt::WA_TranslucentBackground);
        frm.resize(1366, 768);
        new TStyleBook(QStringLiteral("StyleBook2"), QStringLiteral("QLabel { color: #000000; }"), &frm);
        new TStyleBook(QStringLiteral("StyleBook1"), QStringLiteral("QLabel { color: #A9A9A9; }"), &frm);
        auto gadget = std::make_unique<TABCVendedores>(&frm);
        gadget->setConfig(&config);
        gadget->setConexao(&conexao);
        // Each timed refresh is the whole reading, up to the views filled.
        gadget->setEsperaLeitura(true);
        gadget->PosicionaGadGet();
        frm.show();
        QApplication::processEvents();

        std::printf("type  branch  runs  refresh_ms  bare_ms  ratio  rows  company_total  (refresh samples | bare samples)\n");
        std::fflush(stdout);
        int falhas = 0;
        for (const QString& filial : filiais) {
            for (const QString& tipo : tipos) {
                config.setTipoDeLucro(tipo);
                config.setEmpresa(filial);
                // One untimed round (unless --no-warmup): the first statements
                // of a kind pay for the page cache and their compilation.
                if (aquece) {
                    Refresh(*gadget);
                    Bare(config, db, conexao);
                }
                std::vector<double> ref, bare;
                Resultado rr, rb;
                for (int r = 0; r < vezes; ++r) {
                    if (r % 2 == 0) {
                        rr = Refresh(*gadget);
                        rb = Bare(config, db, conexao);
                    } else {
                        rb = Bare(config, db, conexao);
                        rr = Refresh(*gadget);
                    }
                    ref.push_back(rr.ms);
                    bare.push_back(rb.ms);
                    std::fprintf(stderr, "  [type %s branch %s run %d/%d] refresh %.1f ms, bare %.1f ms\n",
                                 qPrintable(tipo), filial.isEmpty() ? "all" : qPrintable(filial), r + 1, vezes,
                                 rr.ms, rb.ms);
                }
                // The gadget must have shown what the bare statements read.
                if (rr.linhas != std::min(rb.linhas, 7)) {
                    std::fprintf(stderr, "MISMATCH type %s branch %s: gadget filled %d rows, statements gave %d\n",
                                 qPrintable(tipo), qPrintable(filial), rr.linhas, rb.linhas);
                    ++falhas;
                }
                const double mr = Mediana(ref), mb = Mediana(bare);
                QString amostras;
                for (double v : ref) amostras += QString::number(v, 'f', 1) + u' ';
                amostras += QStringLiteral("| ");
                for (double v : bare) amostras += QString::number(v, 'f', 1) + u' ';
                std::printf("%4s  %6s  %4d  %10.1f  %7.1f  %5.3f  %4d  %s  (%s)\n", qPrintable(tipo),
                            filial.isEmpty() ? "all" : qPrintable(filial), vezes, mr, mb, mr / mb, rr.linhas,
                            qPrintable(rr.total), qPrintable(amostras.trimmed()));
                std::fflush(stdout);
            }
        }
        gadget.reset();
        return falhas ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-refresh: %s\n", e.what());
        return 1;
    }
}
