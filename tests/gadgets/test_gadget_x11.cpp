// The gadget on a real X display with a window manager: dragging the frame
// with the real pointer (xdotool) and staying on top.
#include "desktop/FormaEntrada.h"
#include "GadgetTeste.h"

#include "desktop/DesktopPlatform.h"
#include "desktop/UFuncoesVariaveis.h"
#include "config/IniFile.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

bool Xdotool(const QStringList& argumentos) {
    return QProcess::execute(QStringLiteral("xdotool"), argumentos) == 0;
}

QString LidoDoIni(const AmbienteGadget& amb, const char* chave) {
    return LerStringIni(amb.arquivoIni, SECAO_TESTE, QString::fromLatin1(chave));
}

void MostraHospedeiro(AmbienteGadget& amb) {
    amb.frm->setGeometry(QGuiApplication::primaryScreen()->geometry());
    amb.frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(amb.frm.get()));
}

}  // namespace

TEST(GadgetX11, DragWithTheRealPointerSavesThePosition) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    g.setFonteCursor({});  // the real pointer
    amb.config->setPosX("100");
    amb.config->setPosY("120");
    g.PosicionaGadGet();
    MostraHospedeiro(amb);
    ASSERT_EQ(g.rtgGadget->pos(), QPoint(100, 120));

    // A point of the summary view, in screen pixels.
    const QPoint inicio = amb.frm->mapToGlobal(g.rtgGadget->pos() + g.rtgResumo->pos() + QPoint(60, 60));
    ASSERT_TRUE(Xdotool({"mousemove", QString::number(inicio.x()), QString::number(inicio.y())}));
    QTest::qWait(200);
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.Capturar; }, 3000));
    for (int passo = 1; passo <= 5; ++passo) {
        ASSERT_TRUE(Xdotool({"mousemove", QString::number(inicio.x() + 10 * passo),
                             QString::number(inicio.y() + 6 * passo)}));
        QTest::qWait(50);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.rtgGadget->pos() == QPoint(150, 150); }, 3000));
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !g.Capturar && LidoDoIni(amb, "PosX") == "150"; }, 3000));
    EXPECT_EQ(LidoDoIni(amb, "PosY"), "150");
    EXPECT_FALSE(g.tmrMover->isActive());
    // The host window takes the pointer only where the gadget draws, now:
    // the summary view and the strip (the pointer is still over the view),
    // their pictures' rounded corners left out.
    const QRect resumo(150 + 364, 150, 198, 145), faixa(150 + 574, 150, 23, 110);
    const QRegion forma = amb.frm->mask();
    EXPECT_EQ(forma, RegiaoDesenhada(amb.frm.get()));
    EXPECT_TRUE(forma.contains(resumo.adjusted(8, 0, -8, 0)) && forma.contains(resumo.adjusted(0, 8, 0, -8)));
    EXPECT_FALSE(forma.contains(resumo.topLeft()) || forma.contains(resumo.bottomRight()));
    EXPECT_TRUE(faixa.contains((forma - resumo).boundingRect()));
    EXPECT_TRUE(forma.contains(faixa.center()));
}

TEST(GadgetX11, StaysOnTopWhenAsked) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    MostraHospedeiro(amb);
    amb.config->setSempreVisivel("1");
    g.TGadgetABC::IniciarGadget(&g);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return plataforma::TemEstadoJanela(amb.frm.get(), "_NET_WM_STATE_ABOVE"); }, 3000));
    amb.config->setSempreVisivel("0");
    g.TGadgetABC::IniciarGadget(&g);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !plataforma::TemEstadoJanela(amb.frm.get(), "_NET_WM_STATE_ABOVE"); }, 3000));
    DestroiIcone();
}
