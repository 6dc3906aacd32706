// Where the running program shows its panel, seen through the X server: a
// drag to the left edge of the screen survives a restart exactly, expanding
// there shows the whole detail view, a drag mostly past the right edge ends
// with the strip on the screen, and the panel stays when the user switches
// workspace. The pointer is moved with xdotool at screen coordinates, and
// what the user sees is read from the screen's pixels.
#include "support/TestPaths.h"
#include "support/X11Teste.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest/QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The test's own display.
const xteste::Display x11;

QSize TamanhoTela() {
    const QList<QByteArray> partes =
        x11.Executa(QStringLiteral("xdotool"), {"getdisplaygeometry"}).trimmed().split(' ');
    return partes.size() == 2 ? QSize(partes[0].toInt(), partes[1].toInt()) : QSize();
}

// The frame of the panel is at (PosX, PosY): the summary view 198 x 145 at
// (364, 0) in it, the detail view 569 x 212 at (0, 0), the strip at x 563
// with its buttons at y 0, 21, 42, 63, 84 (23 x 23).
struct Painel {
    QPoint quadro;
    QRect Resumo() const { return QRect(quadro + QPoint(364, 0), QSize(198, 145)); }
    QPoint NoResumo() const { return quadro + QPoint(460, 70); }
    QPoint Botao(int i) const { return quadro + QPoint(574, 11 + 21 * i); }
    QPoint Fechar() const { return Botao(0); }
    QPoint Expandir() const { return Botao(1); }  // the collapse button takes its place
    QPoint Mover() const { return Botao(4); }
    QRect Faixa() const { return QRect(quadro + QPoint(563, 0), QSize(23, 107)); }
};

class Posicao : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
        pasta = testpaths::freshDir(QStringLiteral("posicao"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta + QStringLiteral("/cfg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), testpaths::freshDir(QStringLiteral("posicao-run")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const QString banco = pasta + QStringLiteral("/loja.fdb");
        ini = pasta + QStringLiteral("/ConfigGadGet.Ini");
        QProcess gerador;
        gerador.start(testpaths::binary(QStringLiteral("retail-devdb")), {banco, "--orders", "300", "--ini", ini});
        ASSERT_TRUE(gerador.waitForFinished(120000));
        ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n[GadGetABCVendedores]\nSempreVisivel=1\nPosX=300\nPosY=200\nAtualizaDados=0\n");
        tela = TamanhoTela();
        ASSERT_TRUE(tela.isValid());
        x11.Move(QPoint(5, tela.height() - 5));
    }
    void TearDown() override {
        if (programa.state() != QProcess::NotRunning) {
            programa.kill();
            programa.waitForFinished(5000);
        }
        x11.Executa(QStringLiteral("xdotool"), {"set_desktop", "0"});
    }

    bool Inicia() {
        programa.setProcessEnvironment(env);
        programa.start(testpaths::binary(QStringLiteral("rankvendedores")), {"--config", ini});
        if (!programa.waitForStarted(10000)) return false;
        const bool janela = QTest::qWaitFor(
            [&] { return x11.JanelaVisivel("Form1") != 0 || programa.state() != QProcess::Running; }, 30000);
        QTest::qWait(1500);  // the launch, the first refresh and the paint
        return janela && programa.state() == QProcess::Running;
    }

    QString Ini(const char* chave) {
        QSettings s(ini, QSettings::IniFormat);
        return s.value(QStringLiteral("GadGetABCVendedores/") + chave).toString();
    }

    QString pasta, ini;
    QSize tela;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess programa;
};

TEST_F(Posicao, ArrastadoAteABordaVoltaAoMesmoLugarEExpandeNaTela) {
    ASSERT_TRUE(Inicia()) << programa.readAllStandardError().toStdString();
    Painel painel{QPoint(300, 200)};
    ASSERT_GT(x11.Desenhados(painel.Resumo().adjusted(10, 10, -10, -10)), 10000) << "no summary view at the start";

    // Dragged by its move button until the frame's left part, which shows
    // nothing, is 340 pixels past the left edge; the summary view is on the screen.
    x11.Move(painel.NoResumo());
    x11.Arrasta(painel.Mover(), painel.Mover() - QPoint(640, 0), 8);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ini("PosX") == "-340" && Ini("PosY") == "200"; }, 3000))
        << "PosX=" << Ini("PosX").toStdString() << " PosY=" << Ini("PosY").toStdString();
    painel.quadro = QPoint(-340, 200);

    // Closed and started again: the summary view is where it was left.
    x11.Move(painel.NoResumo());
    x11.Clica(painel.Fechar());
    ASSERT_TRUE(QTest::qWaitFor([&] { return programa.state() == QProcess::NotRunning; }, 10000))
        << "the close button did not end the program";
    ASSERT_TRUE(Inicia()) << programa.readAllStandardError().toStdString();
    const QRect resumo = painel.Resumo().adjusted(10, 10, -10, -10);
    EXPECT_GT(x11.Desenhados(resumo), 10000) << "the summary view is not where it was left";
    EXPECT_EQ(x11.Desenhados(resumo.translated(340, 0)), 0) << "the summary view came back moved to the right";
    EXPECT_EQ(Ini("PosX"), "-340");

    // Expanded there: the frame moves so the whole detail view and the
    // strip show; collapsed: back to the place the user left.
    const QRect fimDoDetalhe(330, 380, 200, 25);  // inside the detail view only once it is on the screen
    x11.Move(painel.NoResumo());
    x11.Clica(painel.Expandir());
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11.Desenhados(fimDoDetalhe) > 2500; }, 3000))
        << "the detail view runs off the screen";
    EXPECT_GT(x11.Desenhados(QRect(2, 300, 20, 100)), 1000) << "the detail view's left edge is off the screen";
    const Painel expandido{QPoint(0, 200)};
    x11.Move(expandido.NoResumo());
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11.Desenhados(expandido.Faixa()) > 100; }, 3000)) << "no strip";
    x11.Clica(expandido.Expandir());
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11.Desenhados(fimDoDetalhe) == 0; }, 3000)) << "collapse did nothing";
    EXPECT_GT(x11.Desenhados(resumo), 10000) << "the summary view did not go back to its place";
    EXPECT_EQ(Ini("PosX"), "-340");

    // Dragged by the summary view mostly past the right edge: on release the
    // panel comes back so that the summary view and the strip are on the screen.
    x11.Move(painel.NoResumo());
    x11.Arrasta(painel.Resumo().topLeft() + QPoint(6, 70), QPoint(tela.width() - 6, painel.NoResumo().y()), 8);
    const int xFinal = tela.width() - 586;  // the strip's right edge on the screen's
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ini("PosX") == QString::number(xFinal); }, 3000))
        << "PosX=" << Ini("PosX").toStdString();
    const Painel direita{QPoint(xFinal, 200)};
    x11.Move(direita.NoResumo());
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11.Desenhados(direita.Faixa()) > 100; }, 3000))
        << "the strip is not on the screen";
    EXPECT_GT(x11.Desenhados(direita.Resumo().adjusted(10, 10, -10, -10)), 10000);
}

TEST_F(Posicao, PainelFicaEmTodasAsAreasDeTrabalho) {
    ASSERT_TRUE(Inicia()) << programa.readAllStandardError().toStdString();
    const qulonglong hospedeira = x11.JanelaVisivel("Form1");
    ASSERT_NE(hospedeira, 0u);
    const QByteArray desktop =
        x11.Executa(QStringLiteral("xprop"), {"-id", QString::number(hospedeira), "_NET_WM_DESKTOP"});
    EXPECT_TRUE(desktop.contains("= 4294967295")) << desktop.toStdString();

    // An ordinary window of the user's, on the first workspace.
    QWidget outra;
    outra.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    outra.setGeometry(40, 600, 200, 100);
    outra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outra));
    const QRect areaOutra(50, 610, 180, 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11.Desenhados(areaOutra) > 10000; }, 3000));

    const Painel painel{QPoint(300, 200)};
    const QRect resumo = painel.Resumo().adjusted(10, 10, -10, -10);
    x11.Executa(QStringLiteral("xdotool"), {"set_desktop", "1"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return x11.Executa(QStringLiteral("xdotool"), {"get_desktop"}).trimmed() == "1"; }, 3000))
        << "the window manager did not switch workspace";
    // The other window went with its workspace; the panel stayed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11.Desenhados(areaOutra) == 0; }, 3000));
    EXPECT_GT(x11.Desenhados(resumo), 10000) << "the panel vanished with the workspace";
    // And it still answers the pointer there.
    x11.Move(painel.NoResumo());
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11.Desenhados(painel.Faixa()) > 100; }, 3000)) << "no strip on hover";
}

}  // namespace
