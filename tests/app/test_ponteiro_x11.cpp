// The running program under a real pointer: every move and click goes
// through the X server (xdotool, at screen coordinates), as a user's would,
// so the window's shape and Qt's hit-testing are part of what is tested.
#include "support/TestPaths.h"
#include "support/X11Teste.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QSettings>
#include <QtTest/QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The test's own display.
const xteste::Display x11;

// A window of the test, under the gadget, that counts the presses it gets.
class Contador : public QWidget {
public:
    int pressoes = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++pressoes; }
};

class Ponteiro : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
        pasta = testpaths::freshDir(QStringLiteral("ponteiro"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta + QStringLiteral("/cfg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), testpaths::freshDir(QStringLiteral("ponteiro-run")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        banco = pasta + QStringLiteral("/loja.fdb");
        ini = pasta + QStringLiteral("/ConfigGadGet.Ini");
        QProcess gerador;
        gerador.start(testpaths::binary(QStringLiteral("retail-devdb")), {banco, "--orders", "300", "--ini", ini});
        ASSERT_TRUE(gerador.waitForFinished(120000));
        ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Always on top, at a known place: the frame at (300, 200).
        f.write("\n[GadGetABCVendedores]\nSempreVisivel=1\nPosX=300\nPosY=200\nAtualizaDados=0\n");
    }
    void TearDown() override {
        if (programa.state() != QProcess::NotRunning) {
            programa.kill();
            programa.waitForFinished(5000);
        }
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

    QString pasta, banco, ini;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess programa;
};

// The frame at (300, 200): the summary view at (664, 200) 198 x 145, the
// detail view from (300, 200), the strip at x 863 (the gadget moves it 11
// to the left of where the frame puts it) with its buttons 23 high from y
// 200, 221, 242, 263 and 284; each is clicked at its middle (its picture's
// rounded edge is the window's shape).
const QPoint RESUMO(760, 270);
const QRect FAIXA(863, 200, 23, 107);
const QPoint FECHAR(874, 211), EXPANDIR(874, 232), CONFIGURAR(874, 253), SOBRE(874, 274), MOVER(874, 295);
// Inside the frame, where only the detail view draws.
const QRect SO_DETALHE(320, 370, 200, 30);

TEST_F(Ponteiro, CadaBotaoDoGadgetAtendeAoPonteiro) {
    // A window of the user's under the frame's transparent part.
    Contador abaixo;
    abaixo.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    abaixo.setGeometry(350, 240, 200, 100);
    abaixo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&abaixo));
    x11.Move(QPoint(5, 5));

    ASSERT_TRUE(Inicia()) << programa.readAllStandardError().toStdString();
    const qulonglong hospedeira = x11.JanelaVisivel("Form1");

    // Nothing is drawn where the frame is transparent, and a click there
    // reaches the window below.
    EXPECT_EQ(x11.Desenhados(FAIXA), 0) << "the strip shows before any hover";
    EXPECT_EQ(x11.Desenhados(SO_DETALHE), 0) << "something is drawn around the summary view";
    x11.Clica(QPoint(450, 290));
    EXPECT_TRUE(QTest::qWaitFor([&] { return abaixo.pressoes == 1; }, 3000)) << "the click did not go through";

    // Hover shows the strip; it stays while the pointer rests on a button.
    x11.Move(RESUMO);
    EXPECT_TRUE(QTest::qWaitFor([] { return x11.Desenhados(FAIXA) > 100; }, 3000)) << "no strip on hover";
    x11.Move(SOBRE);
    QTest::qWait(2500);
    EXPECT_GT(x11.Desenhados(FAIXA), 100) << "the strip faded while the pointer rested on it";

    // Expand and collapse switch the views; the detail view then takes the
    // clicks there instead of the window below.
    x11.Clica(EXPANDIR);
    EXPECT_TRUE(QTest::qWaitFor([] { return x11.Desenhados(SO_DETALHE) > 500; }, 3000)) << "expand did nothing";
    x11.Clica(QPoint(450, 290));
    QTest::qWait(300);
    EXPECT_EQ(abaixo.pressoes, 1) << "a click on the detail view went through it";
    x11.Clica(EXPANDIR);  // the collapse button takes the same place
    EXPECT_TRUE(QTest::qWaitFor([] { return x11.Desenhados(SO_DETALHE) == 0; }, 3000)) << "collapse did nothing";

    // About: above the always-on-top gadget, closed by its OK button.
    x11.Clica(SOBRE);
    qulonglong sobre = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (sobre = x11.JanelaVisivel("About")) != 0; }, 5000)) << "no about box";
    if (sobre) {
        const QList<qulonglong> pilha = x11.Pilha();
        EXPECT_GT(pilha.indexOf(sobre), pilha.indexOf(hospedeira)) << "the about box is under the gadget";
        x11.Clica(x11.PosicaoJanela(sobre) + QPoint(190, 184));  // OK's middle, from the box's corner
        EXPECT_TRUE(QTest::qWaitFor([] { return x11.JanelaVisivel("About") == 0; }, 3000)) << "OK did not close it";
    }

    // Configure: above the gadget; Cancelar closes, Salvar saves and closes.
    for (const QPoint botao : {QPoint(165, 340), QPoint(77, 340)}) {
        x11.Move(RESUMO);
        x11.Clica(CONFIGURAR);
        qulonglong conf = 0;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (conf = x11.JanelaVisivel(QStringLiteral("Configurações"))) != 0; },
                                    10000))
            << "no configuration dialog";
        if (!conf) break;
        const QList<qulonglong> pilha = x11.Pilha();
        EXPECT_GT(pilha.indexOf(conf), pilha.indexOf(hospedeira)) << "the dialog is under the gadget";
        x11.Clica(x11.PosicaoJanela(conf) + botao);
        EXPECT_TRUE(QTest::qWaitFor([] { return x11.JanelaVisivel(QStringLiteral("Configurações")) == 0; }, 5000))
            << "the dialog's button did not close it";
    }
    EXPECT_EQ(Ini("SempreVisivel"), "1");

    // Move: the move button drags the gadget; the place is saved on release.
    x11.Move(RESUMO);
    x11.Arrasta(MOVER, MOVER + QPoint(50, 40));  // 5 steps of (10, 8)
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ini("PosX") == "350" && Ini("PosY") == "240"; }, 3000))
        << "PosX=" << Ini("PosX").toStdString() << " PosY=" << Ini("PosY").toStdString();

    // Close: the program ends, with IniWindows "0" and no autostart entry.
    const QPoint desvio(50, 40);
    x11.Move(RESUMO + desvio);
    x11.Clica(FECHAR + desvio);
    EXPECT_TRUE(QTest::qWaitFor([&] { return programa.state() == QProcess::NotRunning; }, 10000))
        << "the close button did not end the program";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0);
    EXPECT_EQ(Ini("IniWindows"), "0");
    EXPECT_TRUE(QDir(pasta + QStringLiteral("/cfg/autostart")).entryList(QDir::Files).isEmpty());
}

// The modes that show no window run with no display at all, whatever
// platform the environment asks for.
TEST_F(Ponteiro, ModosSemJanelaNaoPrecisamDeTela) {
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QString imagem = pasta + QStringLiteral("/vistas.png");
    const QList<QStringList> casos = {{"--help"},
                                      {"--version"},
                                      {"--config", ini, "--report"},
                                      {"--config", ini, "--report", "--json"},
                                      {"--config", ini, "--snapshot", imagem}};
    for (const QStringList& argumentos : casos) {
        SCOPED_TRACE(argumentos.join(' ').toStdString());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(testpaths::binary(QStringLiteral("rankvendedores")), argumentos);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        if (!argumentos.contains("--snapshot")) {
            EXPECT_FALSE(p.readAllStandardOutput().trimmed().isEmpty());
        }
    }
    EXPECT_FALSE(QImage(imagem).isNull());
}

}  // namespace
