// Window-manager states of the host window on a real X display with openbox:
// read back with xprop, as the window manager applies them.
#include "AmbienteApp.h"
#include "desktop/DesktopPlatform.h"
#include "app/TInicializacao.h"
#include "app/TfrmABCVend.h"
#include "desktop/UFuncoesVariaveis.h"
#include "config/ConfigPath.h"
#include "support/TestPaths.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

QString EstadoXprop(QWidget* janela) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(janela->winId()), "_NET_WM_STATE"});
    xprop.waitForFinished(5000);
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

bool EsperarEstado(QWidget* janela, const QString& estado, bool presente) {
    return QTest::qWaitFor(
        [&] {
            const QStringList estados = EstadoXprop(janela).section('=', 1).split(',', Qt::SkipEmptyParts);
            bool tem = false;
            for (const QString& e : estados) tem = tem || e.trimmed() == estado;
            return tem == presente;
        },
        5000);
}

class JanelaX11Test : public ::testing::Test {
protected:
    std::unique_ptr<TfrmABCVend> form;
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
        ambiente::Isolar("x11");
        DefinirCaminhoArqIni(ambiente::Pasta("x11") + "/ausente.ini");
        DefinirCapturaMensagens([](TTipoMensagem, const QString&) {});
        form = std::make_unique<TfrmABCVend>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), 5000));
    }
    void TearDown() override {
        form.reset();
        DefinirCapturaMensagens({});
        DefinirCaminhoArqIni({});
    }
};

TEST_F(JanelaX11Test, HostWindowCoversThePrimaryScreen) {
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->geometry() == QRect(QPoint(0, 0), tela.size()); }, 3000))
        << form->geometry().x() << "," << form->geometry().y();
    EXPECT_EQ(form->frameGeometry(), form->geometry());  // no frame
}

TEST_F(JanelaX11Test, SkipTaskbarAndPagerAreSetAndSurviveRecreation) {
    EscondeBarraTarefa();
    EXPECT_TRUE(EsperarEstado(form.get(), "_NET_WM_STATE_SKIP_TASKBAR", true)) << EstadoXprop(form.get()).toStdString();
    EXPECT_TRUE(EsperarEstado(form.get(), "_NET_WM_STATE_SKIP_PAGER", true));

    // Changing window flags hides and may recreate the native window.
    form->setWindowFlags(form->windowFlags() | Qt::WindowDoesNotAcceptFocus);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), 5000));
    EXPECT_TRUE(EsperarEstado(form.get(), "_NET_WM_STATE_SKIP_TASKBAR", true)) << EstadoXprop(form.get()).toStdString();
    EXPECT_TRUE(EsperarEstado(form.get(), "_NET_WM_STATE_SKIP_PAGER", true));
}

TEST_F(JanelaX11Test, StayOnTopIsSetAndClearedOnTheSameWindow) {
    auto* gadget = new QWidget(form.get());
    gadget->setGeometry(10, 10, 100, 100);
    gadget->show();
    const WId antes = form->winId();
    DefineSempreVisivel(gadget, true);
    EXPECT_TRUE(EsperarEstado(form.get(), "_NET_WM_STATE_ABOVE", true)) << EstadoXprop(form.get()).toStdString();
    DefineSempreVisivel(gadget, false);
    EXPECT_TRUE(EsperarEstado(form.get(), "_NET_WM_STATE_ABOVE", false)) << EstadoXprop(form.get()).toStdString();
    EXPECT_EQ(form->winId(), antes);
    EXPECT_TRUE(form->isVisible());
}

// The X input shape is the drawn region too (a Wayland compositor running the
// X windows may read it rather than the bounding shape), kept as the drawn
// part moves and set again on a new native window.
TEST_F(JanelaX11Test, InputShapeFollowsTheDrawnRegionAndSurvivesRecreation) {
    auto entrada = [&] { return plataforma::RegiaoEntrada(form.get()); };
    auto* vista = new QWidget(form.get());
    vista->setGeometry(40, 30, 120, 80);
    vista->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return entrada() == QRegion(40, 30, 120, 80); }, 3000));
    vista->move(200, 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return entrada() == QRegion(200, 100, 120, 80); }, 3000));

    form->setWindowFlags(form->windowFlags() | Qt::WindowDoesNotAcceptFocus);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return entrada() == QRegion(200, 100, 120, 80); }, 3000));

    // Nothing drawn: no part of the window takes the pointer.
    vista->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return entrada().intersected(form->rect()).isEmpty(); }, 3000));
}

}  // namespace
