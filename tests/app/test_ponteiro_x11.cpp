// The running program under a real pointer: every move and click goes
// through the X server (xdotool, at screen coordinates), as a user's would,
// so the window's shape and Qt's hit-testing are part of what is tested.
#include "support/TestPaths.h"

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

QByteArray Executa(const QString& comando, const QStringList& argumentos) {
    QProcess p;
    p.start(comando, argumentos);
    p.waitForFinished(15000);
    return p.readAllStandardOutput();
}

void Pointer(const QStringList& argumentos) {
    Executa(QStringLiteral("xdotool"), argumentos);
    QTest::qWait(150);  // the program sees the events and paints
}
void Move(QPoint p) { Pointer({"mousemove", QString::number(p.x()), QString::number(p.y())}); }
void Click(QPoint p) {
    Move(p);
    Pointer({"click", "1"});
}

// A window of the test, under the gadget, that counts the presses it gets.
class Contador : public QWidget {
public:
    int pressoes = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++pressoes; }
};

// The visible top-level window named exactly `nome`, or 0.
qulonglong JanelaVisivel(const QString& nome) {
    const QList<QByteArray> ids = Executa(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name",
                                                                       "^" + nome + "$"})
                                      .split('\n');
    for (const QByteArray& id : ids)
        if (!id.trimmed().isEmpty()) return id.trimmed().toULongLong();
    return 0;
}

// Client windows from bottom to top, as the window manager stacks them.
QList<qulonglong> Pilha() {
    const QByteArray linha = Executa(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    QList<qulonglong> ids;
    for (const QByteArray& parte : linha.mid(linha.indexOf('#') + 1).split(','))
        if (!parte.trimmed().isEmpty()) ids << parte.trimmed().toULongLong(nullptr, 16);
    return ids;
}

QPoint PosicaoJanela(qulonglong id) {
    const QByteArray g = Executa(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", QString::number(id)});
    QPoint p;
    for (const QByteArray& linha : g.split('\n')) {
        if (linha.startsWith("X=")) p.setX(linha.mid(2).toInt());
        if (linha.startsWith("Y=")) p.setY(linha.mid(2).toInt());
    }
    return p;
}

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
            [&] { return JanelaVisivel("Form1") != 0 || programa.state() != QProcess::Running; }, 30000);
        QTest::qWait(1500);  // the launch, the first refresh and the paint
        return janela && programa.state() == QProcess::Running;
    }

    QString Ini(const char* chave) {
        QSettings s(ini, QSettings::IniFormat);
        return s.value(QStringLiteral("GadGetABCVendedores/") + chave).toString();
    }

    // How many pixels of `r` on screen are not the black of the bare screen.
    static int Desenhados(const QRect& r) {
        const QImage tela = QImage::fromData(Executa(QStringLiteral("import"), {"-window", "root", "png:-"}));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if ((tela.pixel(x, y) & 0xFFFFFFu) != 0) ++n;
        return n;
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
    Move(QPoint(5, 5));

    ASSERT_TRUE(Inicia()) << programa.readAllStandardError().toStdString();
    const qulonglong hospedeira = JanelaVisivel("Form1");

    // Nothing is drawn where the frame is transparent, and a click there
    // reaches the window below.
    EXPECT_EQ(Desenhados(FAIXA), 0) << "the strip shows before any hover";
    EXPECT_EQ(Desenhados(SO_DETALHE), 0) << "something is drawn around the summary view";
    Click(QPoint(450, 290));
    EXPECT_TRUE(QTest::qWaitFor([&] { return abaixo.pressoes == 1; }, 3000)) << "the click did not go through";

    // Hover shows the strip; it stays while the pointer rests on a button.
    Move(RESUMO);
    EXPECT_TRUE(QTest::qWaitFor([] { return Desenhados(FAIXA) > 100; }, 3000)) << "no strip on hover";
    Move(SOBRE);
    QTest::qWait(2500);
    EXPECT_GT(Desenhados(FAIXA), 100) << "the strip faded while the pointer rested on it";

    // Expand and collapse switch the views; the detail view then takes the
    // clicks there instead of the window below.
    Click(EXPANDIR);
    EXPECT_TRUE(QTest::qWaitFor([] { return Desenhados(SO_DETALHE) > 500; }, 3000)) << "expand did nothing";
    Click(QPoint(450, 290));
    QTest::qWait(300);
    EXPECT_EQ(abaixo.pressoes, 1) << "a click on the detail view went through it";
    Click(EXPANDIR);  // the collapse button takes the same place
    EXPECT_TRUE(QTest::qWaitFor([] { return Desenhados(SO_DETALHE) == 0; }, 3000)) << "collapse did nothing";

    // About: above the always-on-top gadget, closed by its OK button.
    Click(SOBRE);
    qulonglong sobre = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (sobre = JanelaVisivel("About")) != 0; }, 5000)) << "no about box";
    if (sobre) {
        const QList<qulonglong> pilha = Pilha();
        EXPECT_GT(pilha.indexOf(sobre), pilha.indexOf(hospedeira)) << "the about box is under the gadget";
        Click(PosicaoJanela(sobre) + QPoint(190, 184));
        EXPECT_TRUE(QTest::qWaitFor([] { return JanelaVisivel("About") == 0; }, 3000)) << "OK did not close it";
    }

    // Configure: above the gadget; Cancelar closes, Salvar saves and closes.
    for (const QPoint botao : {QPoint(165, 340), QPoint(77, 340)}) {
        Move(RESUMO);
        Click(CONFIGURAR);
        qulonglong conf = 0;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (conf = JanelaVisivel(QStringLiteral("Configurações"))) != 0; },
                                    10000))
            << "no configuration dialog";
        if (!conf) break;
        const QList<qulonglong> pilha = Pilha();
        EXPECT_GT(pilha.indexOf(conf), pilha.indexOf(hospedeira)) << "the dialog is under the gadget";
        Click(PosicaoJanela(conf) + botao);
        EXPECT_TRUE(QTest::qWaitFor([] { return JanelaVisivel(QStringLiteral("Configurações")) == 0; }, 5000))
            << "the dialog's button did not close it";
    }
    EXPECT_EQ(Ini("SempreVisivel"), "1");

    // Move: the move button drags the gadget; the place is saved on release.
    Move(RESUMO);
    Move(MOVER);
    Pointer({"mousedown", "1"});
    for (int passo = 1; passo <= 5; ++passo) Move(MOVER + QPoint(10 * passo, 8 * passo));
    Pointer({"mouseup", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ini("PosX") == "350" && Ini("PosY") == "240"; }, 3000))
        << "PosX=" << Ini("PosX").toStdString() << " PosY=" << Ini("PosY").toStdString();

    // Close: the program ends, with IniWindows "0" and no autostart entry.
    const QPoint desvio(50, 40);
    Move(RESUMO + desvio);
    Click(FECHAR + desvio);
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
