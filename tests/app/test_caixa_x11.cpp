// The program's message boxes over a panel kept above the other windows
// ("Sempre Visível"), on a real X display with openbox: the stacking order the
// window manager publishes (_NET_CLIENT_LIST_STACKING, bottom to top) has the
// box above the host window when it opens, and still after the host window
// is raised again.
#include "AmbienteApp.h"
#include "app/TInicializacao.h"
#include "app/TfrmABCVend.h"
#include "config/ConfigPath.h"
#include "desktop/CaixaMensagem.h"
#include "desktop/DesktopPlatform.h"
#include "desktop/Guard.h"
#include "desktop/UFuncoesVariaveis.h"
#include "support/X11Teste.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The test's own display.
const xteste::Display x11;

// True once the window manager stacks `caixa` above `painel`.
bool CaixaAcima(QWidget* caixa, QWidget* painel) {
    return QTest::qWaitFor(
        [&] {
            const QList<qulonglong> pilha = x11.Pilha();
            const qsizetype c = pilha.indexOf(qulonglong(caixa->winId()));
            const qsizetype p = pilha.indexOf(qulonglong(painel->winId()));
            return c >= 0 && p >= 0 && c > p;
        },
        5000);
}

QMessageBox* CaixaVisivel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* caixa = qobject_cast<QMessageBox*>(w); caixa && caixa->isVisible()) return caixa;
    return nullptr;
}

// How the box is opened: through the guard (an event handler's error, a
// failed refresh), or waited for (the start-up's messages).
struct CasoCaixa {
    const char* nome;
    std::function<void()> abre;
};

void PrintTo(const CasoCaixa& c, std::ostream* os) { *os << c.nome; }

class CaixaSobrePainel : public ::testing::TestWithParam<CasoCaixa> {
protected:
    std::unique_ptr<TfrmABCVend> form;
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
        if (x11.Executa("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).isEmpty()) GTEST_SKIP() << "needs xprop";
        ambiente::Isolar("x11-caixa");
        DefinirCaminhoArqIni(ambiente::Pasta("x11-caixa") + "/ausente.ini");
        SetGuardReporter({});  // the real box
        // The start-up's own message (no settings file) is not the subject here.
        DefinirCapturaMensagens([](TTipoMensagem, const QString&) {});
        form = std::make_unique<TfrmABCVend>();
        DefinirCapturaMensagens({});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), 5000));
        DefineSempreVisivel(form.get(), true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return plataforma::TemEstadoJanela(form.get(), "_NET_WM_STATE_ABOVE"); }, 5000));
    }
    void TearDown() override {
        while (QMessageBox* caixa = CaixaVisivel()) caixa->close();
        form.reset();
        DefinirCaminhoArqIni({});
    }
};

TEST_P(CaixaSobrePainel, AbreAcimaEFicaAcima) {
    bool verificou = false;
    QTimer::singleShot(0, [&] {
        QMessageBox* caixa = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (caixa = CaixaVisivel()) != nullptr; }, 5000));
        if (!caixa) return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(caixa, 5000));
        EXPECT_TRUE(CaixaAcima(caixa, form.get())) << "the box opened under the panel";
        // The panel raised again (a click on it, another program): the box
        // stays above it.
        x11.Executa("xdotool", {"windowraise", QString::number(form->winId())});
        QTest::qWait(300);
        EXPECT_TRUE(CaixaAcima(caixa, form.get())) << "the raised panel covers the box";
        verificou = true;
        caixa->close();
    });
    GetParam().abre();
    EXPECT_TRUE(QTest::qWaitFor([&] { return verificou; }, 15000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !CaixaVisivel(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(
    X11, CaixaSobrePainel,
    ::testing::Values(CasoCaixa{"guarda", [] { RunGuarded([] { throw std::runtime_error("Falha de teste."); }); }},
                      CasoCaixa{"inicio", [] { MostraCaixaMensagem(QMessageBox::Warning, "Aviso", "Falha de teste."); }}),
    [](const ::testing::TestParamInfo<CasoCaixa>& info) { return std::string(info.param.nome); });

}  // namespace
