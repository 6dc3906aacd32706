// A crash of the running program, which holds the database password, leaves
// no core file; with RANK_PERMITIR_CORE=1 (debugging) it does, which also
// shows that this test would see one.
#include "AmbienteApp.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest/QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

const QByteArray SENHA = "Segredo-da-Loja-7391";

// Where the kernel writes core files, when it writes them as plain files in
// the crashing process's folder (core_pattern without a path or a pipe).
bool CoreNaPastaDoProcesso() {
    QFile f(QStringLiteral("/proc/sys/kernel/core_pattern"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray padrao = f.readAll().trimmed();
    return !padrao.isEmpty() && !padrao.startsWith('|') && !padrao.contains('/');
}

QStringList Cores(const QString& pasta) {
    return QDir(pasta).entryList({QStringLiteral("core*")}, QDir::Files);
}

class DespejoDeMemoria : public ::testing::TestWithParam<bool> {};

TEST_P(DespejoDeMemoria, UmaQuedaNaoDeixaASenhaNumCore) {
    if (!CoreNaPastaDoProcesso()) GTEST_SKIP() << "core files do not go to the process's folder on this machine";
    const bool permitir = GetParam();
    const QString pasta = ambiente::Pasta(permitir ? "core-permitido" : "core");
    const QString banco = pasta + "/loja.fdb", ini = pasta + "/ConfigGadGet.Ini";
    QProcess gerador;
    gerador.start(testpaths::binary("retail-devdb"), {banco, "--orders", "30"});
    ASSERT_TRUE(gerador.waitForFinished(120000));
    ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
    ambiente::Gravar(ini, ambiente::IniLocal(banco, "SYSDBA", QString::fromLatin1(SENHA)));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", ambiente::Pasta("core-run"));
    env.insert("XDG_CONFIG_HOME", ambiente::Pasta("core-cfg"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("RANK_FB_SERVIDOR_LOCAL", "");  // the embedded engine: the password is the INI's own
    env.insert("RANK_PERMITIR_CORE", permitir ? "1" : "0");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(pasta);
    p.setChildProcessModifier([] {
        rlimit limite{};
        getrlimit(RLIMIT_CORE, &limite);
        limite.rlim_cur = limite.rlim_max;
        setrlimit(RLIMIT_CORE, &limite);
    });
    p.start(testpaths::binary("rankvendedores"), {"--config", ini});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Started, connected and saved its defaults: the settings are in memory.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ambiente::Ler(ini).contains("IniWindows=1"); }, 30000))
        << p.readAllStandardError().toStdString();
    QTest::qWait(1000);  // the first refresh
    ASSERT_EQ(p.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(p.processId()), SIGSEGV);
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);

    const QStringList cores = Cores(pasta);
    if (!permitir) {
        EXPECT_TRUE(cores.isEmpty()) << cores.join(' ').toStdString();
    } else {
        ASSERT_FALSE(cores.isEmpty()) << "no core even when allowed: this test could not see one";
        // The settings hold it as text (UTF-16) for the whole run; a byte
        // copy may or may not be left from reading the file.
        const QByteArray core = ambiente::Ler(pasta + "/" + cores.first());
        const QString senha = QString::fromLatin1(SENHA);
        const QByteArray utf16(reinterpret_cast<const char*>(senha.utf16()), senha.size() * 2);
        EXPECT_TRUE(core.contains(SENHA) || core.contains(utf16));
    }
    for (const QString& c : cores) QFile::remove(pasta + "/" + c);
}

INSTANTIATE_TEST_SUITE_P(Casos, DespejoDeMemoria, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PermitidoParaDepurar" : "Protegido"; });

}  // namespace
