// The program as a process on the X display with a settings file it cannot
// replace: a folder that is read-only (the file is written in place), a file
// that is read-only (the figures show, the user is told once, nothing is
// written), and a file whose path is not UTF-8 (--config takes its bytes).
// The files are made read-only by their mode and, as root, whom modes do not
// bind, by the immutable attribute as well (support/Trancar.h).
#include "AmbienteApp.h"
#include "support/TestPaths.h"
#include "support/Trancar.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Executar(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(15000);
    return p.readAllStandardOutput();
}

// The visible top-level windows named exactly `nome` of process `pid`.
QStringList Janelas(qint64 pid, const QString& nome) {
    return QString::fromUtf8(Executar("xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(pid),
                                                  "--name", "^" + nome + "$"}))
        .split('\n', Qt::SkipEmptyParts);
}

// Pixels of `r` on screen that are not the black of the bare screen.
int Desenhados(const QRect& r) {
    const QImage tela = QImage::fromData(Executar("import", {"-window", "root", "png:-"}));
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((tela.pixel(x, y) & 0xFFFFFFu) != 0) ++n;
    return n;
}

// Error-log lines (standard error) that hold `texto`.
int Linhas(const QByteArray& erros, const QString& texto) {
    int n = 0;
    for (const QByteArray& l : erros.split('\n'))
        if (l.contains(" erro: ") && QString::fromUtf8(l).contains(texto)) ++n;
    return n;
}
int LinhasDeErro(const QByteArray& erros) { return Linhas(erros, QString()); }

const QString kNaoGuardadas = QString::fromUtf8("não serão guardadas");

// The frame at (300, 200): the summary view at (664, 200) 198 x 145, the close
// button of the strip at (874, 211).
const QRect RESUMO(664, 200, 198, 145);
const QPoint FECHAR(874, 211);

class ProcessoIniTest : public ::testing::Test {
protected:
    QString pasta, ini;
    QProcess programa;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QByteArray erros;

    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
        pasta = ambiente::Pasta("proc-ini");
        ini = pasta + "/ConfigGadGet.Ini";
        env.insert("XDG_RUNTIME_DIR", ambiente::Pasta("proc-ini-run"));
        env.insert("XDG_CONFIG_HOME", ambiente::Pasta("proc-ini-cfg"));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("LC_ALL", "pt_BR.UTF-8");
        // The embedded engine on the test's own database.
        env.insert("RANK_FB_SERVIDOR_LOCAL", "");
    }
    void TearDown() override {
        if (programa.state() != QProcess::NotRunning) {
            programa.kill();
            programa.waitForFinished(5000);
        }
        if (!pasta.isEmpty()) {
            trancar::Liberar(ini, 0644);
            trancar::Liberar(pasta, 0755);
        }
    }

    // A retail database and its INI file, with the gadget placed at (300, 200).
    QByteArray Preparar(const QString& arquivoIni) {
        QProcess gerador;
        gerador.start(testpaths::binary("retail-devdb"), {pasta + "/loja.fdb", "--orders", "200", "--ini", arquivoIni});
        EXPECT_TRUE(gerador.waitForFinished(120000));
        EXPECT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
        QByteArray bytes = ambiente::Ler(arquivoIni);
        bytes += "\n; arrumado pela loja\n[GadGetABCVendedores]\nSempreVisivel=1\nPosX=300\nPosY=200\nAtualizaDados=0\n";
        ambiente::Gravar(arquivoIni, bytes);
        return bytes;
    }

    // Starts the program with `args`, through the shell when `shell` is set
    // (to pass bytes that are not UTF-8), and waits for its host window and
    // the first refresh.
    bool Iniciar(const QStringList& args, const QString& shell = {}) {
        programa.setProcessEnvironment(env);
        Executar("xdotool", {"mousemove", "5", "5"});  // the pointer away from where the gadget shows
        if (shell.isEmpty())
            programa.start(testpaths::binary("rankvendedores"), args);
        else
            programa.start("sh", QStringList{"-c", shell, testpaths::binary("rankvendedores")} + args);
        if (!programa.waitForStarted(10000)) return false;
        const bool janela = QTest::qWaitFor(
            [&] { return !Janelas(programa.processId(), "Form1").isEmpty() || programa.state() != QProcess::Running; },
            30000);
        QTest::qWait(2500);  // the launch, the first refresh and the paint
        erros += programa.readAllStandardError();
        if (!janela) erros += "(no host window)\n";
        if (programa.state() != QProcess::Running)
            erros += "(ended with " + QByteArray::number(programa.exitCode()) + ")\n";
        return janela && programa.state() == QProcess::Running;
    }

    // Closes the gadget with its close button (which saves), and waits for the end.
    void Fechar() {
        // Over the summary view first: the strip with the button shows. A
        // click the strip was not yet ready for is made again, as a user would.
        for (int vez = 0; vez < 3 && programa.state() == QProcess::Running; ++vez) {
            Executar("xdotool", {"mousemove", "5", "5"});
            QTest::qWait(300);
            for (const QPoint& p : {RESUMO.center(), FECHAR}) {
                Executar("xdotool", {"mousemove", QString::number(p.x()), QString::number(p.y())});
                QTest::qWait(500);
            }
            Executar("xdotool", {"click", "1"});
            programa.waitForFinished(5000);
        }
        EXPECT_EQ(programa.state(), QProcess::NotRunning);
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa.exitCode(), 0);
        erros += programa.readAllStandardError();
    }
};

ino_t Inode(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_ino : 0;
}

// A folder the program may not write, around a file it may: the file is
// written in place at the start and again at the close, every other byte
// kept, its inode and mode too, with nothing said.
TEST_F(ProcessoIniTest, ReadOnlyFolderTheFileIsWrittenInPlace) {
    const QByteArray antes = Preparar(ini);
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0640), 0);
    const ino_t inode = Inode(ini);
    ASSERT_TRUE(trancar::SomenteLeitura(pasta, 0555));

    ASSERT_TRUE(Iniciar({"--config", ini})) << erros.toStdString();
    EXPECT_GT(Desenhados(RESUMO), 1000) << "the summary view is not drawn";
    QByteArray depois = ambiente::Ler(ini);
    EXPECT_TRUE(depois.contains("\nIniWindows=1\n")) << depois.toStdString();
    EXPECT_TRUE(depois.startsWith(antes.left(antes.indexOf("[GadGetABCVendedores]"))));
    EXPECT_TRUE(depois.contains("; arrumado pela loja\n"));

    Fechar();
    depois = ambiente::Ler(ini);
    EXPECT_TRUE(depois.contains("\nIniWindows=0\n")) << depois.toStdString();
    EXPECT_EQ(Inode(ini), inode);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(LinhasDeErro(erros), 0) << erros.toStdString();
}

// A read-only file: the figures show; the user is told once, in a box, why the
// gadget's position and options will not be kept; closing (another save)
// says nothing more; the file is untouched.
TEST_F(ProcessoIniTest, ReadOnlyFileTheFiguresShowAndItIsSaidOnce) {
    const QByteArray antes = Preparar(ini);
    ASSERT_TRUE(trancar::SomenteLeitura(ini, 0444));

    ASSERT_TRUE(Iniciar({"--config", ini})) << erros.toStdString();
    EXPECT_GT(Desenhados(RESUMO), 1000) << "the summary view is not drawn";
    EXPECT_EQ(Linhas(erros, kNaoGuardadas), 1) << erros.toStdString();
    EXPECT_EQ(Linhas(erros, QString::fromUtf8("o arquivo \"%1\" é somente leitura").arg(ini)), 1)
        << erros.toStdString();
    EXPECT_EQ(LinhasDeErro(erros), 1) << erros.toStdString();  // nothing else failed (the refresh)

    // The box (every box is logged; the line above is the one) closed with
    // its OK button (Return, pressed and released through the X server: a
    // key sent to a window that goes on the press stays down on the display
    // and closes every later box at once), then the gadget closed.
    QStringList caixas;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(caixas = Janelas(programa.processId(), "Aviso")).isEmpty(); }, 5000))
        << "no box";
    EXPECT_LE(caixas.size(), 1);
    if (!caixas.isEmpty()) {
        Executar("xdotool", {"windowactivate", "--sync", caixas[0]});
        Executar("xdotool", {"key", "Return"});
        Executar("xdotool", {"keyup", "Return"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return Janelas(programa.processId(), "Aviso").isEmpty(); }, 5000));
    }
    Fechar();
    EXPECT_EQ(Linhas(erros, kNaoGuardadas), 1) << erros.toStdString();
    EXPECT_EQ(ambiente::Ler(ini), antes);
}

// The INI file in a folder whose name is Latin-1 (byte E9), given to --config
// as those bytes: --report reads it and prints the figures, and a windowed
// start saves the gadget section in it. The autostart entry cannot hold the
// name: none is written, and that is said.
TEST_F(ProcessoIniTest, ConfigPathThatIsNotUtf8) {
    const QByteArray nativo = QFile::encodeName(pasta) + "/Loja Jos\xE9";
    ASSERT_EQ(::mkdir(nativo.constData(), 0755), 0);
    // The same file under a UTF-8 name, to make it, then renamed to its bytes.
    const QString feito = pasta + "/feito.ini";
    const QByteArray antes = Preparar(feito);
    ASSERT_EQ(::rename(QFile::encodeName(feito).constData(), (nativo + "/ConfigGadGet.Ini").constData()), 0);
    // printf makes the byte; the path holds no quote, backslash or percent.
    const QString shell = QStringLiteral("p=\"$(printf '%1/Loja Jos\\351/ConfigGadGet.Ini')\"; "
                                         "exec \"$0\" --config \"$p\" \"$@\"")
                              .arg(pasta);

    QProcess relatorio;
    relatorio.setProcessEnvironment(env);
    relatorio.start("sh", {"-c", shell, testpaths::binary("rankvendedores"), "--report"});
    ASSERT_TRUE(relatorio.waitForFinished(60000));
    const QString saida = QString::fromUtf8(relatorio.readAllStandardOutput());
    EXPECT_EQ(relatorio.exitCode(), 0) << relatorio.readAllStandardError().toStdString();
    EXPECT_TRUE(saida.contains(QString::fromUtf8("Período"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains("R$")) << saida.toStdString();

    ASSERT_TRUE(Iniciar({}, shell)) << erros.toStdString();
    QByteArray depois;
    {
        QByteArray bytes;
        const int fd = ::open((nativo + "/ConfigGadGet.Ini").constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        char buf[65536];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, n);
        ::close(fd);
        depois = bytes;
    }
    EXPECT_TRUE(depois.contains("\nIniWindows=1\n")) << depois.toStdString();
    EXPECT_TRUE(depois.contains("; arrumado pela loja\n"));
    EXPECT_EQ(Linhas(erros, QString::fromUtf8("entrada de início automático")), 1) << erros.toStdString();
    EXPECT_EQ(LinhasDeErro(erros), 1) << erros.toStdString();
    EXPECT_FALSE(QFile::exists(env.value("XDG_CONFIG_HOME") + "/autostart"))
        << "an autostart entry was written";
}

}  // namespace
