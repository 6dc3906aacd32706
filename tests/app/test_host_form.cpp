// The host form: geometry, style sets, where it takes input, and the
// first-activation launch.
#include "AmbienteApp.h"
#include "app/TInicializacao.h"
#include "app/TfrmABCVend.h"
#include "desktop/UFuncoesVariaveis.h"
#include "config/ConfigPath.h"
#include "gadgets/TStyleBook.h"
#include "support/TestPaths.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A host form whose start-up stopped at the missing INI file: no connection,
// so these tests need no database.
class HostFormTest : public ::testing::Test {
protected:
    std::unique_ptr<TfrmABCVend> form;
    void SetUp() override {
        ambiente::Isolar("host");
        DefinirCaminhoArqIni(ambiente::Pasta("host") + "/ausente.ini");
        // The capture hook swallows the start-up's warning about the absent file, so building the
        // form opens no message box that waits for a user.
        DefinirCapturaMensagens([](TTipoMensagem, const QString&) {});
        form = std::make_unique<TfrmABCVend>();
    }
    void TearDown() override {
        // The form is destroyed first, while the capture hook and INI path from SetUp are still
        // set; the hooks are then cleared in reverse order.
        form.reset();
        DefinirCapturaMensagens({});
        DefinirCaminhoArqIni({});
    }
};

TEST_F(HostFormTest, CoversThePrimaryScreenFromTheOrigin) {
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    // Only the screen's size counts, not its position: a 1366 x 768 primary screen gives QRect(0,
    // 0, 1366, 768).
    EXPECT_EQ(form->geometry(), QRect(QPoint(0, 0), tela.size()));
    EXPECT_EQ(form->objectName(), "frmABCVend");
    EXPECT_EQ(form->windowTitle(), "Form1");
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form->testAttribute(Qt::WA_TranslucentBackground));
    // After construction the globals frmABCVend, Inic and JanelaPrincipal() all point at this
    // instance and its start-up object.
    EXPECT_EQ(frmABCVend, form.get());
    EXPECT_EQ(Inic, form->getInicializacao());
    EXPECT_EQ(JanelaPrincipal(), form.get());
}

TEST_F(HostFormTest, OwnsTheTwoStyleSetsByName) {
    auto* s1 = form->findChild<TStyleBook*>("StyleBook1");
    auto* s2 = form->findChild<TStyleBook*>("StyleBook2");
    ASSERT_NE(s1, nullptr);
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s1, form->StyleBook1);
    EXPECT_EQ(s2, form->StyleBook2);
    // The label colour each set gives, as the gadget applies them.
    struct Caso {
        TStyleBook* estilo;
        QColor cor;
    };
    for (const Caso& c : {Caso{s1, QColor(0xA9, 0xA9, 0xA9)}, Caso{s2, QColor(Qt::black)}}) {
        // A fresh window per case keeps one set's sheet away from the next label; ensurePolished
        // applies the sheet to the palette without showing anything.
        QWidget janela;
        janela.setStyleSheet(c.estilo->FolhaEstilo());
        QLabel rotulo("label", &janela);
        rotulo.ensurePolished();
        EXPECT_EQ(rotulo.palette().color(QPalette::WindowText), c.cor) << c.estilo->objectName().toStdString();
    }
}

TEST_F(HostFormTest, TakesInputOnlyWhereAChildIsDrawn) {
    auto semEntrada = [&] {
        // An empty QRegion mask means no mask, so input everywhere; the check wants a mask that
        // exists yet lies wholly outside the form's rectangle.
        return !form->mask().isEmpty() && !form->mask().intersects(form->rect());
    };
    EXPECT_TRUE(semEntrada());
    form->show();
    EXPECT_TRUE(semEntrada());

    auto* gadget = new QWidget(form.get());
    gadget->setGeometry(100, 50, 300, 200);
    gadget->show();
    // The mask follows the child: a 300 x 200 child at (100, 50) gives exactly that rectangle, and
    // moving, resizing, hiding or deleting it recomputes the region.
    EXPECT_EQ(form->mask(), QRegion(100, 50, 300, 200));

    gadget->move(400, 300);
    gadget->resize(250, 120);
    EXPECT_EQ(form->mask(), QRegion(400, 300, 250, 120));

    gadget->hide();
    EXPECT_TRUE(semEntrada());
    gadget->show();
    EXPECT_EQ(form->mask(), QRegion(400, 300, 250, 120));

    delete gadget;
    EXPECT_TRUE(semEntrada());
}

TEST_F(HostFormTest, ActivationLaunchesOnlyOnceAfterACompleteStart) {
    TInicializacao* inic = form->getInicializacao();
    // Start-up did not complete: activation does nothing.
    form->FormActivate(form.get());
    EXPECT_FALSE(inic->IniciandoGadget());

    // As after a complete start: the first activation takes the flag back.
    inic->setIniciandoGadget(true);
    form->show();
    // show() delivers the activation through the event loop; the wait polls up to 5 s for it to
    // clear the flag, and the later direct call must leave it cleared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !inic->IniciandoGadget(); }, 5000));
    form->FormActivate(form.get());
    EXPECT_FALSE(inic->IniciandoGadget());
}

}  // namespace
