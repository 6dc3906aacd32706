// The program as a process on the X display: one instance at a time, the
// lock released however the holder ends, and the options.
#include "AmbienteApp.h"
#include "support/TestPaths.h"

#include <csignal>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

QString Executar(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Visible windows of process `pid` (by _NET_WM_PID).
QStringList Janelas(qint64 pid) {
    return Executar("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)})
        .split('\n', Qt::SkipEmptyParts);
}

// A small retail database made by the generator: the gadget the program
// launches reads its tables at the first refresh.
QString BancoRetail(const QString& pasta) {
    const QString banco = pasta + "/loja.fdb";
    QProcess p;
    p.start(testpaths::binary("retail-devdb"), {banco, "--orders", "50"});
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? banco : QString();
}

class ProcessoTest : public ::testing::Test {
protected:
    QString pasta, ini;
    ambiente::Programas programas{"proc", "xcb"};
    QProcessEnvironment& env = programas.env;

    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
        pasta = ambiente::Pasta("proc");
        ini = pasta + "/ConfigGadGet.Ini";
    }
    QProcess* Iniciar(const QStringList& args) { return programas.Iniciar(args); }
    // Starts an instance with a working configuration and waits for its window.
    QProcess* IniciarComJanela(QString* janela) {
        QProcess* p = Iniciar({"--config", ini});
        QStringList js;
        (void)QTest::qWaitFor([&] { return !(js = Janelas(p->processId())).isEmpty() || p->state() != QProcess::Running; },
                        20000);
        if (janela && !js.isEmpty()) *janela = js.first();
        return p;
    }
};

TEST_F(ProcessoTest, ASecondInstanceEndsAtOnceAndTheLockDiesWithTheFirst) {
    const QString banco = BancoRetail(pasta);
    ASSERT_FALSE(banco.isEmpty());
    ambiente::Gravar(ini, ambiente::IniLocal(banco));

    QString janela;
    QProcess* primeiro = IniciarComJanela(&janela);
    ASSERT_EQ(primeiro->state(), QProcess::Running) << primeiro->readAllStandardError().toStdString();
    ASSERT_FALSE(janela.isEmpty());
    // The host window is kept off the taskbar once it is active.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Executar("xprop", {"-id", janela, "_NET_WM_STATE"}).contains("_NET_WM_STATE_SKIP_TASKBAR"); },
        5000));

    const QByteArray antes = ambiente::Ler(ini);
    ASSERT_TRUE(antes.contains("IniWindows=1"));  // the first one saved its defaults
    const QString clientes = Executar("xprop", {"-root", "_NET_CLIENT_LIST"});

    QProcess* segundo = Iniciar({"--config", ini});
    ASSERT_TRUE(segundo->waitForFinished(10000));
    EXPECT_EQ(segundo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segundo->exitCode(), 0);
    EXPECT_TRUE(segundo->readAllStandardOutput().isEmpty());
    EXPECT_TRUE(segundo->readAllStandardError().isEmpty());
    EXPECT_EQ(ambiente::Ler(ini), antes);
    EXPECT_EQ(Executar("xprop", {"-root", "_NET_CLIENT_LIST"}), clientes);
    EXPECT_EQ(primeiro->state(), QProcess::Running);

    ::kill(static_cast<pid_t>(primeiro->processId()), SIGKILL);
    ASSERT_TRUE(primeiro->waitForFinished(5000));

    QString janela3;
    QProcess* terceiro = IniciarComJanela(&janela3);
    EXPECT_EQ(terceiro->state(), QProcess::Running) << terceiro->readAllStandardError().toStdString();
    EXPECT_FALSE(janela3.isEmpty());
}

TEST_F(ProcessoTest, HelpAndVersionPrintAndEnd) {
    struct Caso {
        const char* opcao;
        const char* contem;
    };
    for (const Caso& c : {Caso{"--help", "--config ARQUIVO"}, Caso{"--version", "rankvendedores "}}) {
        QProcess* p = Iniciar({c.opcao});
        ASSERT_TRUE(p->waitForFinished(10000));
        EXPECT_EQ(p->exitCode(), 0);
        EXPECT_TRUE(QString::fromUtf8(p->readAllStandardOutput()).contains(c.contem)) << c.opcao;
    }
    QProcess* p = Iniciar({"--bogus"});
    ASSERT_TRUE(p->waitForFinished(10000));
    EXPECT_EQ(p->exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p->readAllStandardError()).contains("--bogus"));
    EXPECT_TRUE(Janelas(p->processId()).isEmpty());
}

// When the X server goes away under a running gadget, the toolkit ends the
// process from inside the event loop while the database is still attached.
// The process must still end within seconds (and so release the embedded
// engine's machine-wide lock), not spin in the engine's shutdown.
TEST_F(ProcessoTest, LosingTheXServerEndsTheProgramInBoundedTime) {
    const QString banco = BancoRetail(pasta);
    ASSERT_FALSE(banco.isEmpty());
    ambiente::Gravar(ini, ambiente::IniLocal(banco));

    // A display of its own, so killing it touches nothing else.
    int numero = 150;
    while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(numero)) ||
           QFileInfo::exists(QString("/tmp/.X%1-lock").arg(numero)))
        ++numero;
    const QString display = QString(":%1").arg(numero);
    QProcess xvfb;
    xvfb.start("Xvfb", {display, "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(numero)); }, 10000));
    env.insert("DISPLAY", display);

    QProcess* gadget = Iniciar({"--config", ini});
    // Running and attached: the defaults were saved after connecting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ambiente::Ler(ini).contains("IniWindows=1"); }, 20000))
        << gadget->readAllStandardError().toStdString();
    QTest::qWait(500);
    ASSERT_EQ(gadget->state(), QProcess::Running);

    xvfb.kill();
    xvfb.waitForFinished(5000);
    EXPECT_TRUE(gadget->waitForFinished(20000)) << "the program hung after losing its display";
}

// A logout or `kill` sends SIGTERM: the program ends by itself, normally,
// even though the database client library handles that signal too.
TEST_F(ProcessoTest, TermAndInterruptSignalsEndTheProgram) {
    const QString banco = BancoRetail(pasta);
    ASSERT_FALSE(banco.isEmpty());
    ambiente::Gravar(ini, ambiente::IniLocal(banco));

    for (int sinal : {SIGTERM, SIGINT}) {
        QString janela;
        QProcess* gadget = IniciarComJanela(&janela);
        ASSERT_EQ(gadget->state(), QProcess::Running) << gadget->readAllStandardError().toStdString();
        ASSERT_FALSE(janela.isEmpty());
        ::kill(static_cast<pid_t>(gadget->processId()), sinal);
        ASSERT_TRUE(gadget->waitForFinished(10000)) << "signal " << sinal << " did not end the program";
        EXPECT_EQ(gadget->exitStatus(), QProcess::NormalExit) << sinal;
        EXPECT_EQ(gadget->exitCode(), 0) << sinal;
    }
}

}  // namespace
