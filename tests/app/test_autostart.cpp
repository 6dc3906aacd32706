// The start-at-logon entry: an XDG autostart .desktop file named after the
// gadget title, pointing at the executable as one quoted argument.
#include "AmbienteApp.h"
#include "desktop/DesktopPlatform.h"
#include "desktop/UFuncoesVariaveis.h"
#include "support/TestPaths.h"

#include <stdexcept>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The title is both the entry's Name and its file name.
const QString TITULO = QStringLiteral("Duvuzez ev Urivariruv");

// An absent or unreadable file reads as empty text, which the tests treat as no entry.
QString Ler(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// All matching lines are returned, so a duplicated key fails the one-item list comparisons; for
// example, two Exec= lines give a two-item list.
QStringList LinhasCom(const QString& texto, const QString& prefixo) {
    QStringList r;
    for (const QString& l : texto.split('\n'))
        if (l.startsWith(prefixo)) r << l;
    return r;
}

class AutostartTest : public ::testing::Test {
protected:
    QString config;
    QByteArray anterior;
    bool tinha = false;
    // Both whether XDG_CONFIG_HOME was set and its value are kept, so TearDown restores it exactly
    // and an unset variable stays unset instead of becoming empty.
    void SetUp() override {
        tinha = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        anterior = qgetenv("XDG_CONFIG_HOME");
        config = ambiente::Pasta("autostart");
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
    }
    void TearDown() override {
        if (tinha) qputenv("XDG_CONFIG_HOME", anterior);
        else qunsetenv("XDG_CONFIG_HOME");
    }
    // The path the tests expect: the fresh config folder, then autostart, then the title with
    // .desktop.
    QString Entrada() const { return config + "/autostart/" + TITULO + ".desktop"; }
};

TEST_F(AutostartTest, EntryIsNamedAfterTheTitleAndPointsAtThisExecutable) {
    EXPECT_EQ(plataforma::CaminhoEntradaAutostart(TITULO), Entrada());
    // With true the entry is written; its Exec must match this test executable's absolute path.
    IniciarComWindows(TITULO, true);
    const QString texto = Ler(Entrada());
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.startsWith("[Desktop Entry]\n"));
    EXPECT_EQ(LinhasCom(texto, "Name="), QStringList{"Name=" + TITULO});
    EXPECT_EQ(LinhasCom(texto, "Type="), QStringList{"Type=Application"});
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    EXPECT_EQ(LinhasCom(texto, "Exec="), QStringList{"Exec=\"" + exe + "\""});
    // Exactly one file in the folder: the write leaves nothing else behind.
    EXPECT_EQ(QDir(config + "/autostart").entryList(QDir::Files), QStringList{TITULO + ".desktop"});
}

TEST_F(AutostartTest, ExecStaysOneQuotedArgument) {
    struct Caso {
        const char* caminho;
        const char* exec;
    };
    // Inside the quotes '"', '`', '$' and '\' take a backslash and '%' is
    // doubled; then the backslashes themselves are escaped as in any value.
    const Caso casos[] = {
        {"/opt/Rank Vendas/bin/rank vendedores", R"(Exec="/opt/Rank Vendas/bin/rank vendedores")"},
        {"/home/ana/Área de Trabalho/rankvendedores", R"(Exec="/home/ana/Área de Trabalho/rankvendedores")"},
        {"/opt/a\"b/$HOME/`x`", R"(Exec="/opt/a\\"b/\\$HOME/\\`x\\`")"},
        {"/opt/back\\slash/100%", R"(Exec="/opt/back\\\\slash/100%%")"},
    };
    // Worked case: `$` inside the quotes becomes `\$`, then that backslash is escaped again as a
    // value, so the line holds `\\$`.
    for (const Caso& c : casos) {
        const QString texto = plataforma::TextoEntradaAutostart(TITULO, QString::fromUtf8(c.caminho));
        EXPECT_EQ(LinhasCom(texto, "Exec="), QStringList{QString::fromUtf8(c.exec)}) << c.caminho;
    }
}

TEST_F(AutostartTest, StartedWithAConfigFileTheEntryKeepsIt) {
    // Each start argument is quoted on its own, and the `$` in the file name gets the same
    // two-step escape, giving `\\$1.ini` in the line.
    plataforma::DefinirArgumentosInicio({"--config", "/home/ana/Área de Trabalho/loja $1.ini"});
    IniciarComWindows(TITULO, true);
    // Reset to nothing so later tests in this process see Exec with the executable alone.
    plataforma::DefinirArgumentosInicio({});
    const QString esperado = QStringLiteral("Exec=\"%1\" \"--config\" \"/home/ana/Área de Trabalho/loja \\\\$1.ini\"")
                                 .arg(plataforma::CaminhoExecutavel());
    EXPECT_EQ(LinhasCom(Ler(Entrada()), "Exec="), QStringList{esperado});
}

TEST_F(AutostartTest, WrittenTwiceTheEntryIsReplaced) {
    plataforma::GravarEntradaAutostart(TITULO, "/opt/antigo/rankvendedores");
    plataforma::GravarEntradaAutostart(TITULO, "/opt/novo lugar/rankvendedores");
    const QString texto = Ler(Entrada());
    EXPECT_EQ(LinhasCom(texto, "Exec="), QStringList{R"(Exec="/opt/novo lugar/rankvendedores")"});
    EXPECT_EQ(LinhasCom(texto, "Name="), QStringList{"Name=" + TITULO});
    // QDir::Hidden also counts dot-files, so a hidden file left beside the entry would fail the
    // count of one.
    EXPECT_EQ(QDir(config + "/autostart").entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(AutostartTest, DeletingRemovesTheEntryAndAnAbsentOneRaisesNothing) {
    IniciarComWindows(TITULO, true);
    ASSERT_TRUE(QFile::exists(Entrada()));
    EXPECT_NO_THROW(IniciarComWindows(TITULO, false));
    EXPECT_FALSE(QFile::exists(Entrada()));
    // Deleting again, with no entry present, must also raise nothing.
    EXPECT_NO_THROW(IniciarComWindows(TITULO, false));
}

TEST_F(AutostartTest, ARefusedWriteRaisesAClearError) {
    // A file where the autostart folder should be: nobody can write there.
    QFile bloqueio(config + "/autostart");
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    try {
        IniciarComWindows(TITULO, true);
        FAIL() << "no error raised";
    } catch (const std::runtime_error& e) {
        const QString texto = QString::fromUtf8(e.what());
        EXPECT_TRUE(texto.startsWith("Não foi possível gravar a entrada de início automático")) << e.what();
        EXPECT_TRUE(texto.contains(Entrada())) << e.what();
    }
    // Deleting still raises nothing while the autostart path is a file.
    EXPECT_NO_THROW(IniciarComWindows(TITULO, false));
}

TEST_F(AutostartTest, ANameWithASlashStaysInTheAutostartFolder) {
    // The test expects the slash turned into an underscore, so "../fora" gives ".._fora.desktop"
    // inside the autostart folder and nothing one level up.
    plataforma::GravarEntradaAutostart("../fora", "/opt/x");
    EXPECT_FALSE(QFile::exists(config + "/fora.desktop"));
    EXPECT_EQ(QDir(config + "/autostart").entryList(QDir::Files | QDir::Hidden), QStringList{".._fora.desktop"});
}

}  // namespace
