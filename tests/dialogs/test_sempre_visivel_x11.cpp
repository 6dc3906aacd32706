// "Sempre Visível" saved in the dialog puts the gadget's window above the
// others at once, and unchecking it takes it back, on a real X display with
// a window manager.
#include "AmbienteDialogos.h"
#include "support/CompositorFalso.h"

#include "desktop/DesktopPlatform.h"
#include "config/TConfig.h"
#include "dialogs/UConfGadGet.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dialogosteste;

namespace {
void SalvaSempreVisivel(Ambiente& a, bool marcado) {
    QTimer::singleShot(0, [marcado] {
        if (!FrmConfiguracao || !FrmConfiguracao->isVisible()) return;
        FrmConfiguracao->ckbSempreVisivel->setChecked(marcado);
        QTest::mouseClick(FrmConfiguracao->btnSalvarConf, Qt::LeftButton);
        if (FrmConfiguracao->isVisible()) FrmConfiguracao->close();
    });
    a.gadget->RConfClick(a.gadget.get());
}
}  // namespace

TEST(SempreVisivelX11, SalvarAplicaNaHora) {
    Ambiente a;
    a.frm->setGeometry(0, 0, 800, 600);
    a.frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a.frm.get()));
    EXPECT_FALSE(plataforma::TemEstadoJanela(a.frm.get(), "_NET_WM_STATE_ABOVE"));

    SalvaSempreVisivel(a, true);
    EXPECT_EQ(a.Config().SempreVisivel(), "1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return plataforma::TemEstadoJanela(a.frm.get(), "_NET_WM_STATE_ABOVE"); }, 5000));

    SalvaSempreVisivel(a, false);
    EXPECT_EQ(a.Config().SempreVisivel(), "0");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !plataforma::TemEstadoJanela(a.frm.get(), "_NET_WM_STATE_ABOVE"); }, 5000));
    EXPECT_TRUE(a.erros.isEmpty()) << qPrintable(a.erros.join('|'));
}

// Without a compositing manager the dialog says, under the opacity choice,
// that the panel is drawn opaque; the note goes while a compositor runs.
TEST(SemCompositorX11, NotaSobOpacidadeSegueOCompositor) {
    Ambiente a;
    a.frm->setGeometry(0, 0, 800, 600);
    a.frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a.frm.get()));
    QLabel* nota = nullptr;
    QTimer::singleShot(0, [&] {
        if (!FrmConfiguracao) return;
        nota = FrmConfiguracao->findChild<QLabel*>(QStringLiteral("lblSemCompositor"));
        if (nota) {
            FrmConfiguracao->tbcConfig->setCurrentIndex(1);
            EXPECT_EQ(nota->text(), QStringLiteral("Sem compositor de janelas: o painel é exibido opaco."));
            EXPECT_EQ(nota->parentWidget(), FrmConfiguracao->tbiConfigG);
            EXPECT_TRUE(nota->isVisible());
            {
                CompositorFalso compositor;
                ASSERT_TRUE(compositor.Ativo());
                EXPECT_TRUE(QTest::qWaitFor([&] { return !nota->isVisible(); }, 5000)) << "the note stays";
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return nota->isVisible(); }, 5000)) << "no note again";
        }
        FrmConfiguracao->close();
    });
    a.gadget->RConfClick(a.gadget.get());
    EXPECT_NE(nota, nullptr);
}
