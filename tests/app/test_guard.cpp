// The guard around event handlers: errors are reported with their own text,
// the handler is abandoned, and only one report is on screen at a time; the
// box does not stop the event loop.
#include "desktop/Guard.h"

#include <stdexcept>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest/QTest>
#include <vector>
#include <gtest/gtest.h>

namespace {

class GuardTest : public ::testing::Test {
protected:
    QStringList relatos;
    void SetUp() override {
        SetGuardReporter([this](const QString& t) { relatos << t; });
    }
    void TearDown() override { SetGuardReporter({}); }
};

TEST_F(GuardTest, ReportsTheErrorTextAndAbandonsTheHandler) {
    bool depois = false;
    RunGuarded([&] {
        throw std::runtime_error("Período inválido: \"x\"");
        depois = true;
    });
    RunGuarded([] { throw 42; });
    EXPECT_FALSE(depois);
    ASSERT_EQ(relatos.size(), 2);
    EXPECT_EQ(relatos[0], QString::fromUtf8("Período inválido: \"x\""));
    EXPECT_FALSE(relatos[1].isEmpty());
}

TEST_F(GuardTest, ReportsNothingWhenTheHandlerSucceeds) {
    int chamadas = 0;
    RunGuarded([&] { ++chamadas; });
    RunGuarded({});
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(relatos.isEmpty());
}

TEST_F(GuardTest, ErrorsWhileAReportIsOpenAreDroppedAndLaterOnesShown) {
    SetGuardReporter([this](const QString& t) {
        relatos << t;
        // A timer tick failing while the box is still open.
        RunGuarded([] { throw std::runtime_error("segundo"); });
    });
    RunGuarded([] { throw std::runtime_error("primeiro"); });
    RunGuarded([] { throw std::runtime_error("terceiro"); });
    EXPECT_EQ(relatos, (QStringList{"primeiro", "terceiro"}));
}

TEST_F(GuardTest, AFailingReporterDoesNotEscapeNorBlockLaterReports) {
    SetGuardReporter([this](const QString& t) {
        relatos << t;
        if (t == "a") throw std::runtime_error("reporter");
    });
    EXPECT_NO_THROW(RunGuarded([] { throw std::runtime_error("a"); }));
    RunGuarded([] { throw std::runtime_error("b"); });
    EXPECT_EQ(relatos, (QStringList{"a", "b"}));
}

std::vector<QMessageBox*> CaixasVisiveis() {
    std::vector<QMessageBox*> caixas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) caixas.push_back(box);
    return caixas;
}

// The box is a plain one with the error's text and an empty title; it does
// not wait inside the handler that raised (RunGuarded returns with the box
// open, and a timer ticks meanwhile); a second error while it is open opens
// no other box; once it is closed, the next error shows again.
TEST(GuardMessageBox, ShowsOnePlainBoxThatLeavesTheEventLoopRunning) {
    SetGuardReporter({});
    RunGuarded([] { throw std::runtime_error("Falha na linha 1\nlinha 2"); });
    // Back here with the box on screen: nothing waited for the user.
    ASSERT_TRUE(CaixaDoGuardaAberta());
    std::vector<QMessageBox*> caixas = CaixasVisiveis();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0]->text(), "Falha na linha 1\nlinha 2");
    EXPECT_TRUE(caixas[0]->windowTitle().isEmpty());
    EXPECT_EQ(caixas[0]->icon(), QMessageBox::NoIcon);
    EXPECT_TRUE(caixas[0]->isModal());

    // Timers go on while it is open, and their errors open no other box.
    int tiques = 0;
    QTimer tique;
    tique.setInterval(0);
    QObject::connect(&tique, &QTimer::timeout, [&] {
        ++tiques;
        RunGuarded([] { throw std::runtime_error("outro"); });
    });
    tique.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tiques >= 3; }, 60000));
    tique.stop();
    caixas = CaixasVisiveis();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0]->text(), "Falha na linha 1\nlinha 2");

    // Closed by the user: the next error is shown.
    QPointer<QMessageBox> fechada = caixas[0];
    fechada->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(CaixaDoGuardaAberta());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fechada.isNull(); }, 60000));  // deleted on close
    RunGuarded([] { throw std::runtime_error("terceiro"); });
    caixas = CaixasVisiveis();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0]->text(), "terceiro");
    caixas[0]->close();
    EXPECT_FALSE(CaixaDoGuardaAberta());
}

}  // namespace
