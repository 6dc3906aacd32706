// The close button while a reading waits on a server that stopped answering
// (the test command's own server, stopped with SIGSTOP): the program ends
// within a few seconds, and its single-instance lock with it, so the next
// start shows a window. Every move and click goes through the X server.
#include "AmbienteApp.h"
#include "support/ServidorFirebird.h"
#include "support/TestPaths.h"
#include "support/X11Teste.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest/QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The test's own display.
const xteste::Display x11;

// The frame at (300, 200): the summary view from (664, 200), the strip at x
// 863 with the close button at y 200 (clicked at its middle).
const QPoint RESUMO(760, 270), FECHAR(874, 211);

// "Salvar" reconnects on the user-interface thread, so the reading here is the
// first refresh, kept running on the server by a SUBSTR that loops for ever
// (every ranking statement calls it): the server is stopped while it runs.
const char* const SUBSTR_SEM_FIM =
    "SET TERM ^ ;\n"
    "ALTER FUNCTION SUBSTR (S VARCHAR(8190), M INTEGER, N INTEGER) RETURNS VARCHAR(8190) AS\n"
    "BEGIN WHILE (1 = 1) DO BEGIN END RETURN S; END^\n"
    "SET TERM ; ^\n"
    "COMMIT;\n";

class FecharComServidorParado : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
        if (qEnvironmentVariableIsEmpty("RANK_FB_SERVER")) GTEST_SKIP() << "RANK_FB_SERVER not set";
        if (servidorfb::Processos().isEmpty()) GTEST_SKIP() << "no Firebird server process of this test run to stop";
        pasta = ambiente::Pasta("fechar-parado");
        const QString lento = Banco("lento"), normal = Banco("normal");
        ASSERT_FALSE(lento.isEmpty() || normal.isEmpty());
        QProcess isql;
        isql.start("isql-fb", {"-q", "-user", "SYSDBA", lento});
        ASSERT_TRUE(isql.waitForStarted(10000));
        isql.write(SUBSTR_SEM_FIM);
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(60000));
        ASSERT_EQ(isql.exitCode(), 0) << isql.readAll().toStdString();
        iniLento = Ini("lento", lento);
        iniNormal = Ini("normal", normal);
        programas.env.insert("LC_ALL", "pt_BR.UTF-8");
    }
    void TearDown() override { ContinuaServidor(); }

    QString Banco(const QString& nome) {
        const QString banco = pasta + "/" + nome + ".fdb";
        QProcess gerador;
        gerador.start(testpaths::binary("retail-devdb"), {banco, "--orders", "100"});
        return gerador.waitForFinished(120000) && gerador.exitCode() == 0 ? banco : QString();
    }
    // Through the server, with the test user; at a known place.
    QString Ini(const QString& nome, const QString& banco) {
        const QString ini = pasta + "/" + nome + ".Ini";
        ambiente::Gravar(ini, "[Configuracoes]\nLocRem=R\nProtocolo=0\nServidor=" + qgetenv("RANK_FB_SERVER") +
                                  "\nCaminhoBanco=" + banco.toUtf8() + "\nUsuario=" +
                                  qgetenv("RANK_FB_TEST_USER") + "\nSenha=" + qgetenv("RANK_FB_TEST_PASSWORD") +
                                  "\n[GadGetABCVendedores]\nSempreVisivel=1\nPosX=300\nPosY=200\nAtualizaDados=0\n");
        return ini;
    }
    void ParaServidor() {
        parados = servidorfb::Processos();
        for (pid_t pid : parados) ::kill(pid, SIGSTOP);
    }
    void ContinuaServidor() {
        for (pid_t pid : parados) ::kill(pid, SIGCONT);
        parados.clear();
    }
    // Starts the program on `ini` and waits for its host window.
    QProcess* Inicia(const QString& ini) {
        QProcess* p = programas.Iniciar({"--config", ini});
        (void)QTest::qWaitFor(
            [&] { return x11.JanelaVisivel("Form1", p->processId()) != 0 || p->state() != QProcess::Running; }, 30000);
        return p;
    }

    QString pasta, iniLento, iniNormal;
    QList<pid_t> parados;
    ambiente::Programas programas{"fechar-parado", "xcb"};
};

TEST_F(FecharComServidorParado, OProgramaTerminaEmPoucosSegundosEOutroInicia) {
    QProcess* p = Inicia(iniLento);
    ASSERT_EQ(p->state(), QProcess::Running) << p->readAllStandardError().toStdString();
    QTest::qWait(1500);  // the first refresh is on the server by now, and never ends
    ParaServidor();
    ASSERT_FALSE(parados.isEmpty());
    QTest::qWait(500);

    QElapsedTimer relogio;
    x11.Move(RESUMO);
    relogio.start();
    x11.Clica(FECHAR);
    const bool terminou = p->waitForFinished(10000);
    const qint64 ms = relogio.elapsed();
    ASSERT_TRUE(terminou) << "still running " << ms << " ms after the close button, the server silent";
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
    EXPECT_TRUE(ambiente::Ler(iniLento).contains("IniWindows=0"));

    // The lock went with the process: a new start shows its window.
    ContinuaServidor();
    QProcess* novo = Inicia(iniNormal);
    EXPECT_EQ(novo->state(), QProcess::Running) << novo->readAllStandardError().toStdString();
    EXPECT_NE(x11.JanelaVisivel("Form1", novo->processId()), 0u) << "the new start shows no window";
}

}  // namespace
