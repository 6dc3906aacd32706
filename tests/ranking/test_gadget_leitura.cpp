// The refresh off the user-interface thread, on the hand-made shop:
//  - the period follows the calendar: with the clock moved across midnight or
//    across the 1st of a month, the next refresh of the same gadget reads the
//    new range (and the settings hold the dates used);
//  - while a reading runs on a statement that never ends, the event loop
//    keeps working, and closing the gadget cancels the statement and ends.
#include "AmbienteRanking.h"

#include "config/Relogio.h"
#include "desktop/Guard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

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
    EXPECT_TRUE(dica.contains("PDATA1")) << dica.toStdString();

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

}  // namespace
