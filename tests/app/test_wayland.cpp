// The program in a Wayland session, where it runs through XWayland: a headless
// weston with its XWayland hosts it. weston places every new X window itself
// (a window asked for at the screen's corner lands below its panel, inside a
// frame margin); the host window must still end up frameless over the whole
// screen, with the views where the settings put them. Skipped when weston is
// missing or does not start.
#include "AmbienteApp.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

constexpr int LARGURA = 1366;
constexpr int ALTURA = 768;

// weston on a socket of its own, in a runtime folder of its own.
class Weston {
public:
    ~Weston() {
        if (FProcesso.state() != QProcess::NotRunning) {
            FProcesso.terminate();
            if (!FProcesso.waitForFinished(5000)) {
                FProcesso.kill();
                FProcesso.waitForFinished(5000);
            }
        }
    }

    // Starts it and waits for its XWayland display; false with the reason
    // when it cannot.
    bool Iniciar(QString* erro) {
        const QString programa = QStandardPaths::findExecutable("weston");
        if (programa.isEmpty() || QStandardPaths::findExecutable("Xwayland").isEmpty()) {
            *erro = "weston or Xwayland is not installed";
            return false;
        }
        runtime = ambiente::Pasta("wayland-run");
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString log = runtime + "/weston.log";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        FProcesso.setProcessEnvironment(env);
        FProcesso.setProcessChannelMode(QProcess::MergedChannels);
        FProcesso.start(programa, {"--backend=headless-backend.so", "--xwayland", "--no-config",
                                   QString("--width=%1").arg(LARGURA), QString("--height=%1").arg(ALTURA),
                                   "--socket=" + socket, "--log=" + log});
        if (!FProcesso.waitForStarted(5000)) {
            *erro = "weston did not start: " + FProcesso.errorString();
            return false;
        }
        const QRegularExpression escuta("xserver listening on display (:\\d+)");
        QString texto;
        const bool pronto = QTest::qWaitFor(
            [&] {
                texto = QString::fromUtf8(ambiente::Ler(log));
                return escuta.match(texto).hasMatch() || FProcesso.state() == QProcess::NotRunning;
            },
            10000);
        const QRegularExpressionMatch m = escuta.match(texto);
        if (!pronto || !m.hasMatch()) {
            *erro = "weston did not offer an XWayland display within 10 s:\n" + texto +
                    QString::fromUtf8(FProcesso.readAll());
            return false;
        }
        display = m.captured(1);
        return true;
    }

    QString runtime, display;
    const QString socket = "rank-wayland-test";

private:
    QProcess FProcesso;
};

QString Executar(const QString& programa, const QStringList& args, const QString& display) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start(programa, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(SessaoWayland, HostWindowIsFramelessOverTheScreenWithTheViewsInPlace) {
    Weston weston;
    QString erro;
    if (!weston.Iniciar(&erro)) GTEST_SKIP() << erro.toStdString();

    const QString pasta = ambiente::Pasta("wayland");
    const QString banco = pasta + "/loja.fdb", ini = pasta + "/ConfigGadGet.Ini";
    QProcess devdb;
    devdb.start(testpaths::binary("retail-devdb"), {banco, "--orders", "50", "--ini", ini});
    ASSERT_TRUE(devdb.waitForFinished(60000) && devdb.exitCode() == 0) << devdb.readAllStandardError().toStdString();
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("[GadGetABCVendedores]\r\nPosX=100\r\nPosY=150\r\n");
    f.close();

    // A Wayland session as the desktop gives it: no platform chosen, so the
    // program must pick XWayland itself.
    ambiente::Programas programas{"wayland", "xcb"};
    programas.env.remove("QT_QPA_PLATFORM");
    programas.env.insert("DISPLAY", weston.display);
    programas.env.insert("WAYLAND_DISPLAY", weston.socket);
    programas.env.insert("XDG_SESSION_TYPE", "wayland");
    programas.env.insert("RANK_FB_SERVIDOR_LOCAL", "");
    // As in the session: WAYLAND_DISPLAY names a socket of XDG_RUNTIME_DIR.
    programas.env.insert("XDG_RUNTIME_DIR", weston.runtime);
    QProcess* gadget = programas.Iniciar({"--config", ini});

    // The host window: a direct child of the root window (no frame around
    // it) at (0, 0), as large as the screen, mapped.
    const QRegularExpression hospedeira(QString("^ {5}(0x[0-9a-f]+) \"Form1\": .* %1x%2\\+0\\+0 +\\+0\\+0$")
                                            .arg(LARGURA)
                                            .arg(ALTURA),
                                        QRegularExpression::MultilineOption);
    QString arvore, janela;
    const bool posta = QTest::qWaitFor(
        [&] {
            arvore = Executar("xwininfo", {"-root", "-tree"}, weston.display);
            const QRegularExpressionMatch m = hospedeira.match(arvore);
            if (!m.hasMatch()) return gadget->state() == QProcess::NotRunning;
            janela = m.captured(1);
            return Executar("xwininfo", {"-id", janela}, weston.display).contains("IsViewable");
        },
        30000);
    ASSERT_TRUE(posta && !janela.isEmpty()) << arvore.toStdString() << gadget->readAllStandardError().toStdString();

    // What is drawn: the summary view, at PosX/PosY plus its place in the frame.
    const QRegularExpression extensao("Window shape extents:\\s+(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)");
    QString forma;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            forma = Executar("xwininfo", {"-shape", "-id", janela}, weston.display);
            const QRegularExpressionMatch m = extensao.match(forma);
            return m.hasMatch() && m.captured(3) == "464" && m.captured(4) == "150";
        },
        10000))
        << forma.toStdString();
}

}  // namespace
