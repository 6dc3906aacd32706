// The guard around event handlers: errors are reported with their own text,
// the handler is abandoned, and only one report is on screen at a time.
#include "desktop/Guard.h"

#include <stdexcept>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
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

TEST(GuardMessageBox, ShowsOnePlainBoxWithTheTextAndAnEmptyTitle) {
    SetGuardReporter({});
    QString texto, titulo;
    int caixas = 0;
    QMessageBox::Icon icone = QMessageBox::Warning;
    QTimer::singleShot(0, [&] {
        // Still inside the first box: a second error must not open another.
        RunGuarded([] { throw std::runtime_error("outro"); });
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                ++caixas;
                texto = box->text();
                titulo = box->windowTitle();
                icone = box->icon();
            }
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    RunGuarded([] { throw std::runtime_error("Falha na linha 1\nlinha 2"); });
    EXPECT_EQ(caixas, 1);
    EXPECT_EQ(texto, "Falha na linha 1\nlinha 2");
    EXPECT_TRUE(titulo.isEmpty());
    EXPECT_EQ(icone, QMessageBox::NoIcon);
}

}  // namespace
