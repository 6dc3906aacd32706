// The tray icon of the running program under a real system tray: its menu
// and its left click, through the X server (xdotool at screen coordinates and
// keys), on a display of the test's own with openbox and a small tray
// (stalonetray or trayer). Skipped when neither tray is installed.
#include "support/TestPaths.h"
#include "support/X11Teste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct Janela {
    qulonglong id = 0;
    QRect geometria;
};

class Bandeja : public ::testing::Test {
protected:
    void SetUp() override {
        struct Bandeja {
            const char* programa;
            QStringList argumentos;
        };
        const Bandeja bandejas[] = {
            {"stalonetray", {"--geometry", "1x1-0-0", "--icon-size", "22", "--grow-gravity", "E"}},
            {"trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24",
                        "--transparent", "false"}},
        };
        const Bandeja* escolhida = nullptr;
        for (const Bandeja& b : bandejas)
            if (!QStandardPaths::findExecutable(b.programa).isEmpty()) {
                escolhida = &b;
                break;
            }
        if (!escolhida) GTEST_SKIP() << "no system tray program (stalonetray, trayer) is installed";
        for (const char* ferramenta : {"Xvfb", "openbox", "xdotool", "xmessage", "import", "isql-fb"})
            if (QStandardPaths::findExecutable(ferramenta).isEmpty()) GTEST_SKIP() << ferramenta << " is missing";

        // A display of its own: the pointer, the keyboard and the tray's
        // selection touch nothing else.
        int numero = 170;
        while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(numero)) ||
               QFileInfo::exists(QString("/tmp/.X%1-lock").arg(numero)))
            ++numero;
        display = QString(":%1").arg(numero);
        x11 = xteste::Display(display, 200);
        Inicia("Xvfb", {display, "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(numero)); }, 10000));
        env.insert("DISPLAY", display);
        Inicia("openbox", {});
        QTest::qWait(500);
        Inicia(escolhida->programa, escolhida->argumentos);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Xdotool({"search", "--class", escolhida->programa}).isEmpty(); },
                                    10000))
            << "the tray did not start";
        QTest::qWait(500);

        pasta = testpaths::freshDir(QStringLiteral("bandeja"));
        env.insert("XDG_CONFIG_HOME", pasta + "/cfg");
        env.insert("XDG_RUNTIME_DIR", testpaths::freshDir(QStringLiteral("bandeja-run")));
        env.insert("LC_ALL", "pt_BR.UTF-8");
        env.insert("QT_QPA_PLATFORM", "xcb");
        // The embedded engine, detached between readings: isql-fb changes
        // the database while the gadget runs.
        env.insert("RANK_FB_SERVIDOR_LOCAL", "");
        banco = pasta + "/loja.fdb";
        ini = pasta + "/ConfigGadGet.Ini";
        QProcess gerador;
        gerador.setProcessEnvironment(env);
        gerador.start(testpaths::binary("retail-devdb"), {banco, "--orders", "300", "--ini", ini});
        ASSERT_TRUE(gerador.waitForFinished(120000));
        ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // The frame at (300, 200), no periodic refresh.
        f.write("\n[GadGetABCVendedores]\nPosX=300\nPosY=200\nAtualizaDados=0\n");
    }

    void TearDown() override {
        // The program first, then the display it is drawn on.
        if (programa.state() != QProcess::NotRunning) {
            programa.kill();
            programa.waitForFinished(5000);
        }
        for (auto it = processos.rbegin(); it != processos.rend(); ++it) {
            (*it)->kill();
            (*it)->waitForFinished(5000);
        }
    }

    QProcess* Inicia(const QString& comando, const QStringList& argumentos) {
        processos.push_back(std::make_unique<QProcess>());
        QProcess* p = processos.back().get();
        p->setProcessEnvironment(env);
        p->start(comando, argumentos);
        p->waitForStarted(5000);
        return p;
    }

    QByteArray Xdotool(const QStringList& argumentos) { return x11.Executa("xdotool", argumentos).trimmed(); }
    void Teclas(const QStringList& teclas) { x11.Acao(QStringList{"key", "--delay", "80"} + teclas); }

    // The visible windows of the program, with their screen geometry.
    QList<Janela> JanelasDoPrograma() {
        QList<Janela> janelas;
        for (const QByteArray& id : Xdotool({"search", "--onlyvisible", "--class", "rankvendedores"}).split('\n')) {
            if (id.trimmed().isEmpty()) continue;
            Janela j{id.trimmed().toULongLong(), {}};
            for (const QByteArray& linha : Xdotool({"getwindowgeometry", "--shell", id.trimmed()}).split('\n')) {
                const int igual = linha.indexOf('=');
                const int valor = linha.mid(igual + 1).toInt();
                if (linha.startsWith("X=")) j.geometria.moveLeft(valor);
                if (linha.startsWith("Y=")) j.geometria.moveTop(valor);
                if (linha.startsWith("WIDTH=")) j.geometria.setWidth(valor);
                if (linha.startsWith("HEIGHT=")) j.geometria.setHeight(valor);
            }
            janelas << j;
        }
        return janelas;
    }
    // The program's icons in the tray: its small windows inside the screen.
    QList<Janela> Icones() {
        QList<Janela> icones;
        const QRect tela(0, 0, 1366, 768);
        for (const Janela& j : JanelasDoPrograma())
            if (j.geometria.width() <= 64 && j.geometria.height() <= 64 && tela.contains(j.geometria.center()))
                icones << j;
        return icones;
    }
    // The open tray menu (0 when none): a window of the program taller than
    // an icon and narrower than the host window (no dialog is open before).
    qulonglong MenuAberto() {
        for (const Janela& j : JanelasDoPrograma())
            if (j.geometria.height() > 64 && j.geometria.width() < 600) return j.id;
        return 0;
    }
    bool Visivel(qulonglong id) {
        for (const Janela& j : JanelasDoPrograma())
            if (j.id == id) return true;
        return false;
    }
    // Opens the menu with a right click on the one icon, then picks an entry
    // with the keys: Down from the top, Up from the bottom (the menu wraps).
    void Escolhe(const QStringList& teclas) {
        QList<Janela> icones;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (icones = Icones()).size() == 1; }, 5000))
            << icones.size() << " icons of the program in the tray";
        x11.Clica(icones[0].geometria.center(), 3);
        qulonglong menu = 0;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = MenuAberto()) != 0; }, 3000)) << "no menu on a right click";
        Teclas(teclas + QStringList{"Return"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Visivel(menu); }, 3000)) << "the menu stayed open";
    }

    bool IniciaPrograma() {
        programa.setProcessEnvironment(env);
        programa.start(testpaths::binary("rankvendedores"), {"--config", ini});
        if (!programa.waitForStarted(10000)) return false;
        const bool pronto = QTest::qWaitFor(
            [&] { return Icones().size() == 1 || programa.state() != QProcess::Running; }, 30000);
        QTest::qWait(1500);  // the launch, the first refresh and the paint
        return pronto && programa.state() == QProcess::Running;
    }

    QString Ini(const char* chave) {
        QSettings s(ini, QSettings::IniFormat);
        return s.value(QStringLiteral("GadGetABCVendedores/") + chave).toString();
    }

    // The share of pixels of `r` that are the same in `a` and `b`.
    static double Iguais(const QImage& a, const QImage& b, const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (a.pixel(x, y) == b.pixel(x, y)) ++n;
        return double(n) / (r.width() * r.height());
    }

    QString display, pasta, banco, ini;
    xteste::Display x11;  // this test's own display; each event is given 200 ms
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<QProcess>> processos;
    QProcess programa;
};

// The frame at (x, y) puts the summary view (198 x 145) at (x + 364, y) and
// the menu strip (23 wide) at x + 563: what the user sees spans x + 364 to
// x + 586.
QRect Resumo(int xQuadro, int yQuadro) { return QRect(xQuadro + 364, yQuadro, 198, 145); }
// Brought back against the right edge of the 1366-pixel screen.
constexpr int X_DE_VOLTA = 1366 - 586;

TEST_F(Bandeja, MenuEClique) {
    ASSERT_TRUE(IniciaPrograma()) << programa.readAllStandardError().toStdString();
    ASSERT_GT(x11.Desenhados(Resumo(300, 200)), 5000) << "the summary view is not where expected";

    // Dropped mostly past the right edge, strip and all: the release brings
    // the view and its strip back inside the screen and saves that place.
    const int meio = Resumo(300, 200).center().y();
    x11.Arrasta(Resumo(300, 200).center(), QPoint(1360, meio));
    x11.Arrasta(QPoint(1300, meio), QPoint(1365, meio));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ini("PosX") == QString::number(X_DE_VOLTA); }, 5000))
        << "PosX=" << Ini("PosX").toStdString();
    const int y = Ini("PosY").toInt();
    const QRect resumo = Resumo(X_DE_VOLTA, y);
    x11.Move(QPoint(5, 5));

    // "Mostrar" keeps a place that is on the screen, and shows the panel.
    Escolhe({"Up", "Up", "Up"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ini("PosX") == QString::number(X_DE_VOLTA); }, 5000))
        << "PosX=" << Ini("PosX").toStdString();
    EXPECT_EQ(Ini("PosY").toInt(), y);
    EXPECT_GT(x11.Desenhados(resumo), 5000) << "the summary view is not back on the screen";
    QTest::qWait(2000);  // the strip has faded
    const QImage antes = x11.Tela();

    // A left click does the same, and puts the panel above a window that
    // covers it.
    x11.Move(QPoint(5, 5));
    QProcess* cobre = Inicia("xmessage", {"-geometry", "500x300+1000+150", "cobre o painel"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11.JanelaVisivel("xmessage") != 0; }, 5000));
    QTest::qWait(300);
    x11.Clica(Icones().value(0).geometria.center(), 1);
    EXPECT_EQ(Ini("PosX"), QString::number(X_DE_VOLTA));
    QTest::qWait(2000);
    EXPECT_GT(Iguais(x11.Tela(), antes, resumo), 0.98) << "the panel is not above the covering window";
    cobre->kill();
    cobre->waitForFinished(5000);
    QTest::qWait(300);

    // "Atualizar agora" reads the database again: new seller names show only
    // after it.
    QProcess isql;
    isql.setProcessEnvironment(env);
    isql.start("isql-fb", {"-q", "-user", "SYSDBA", banco});
    ASSERT_TRUE(isql.waitForStarted(10000));
    isql.write("UPDATE VENDEND SET NOME = 'WWWWWWWWWWWWWWWWWWWWWWWW';\nCOMMIT;\n");
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(60000));
    ASSERT_EQ(isql.exitCode(), 0) << isql.readAll().toStdString();
    QTest::qWait(1000);
    ASSERT_GT(Iguais(x11.Tela(), antes, resumo), 0.98) << "the view changed before any refresh";
    Escolhe({"Down"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Iguais(x11.Tela(), antes, resumo) < 0.95; }, 15000))
        << "the view did not change after \"Atualizar agora\"";

    // The refresh made the icon again: still one icon, with its menu.
    // "Configurações…", "Conexão com o banco…" and "Sobre…" open their
    // windows (Esc closes them).
    const struct {
        QStringList teclas;
        QString janela;
    } dialogos[] = {{{"Down", "Down"}, QStringLiteral("Configurações")},
                    {{"Down", "Down", "Down"}, QStringLiteral("Conexão com o banco de dados")},
                    {{"Up", "Up"}, QStringLiteral("About")}};
    for (const auto& d : dialogos) {
        Escolhe(d.teclas);
        EXPECT_TRUE(QTest::qWaitFor([&] { return x11.JanelaVisivel(d.janela) != 0; }, 10000))
            << qPrintable(d.janela) << " did not open";
        Teclas({"Escape"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return x11.JanelaVisivel(d.janela) == 0; }, 5000))
            << qPrintable(d.janela) << " did not close on Esc";
    }

    // The strip's buttons show a tooltip when the pointer rests on them.
    const auto dica = [&] {
        for (const Janela& j : JanelasDoPrograma())
            if (j.geometria.height() < 40 && j.geometria.width() > 30 && j.geometria.width() < 300) return true;
        return false;
    };
    EXPECT_FALSE(dica());
    x11.Move(resumo.center());
    x11.Move(QPoint(X_DE_VOLTA + 574, y + 11));  // the close button
    EXPECT_TRUE(QTest::qWaitFor(dica, 5000)) << "no tooltip on the close button";
    x11.Move(QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dica(); }, 5000));

    // "Sair" ends the program as the close button does.
    Escolhe({"Up"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return programa.state() == QProcess::NotRunning; }, 10000))
        << "\"Sair\" did not end the program";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0);
    EXPECT_EQ(Ini("IniWindows"), "0");
    EXPECT_TRUE(QDir(pasta + "/cfg/autostart").entryList(QDir::Files).isEmpty());
}

}  // namespace
