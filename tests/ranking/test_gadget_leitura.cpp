// The refresh off the user-interface thread, on the hand-made shop:
//  - the period follows the calendar: with the clock moved across midnight or
//    across the 1st of a month, the next refresh of the same gadget reads the
//    new range (and the settings hold the dates used);
//  - while a reading runs on a statement that never ends, the event loop
//    keeps working, and closing the gadget cancels the statement and ends.
#include "AmbienteRanking.h"

#include "config/Relogio.h"
#include "desktop/Guard.h"
#include "support/LinhasRegistro.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QtTest/QTest>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

std::set<QString> Codigos(const TABCVendedores& g) {
    std::set<QString> codigos;
    if (g.Ranking())
        for (const TLinhaRanking& l : g.Ranking()->Linhas) codigos.insert(l.Codigo);
    return codigos;
}

struct CasoCalendario {
    const char* nome;
    const char* periodo;
    QDate antes, depois;
    const char* periodoAntes;
    const char* periodoDepois;
    std::set<QString> codigosAntes, codigosDepois;
};

// Orders of the shop: 31/07 (V3), 01/08 (V1), 10/08, 15/08, 20/08, 31/08, 01/09.
const CasoCalendario CASOS_CALENDARIO[] = {
    // Last 7 days, across midnight: the order of 31/07 drops out.
    {"MeiaNoite", "1", QDate(2017, 8, 7), QDate(2017, 8, 8), "31/07/2017 a 07/08/2017", "01/08/2017 a 08/08/2017",
     {"V1", "V3"}, {"V1"}},
    // Current month, across the 1st.
    {"PrimeiroDoMes", "0", QDate(2017, 7, 31), QDate(2017, 8, 1), "01/07/2017 a 31/07/2017",
     "01/08/2017 a 31/08/2017", {"V3"}, {"V1", "V2", "V3"}},
};

class Calendario : public ::testing::TestWithParam<CasoCalendario> {};

TEST_P(Calendario, ProximoRefrescoLeONovoPeriodo) {
    const CasoCalendario& c = GetParam();
    AmbienteRanking amb;
    TABCVendedores& g = *amb.gadget;
    amb.config->setPeriodo(QString::fromLatin1(c.periodo));

    Relogio::Fixar(c.antes);
    g.IniciarGadget(&g);
    EXPECT_EQ(amb.Textos().value("lblPeriodMin"), c.periodoAntes);
    EXPECT_EQ(Codigos(g), c.codigosAntes);

    Relogio::Fixar(c.depois);
    g.IniciarGadget(&g);
    EXPECT_EQ(amb.Textos().value("lblPeriodMin"), c.periodoDepois);
    EXPECT_EQ(amb.Textos().value("lblPeriodMax"), QStringLiteral("Período: ") + c.periodoDepois);
    EXPECT_EQ(Codigos(g), c.codigosDepois);
    // The settings hold the dates used: SalvarIni writes them.
    EXPECT_EQ(amb.config->DataInicial() + " a " + amb.config->DataFinal(), c.periodoDepois);
}

INSTANTIATE_TEST_SUITE_P(Casos, Calendario, ::testing::ValuesIn(CASOS_CALENDARIO),
                         [](const auto& info) { return std::string(info.param.nome); });

// A range another program wrote (Periodo outside 0..4) stays as stored.
TEST(CalendarioOutroPeriodo, MantemAsDatas) {
    AmbienteRanking amb;
    amb.config->setPeriodo(QStringLiteral("7"));
    amb.config->setDataInicial(QStringLiteral("10/08/2017"));
    amb.config->setDataFinal(QStringLiteral("20/08/2017"));
    Relogio::Fixar(QDate(2018, 1, 1));
    amb.gadget->IniciarGadget(amb.gadget.get());
    EXPECT_EQ(amb.Textos().value("lblPeriodMin"), "10/08/2017 a 20/08/2017");
}

// A failed refresh leaves the figures, and the tooltip tells when they were
// read and why the refresh failed.
TEST(FalhaNaLeitura, MantemOsValoresEMostraOErroNaDica) {
    AmbienteRanking amb;
    TABCVendedores& g = *amb.gadget;
    g.IniciarGadget(&g);
    ASSERT_EQ(amb.Textos().value("lblTotValor1"), "R$ 91,00");
    const QMap<QString, QString> antes = amb.Textos();

    amb.Configura("2", "9", "");  // no such price type: the reading fails
    EXPECT_ANY_THROW(g.IniciarGadget(&g));
    EXPECT_EQ(amb.Textos(), antes);
    const QString dica = g.rtgDetalhe->toolTip();
    EXPECT_TRUE(dica.startsWith("Valores lidos em ")) << dica.toStdString();
    EXPECT_TRUE(dica.contains("\nFalha na atualização de ")) << dica.toStdString();
    EXPECT_TRUE(dica.contains(QStringLiteral("TipoDeLucro \"9\" em %1: use 0 a 5").arg(amb.arquivoIni)))
        << dica.toStdString();

    amb.Configura("0", "0", "");
    g.IniciarGadget(&g);
    EXPECT_FALSE(g.rtgDetalhe->toolTip().contains("Falha"));
}

// Without waiting (as the program runs): the request returns at once; a
// failed reading reaches the guard once.
TEST(LeituraSemEspera, ErroChegaAoGuardaUmaVez) {
    AmbienteRanking amb;
    TABCVendedores& g = *amb.gadget;
    g.setEsperaLeitura(false);
    QStringList mensagens;
    SetGuardReporter([&](const QString& texto) { mensagens << texto; });
    amb.Configura("0", "9", "");
    g.IniciarGadget(&g);
    EXPECT_TRUE(g.Atualizando());
    g.IniciarGadget(&g);  // asked for during the reading: runs once after it
    while (g.Atualizando()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    SetGuardReporter({});
    EXPECT_EQ(mensagens.size(), 2) << mensagens.join(" | ").toStdString();
}

// A failed refresh: the box shows the engine's text; the error log adds the
// database and the client library's codes.
TEST(LeituraSemEspera, ErroDoBancoVaiAoRegistroComBancoECodigos) {
    AmbienteRanking amb({QStringLiteral("sem_produto_custogerencial.sql")}, QStringLiteral("gadget-sem-tabela"));
    TABCVendedores& g = *amb.gadget;
    g.setEsperaLeitura(false);
    QStringList mensagens;
    SetGuardReporter([&](const QString& texto) { mensagens << texto; });
    amb.Configura("0", "5", "");
    testing::internal::CaptureStderr();
    g.IniciarGadget(&g);
    while (g.Atualizando()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QString erros = QString::fromStdString(testing::internal::GetCapturedStderr());
    SetGuardReporter({});
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("CUSTOGERENCIAL")) << mensagens[0].toStdString();
    EXPECT_FALSE(mensagens[0].contains(QStringLiteral("código Firebird")));
    const QStringList linhas = LinhasRegistro(erros);
    ASSERT_EQ(linhas.size(), 1) << erros.toStdString();
    const QString& log = linhas[0];
    EXPECT_TRUE(log.contains(QStringLiteral("(causa: banco \"%1\": ").arg(amb.banco))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("(código Firebird 335544569"))) << log.toStdString();
}

// While the statement runs (it never ends here), the event loop goes on: a
// timer of the test ticks, and the gadget still answers; closing the gadget
// cancels the statement and ends without waiting for it.
TEST(LeituraLenta, LacoDeEventosContinuaEFecharEncerra) {
    AmbienteRanking amb({QStringLiteral("gadget_lento.sql")}, QStringLiteral("gadget-lento"));
    TABCVendedores& g = *amb.gadget;
    g.setEsperaLeitura(false);
    QStringList mensagens;
    SetGuardReporter([&](const QString& texto) { mensagens << texto; });

    g.IniciarGadget(&g);
    ASSERT_TRUE(g.Atualizando());

    int tiques = 0;
    QEventLoop laco;
    QTimer tique;
    tique.setInterval(5);
    QObject::connect(&tique, &QTimer::timeout, [&] {
        ++tiques;
        // The gadget answers during the reading: the views change at once.
        g.RMaximizarClick(&g);
        EXPECT_TRUE(g.rtgDetalhe->isVisibleTo(amb.frm.get()));
        g.RMinimizarClick(&g);
        if (tiques == 20) laco.quit();
    });
    tique.start();
    laco.exec();
    tique.stop();
    EXPECT_EQ(tiques, 20);
    EXPECT_TRUE(g.Atualizando());  // the statement is still running

    // Closing: the host window closes, the gadget goes and the worker with it.
    g.RFecharClick(&g);
    amb.gadget.reset();
    QCoreApplication::processEvents();
    SetGuardReporter({});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" | ").toStdString();
}

std::vector<QMessageBox*> CaixasVisiveis() {
    std::vector<QMessageBox*> caixas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) caixas.push_back(box);
    return caixas;
}

// As the program runs (no waiting, the real message box): the database goes
// away, a refresh fails and its box is left open; more refreshes fail behind
// it without another box; the database comes back and the next tick of the
// refresh timer shows the figures again, the box still open.
TEST(CaixaDeErroAberta, OsRefrescosContinuamEOsValoresVoltam) {
    AmbienteRanking amb;
    TABCVendedores& g = *amb.gadget;
    g.setEsperaLeitura(false);
    SetGuardReporter({});
    const auto lido = [&] { return QTest::qWaitFor([&] { return !g.Atualizando(); }, 60000); };
    const auto falhou = [&] { return g.rtgDetalhe->toolTip().contains(QStringLiteral("Falha")); };

    g.IniciarGadget(&g);
    ASSERT_TRUE(lido());
    ASSERT_EQ(amb.Textos().value("lblTotValor1"), "R$ 91,00");

    const QString fora = amb.banco + QStringLiteral(".fora");
    ASSERT_TRUE(QFile::rename(amb.banco, fora));
    g.IniciarGadget(&g);
    ASSERT_TRUE(QTest::qWaitFor([] { return CaixasVisiveis().size() == 1; }, 60000));
    ASSERT_TRUE(lido());
    EXPECT_TRUE(falhou());
    const QString texto = CaixasVisiveis().front()->text();
    // Another failing refresh while the box is open: still one box.
    g.IniciarGadget(&g);
    ASSERT_TRUE(lido());
    QCoreApplication::processEvents();
    EXPECT_EQ(CaixasVisiveis().size(), 1u);

    // The database is back; the refresh timer fires on its own.
    ASSERT_TRUE(QFile::rename(fora, amb.banco));
    amb.Configura("0", "0", "");
    g.tmrPrincipal->setInterval(10);
    g.tmrPrincipal->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !g.Atualizando() && !falhou(); }, 60000)) << "no refresh behind the box";
    EXPECT_EQ(amb.Textos().value("lblTotValor1"), "R$ 91,00");
    const std::vector<QMessageBox*> caixas = CaixasVisiveis();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas.front()->text(), texto);
    caixas.front()->close();
}

// The database moved away while the gadget runs: the refresh's box tells it
// in Portuguese with the path and what to check (the log keeps the client
// library's text), the figures stay dimmed with the error in the tooltip, and
// a later refresh that succeeds brings them back as they were.
TEST(LeituraSemEspera, FalhaEsmaeceOsValoresEOSucessoRestaura) {
    AmbienteRanking amb;
    TABCVendedores& g = *amb.gadget;
    g.setEsperaLeitura(false);
    QStringList mensagens;
    SetGuardReporter([&](const QString& texto) { mensagens << texto; });
    const auto le = [&] {
        g.IniciarGadget(&g);
        while (g.Atualizando()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    // The value elements and a title, and what the views look like.
    const std::vector<TElemento*> valores{g.lblTotValor1, g.lblPeriodMax, g.lblFilialMin,
                                          g.rtgDetalhe->Encontra<TElemento>("lblTerValor1"),
                                          g.rtgResumo->Encontra<TElemento>("lblDescRes1")};
    const auto opacidades = [&] {
        std::vector<double> o;
        for (TElemento* e : valores) o.push_back(e ? e->Opacidade() : -1);
        return o;
    };
    const std::vector<double> inteiras(valores.size(), 1.0);
    const std::vector<double> esmaecidas(valores.size(), TABCVendedores::OPACIDADE_VALORES_ANTIGOS);

    le();
    ASSERT_EQ(amb.Textos().value("lblTotValor1"), "R$ 91,00");
    EXPECT_EQ(opacidades(), inteiras);
    const QImage lido = g.rtgDetalhe->grab().toImage();

    const QString fora = amb.banco + QStringLiteral(".fora");
    ASSERT_TRUE(QFile::rename(amb.banco, fora));
    testing::internal::CaptureStderr();
    le();
    const QStringList linhas = LinhasRegistro(QString::fromStdString(testing::internal::GetCapturedStderr()));
    EXPECT_TRUE(g.UltimaLeituraFalhou());
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(
        QStringLiteral("O banco de dados \"%1\" não foi encontrado neste computador.\nVerifique o caminho do banco")
            .arg(amb.banco)))
        << mensagens[0].toStdString();
    EXPECT_FALSE(mensagens[0].contains(QStringLiteral("I/O error")));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("erro: O banco de dados \"%1\" não foi encontrado").arg(amb.banco)))
        << linhas[0].toStdString();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("I/O error during \"open\" operation"))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("(código Firebird 335544344"))) << linhas[0].toStdString();
    // The old figures stay, dimmed, and the tooltip tells why.
    EXPECT_EQ(amb.Textos().value("lblTotValor1"), "R$ 91,00");
    EXPECT_EQ(opacidades(), esmaecidas);
    EXPECT_EQ(g.lblTitDesc->Opacidade(), 1.0);
    EXPECT_EQ(g.txtTotTit1->Opacidade(), 1.0);
    EXPECT_NE(g.rtgDetalhe->grab().toImage(), lido);
    EXPECT_TRUE(g.rtgResumo->toolTip().contains(QStringLiteral("não foi encontrado neste computador")))
        << g.rtgResumo->toolTip().toStdString();

    // Another failure keeps them dimmed (and gives its own box).
    le();
    EXPECT_EQ(opacidades(), esmaecidas);
    EXPECT_EQ(mensagens.size(), 2);

    // The database is back: the next refresh shows the figures as before.
    ASSERT_TRUE(QFile::rename(fora, amb.banco));
    le();
    SetGuardReporter({});
    EXPECT_FALSE(g.UltimaLeituraFalhou());
    EXPECT_EQ(opacidades(), inteiras);
    EXPECT_EQ(g.rtgDetalhe->grab().toImage(), lido);
    EXPECT_FALSE(g.rtgResumo->toolTip().contains(QStringLiteral("Falha")));
    EXPECT_EQ(mensagens.size(), 2);
}

// A saved place that is not a number: the default place, and the gadget
// refreshes as usual.
TEST(PosicaoInvalida, LugarPadraoEORefrescoSegue) {
    AmbienteRanking amb;
    TABCVendedores& g = *amb.gadget;
    amb.config->setPosX(QStringLiteral("abc"));
    amb.config->setPosY(QStringLiteral("10"));
    amb.config->setAtualizaDados(QStringLiteral("1"));
    ASSERT_NO_THROW(g.PosicionaGadGet());
    EXPECT_EQ(g.rtgGadget->pos(), QPoint(QGuiApplication::primaryScreen()->geometry().width() - g.rtgGadget->width(), 20));
    g.IniciarGadget(&g);
    EXPECT_EQ(amb.Textos().value("lblTotValor1"), "R$ 91,00");
    EXPECT_TRUE(g.tmrPrincipal->isActive());
}

}  // namespace
