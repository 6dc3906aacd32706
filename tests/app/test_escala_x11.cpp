// The running program at other scales than 1 (QT_SCALE_FACTOR, a 192-dpi
// screen through Xft.dpi) and without a compositing manager, through the X
// server: the pointer moves and clicks at device pixels with xdotool, and
// what the user sees is read from the screen.
#include "support/CompositorFalso.h"
#include "support/TestPaths.h"
#include "support/X11Teste.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QtTest/QTest>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The test's own display.
const xteste::Display x11;

// The layout of the gadget in the toolkit's units, from the frame's place:
// the summary view at (364, 0) 198 x 145, the strip 23 wide at x 563 with
// its buttons 21 apart from y 0 (close, expand, configure, about, move).
QRect Resumo(QPoint quadro) { return QRect(quadro + QPoint(364, 0), QSize(198, 145)); }
QRect Faixa(QPoint quadro) { return QRect(quadro + QPoint(563, 0), QSize(23, 107)); }
QPoint Botao(QPoint quadro, int indice) { return quadro + QPoint(574, 11 + 21 * indice); }
constexpr int FECHAR = 0, MOVER = 4;

class Programa : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
        pasta = testpaths::freshDir(QStringLiteral("escala"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta + QStringLiteral("/cfg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), testpaths::freshDir(QStringLiteral("escala-run")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ini = pasta + QStringLiteral("/ConfigGadGet.Ini");
        QProcess gerador;
        gerador.start(testpaths::binary(QStringLiteral("retail-devdb")),
                      {pasta + QStringLiteral("/loja.fdb"), "--orders", "300", "--ini", ini});
        ASSERT_TRUE(gerador.waitForFinished(120000));
        ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
        x11.Move(QPoint(2, 2));
    }
    void TearDown() override { Encerra(); }

    void Acrescenta(const QByteArray& texto) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(texto);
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
    void Encerra() {
        if (programa.state() == QProcess::NotRunning) return;
        programa.kill();
        programa.waitForFinished(5000);
    }

    QString Ini(const char* chave) {
        QSettings s(ini, QSettings::IniFormat);
        return s.value(QStringLiteral("GadGetABCVendedores/") + chave).toString();
    }

    QString pasta, ini;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess programa;
};

// --- scales ---------------------------------------------------------------------

struct CasoEscala {
    const char* nome;
    double escala;         // device pixels per unit of the toolkit
    const char* fator;     // QT_SCALE_FACTOR, or null
    const char* xftDpi;    // Xft.dpi of the screen's resources, or null
};

class Escala : public Programa, public ::testing::WithParamInterface<CasoEscala> {
protected:
    void SetUp() override {
        Programa::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const CasoEscala& c = GetParam();
        if (c.fator) env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(c.fator));
        if (c.xftDpi) {
            // What a desktop sets for a 192-dpi screen; Qt scales by it
            // (Xvfb's own -dpi is not seen: its RandR output reports 96).
            if (!x11.Executa(QStringLiteral("xprop"), {"-root", "RESOURCE_MANAGER"}).contains("not found"))
                GTEST_SKIP() << "the display has resources of its own";
            x11.Executa(QStringLiteral("xprop"), {"-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                                                  QStringLiteral("Xft.dpi:\t%1\n").arg(c.xftDpi)});
            recursos = true;
        }
    }
    void TearDown() override {
        Programa::TearDown();
        if (recursos) x11.Executa(QStringLiteral("xprop"), {"-root", "-remove", "RESOURCE_MANAGER"});
    }

    // A point or a rectangle in the toolkit's units on the screen, in device pixels.
    QPoint Pixel(QPoint p) const {
        return QPoint(int(std::lround(p.x() * GetParam().escala)), int(std::lround(p.y() * GetParam().escala)));
    }
    QRect Pixels(const QRect& r) const {
        const double e = GetParam().escala;
        return QRect(Pixel(r.topLeft()), QSize(int(r.width() * e), int(r.height() * e)));
    }

    bool recursos = false;
};

TEST_P(Escala, PonteiroFaixaArrasteELugarSalvo) {
    Acrescenta("\n[GadGetABCVendedores]\nSempreVisivel=1\nPosX=40\nPosY=100\nAtualizaDados=0\n");
    ASSERT_TRUE(Inicia()) << programa.readAllStandardError().toStdString();
    const QPoint quadro(40, 100);

    // Drawn at the scale, where the units put it; no strip before a hover.
    EXPECT_GT(x11.Desenhados(Pixels(Resumo(quadro).adjusted(20, 20, -20, -20))),
              Pixels(Resumo(quadro).adjusted(20, 20, -20, -20)).width() * 10)
        << "the summary view is not where PosX/PosY put it at this scale";
    EXPECT_EQ(x11.Desenhados(Pixels(Faixa(quadro))), 0) << "the strip shows before any hover";

    // Hover shows the strip.
    x11.Move(Pixel(Resumo(quadro).center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11.Desenhados(Pixels(Faixa(quadro))) > 100; }, 3000))
        << "no strip on hover";

    // The move button drags the gadget: 40 units left and 30 down, in device
    // pixels; the place is saved in the toolkit's units.
    const QPoint inicio = Pixel(Botao(quadro, MOVER));
    const QPoint desvio = Pixel(QPoint(-40, 30));
    x11.Arrasta(inicio, inicio + desvio);
    // Pointer positions become whole units: at 1.5 each end may be half a
    // unit off.
    const int folga = GetParam().escala == std::floor(GetParam().escala) ? 0 : 1;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(Ini("PosX").toInt() - 0) <= folga && std::abs(Ini("PosY").toInt() - 130) <= folga; },
        3000))
        << "PosX=" << Ini("PosX").toStdString() << " PosY=" << Ini("PosY").toStdString();
    const QPoint salvo(Ini("PosX").toInt(), Ini("PosY").toInt());

    // The close button answers at this scale too.
    x11.Move(Pixel(Resumo(salvo).center()));
    x11.Clica(Pixel(Botao(salvo, FECHAR)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return programa.state() == QProcess::NotRunning; }, 10000))
        << "the close button did not end the program";

    // The saved place brings the gadget back at the same place, and it
    // answers there.
    ASSERT_TRUE(Inicia()) << programa.readAllStandardError().toStdString();
    EXPECT_GT(x11.Desenhados(Pixels(Resumo(salvo).adjusted(20, 20, -20, -20))),
              Pixels(Resumo(salvo).adjusted(20, 20, -20, -20)).width() * 10)
        << "not back at the saved place";
    EXPECT_EQ(x11.Desenhados(Pixels(QRect(Resumo(quadro).topRight() + QPoint(-20, 10), QSize(15, 100)))), 0)
        << "still drawn at the old place";
    x11.Move(Pixel(Resumo(salvo).center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11.Desenhados(Pixels(Faixa(salvo))) > 100; }, 3000))
        << "no strip on hover after the restart";
}

INSTANTIATE_TEST_SUITE_P(
    Escalas, Escala,
    ::testing::Values(CasoEscala{"Fator2", 2.0, "2", nullptr}, CasoEscala{"Fator1_5", 1.5, "1.5", nullptr},
                      CasoEscala{"Dpi192", 2.0, nullptr, "192"}),
    [](const ::testing::TestParamInfo<CasoEscala>& info) { return std::string(info.param.nome); });

// --- without a compositing manager ------------------------------------------------

// A white window of the user's under the gadget.
class Branca : public QWidget {
public:
    Branca() {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }
};

// The median, over `r`, of each pixel's brightest channel.
int MedianaBrilho(const QImage& tela, const QRect& r) {
    std::vector<int> valores;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = tela.pixel(x, y);
            valores.push_back(std::max({qRed(c), qGreen(c), qBlue(c)}));
        }
    std::nth_element(valores.begin(), valores.begin() + valores.size() / 2, valores.end());
    return valores[valores.size() / 2];
}

bool Branco(const QImage& tela, QPoint p) {
    const QRgb c = tela.pixel(p);
    return qRed(c) >= 240 && qGreen(c) >= 240 && qBlue(c) >= 240;
}

// The panel's own colours are dark greys (brightest channel 33 to 66, about
// 45 in the middle) with light text: at 40 % shown over white by a
// compositor, lighter still. Without one, the X server shows what a
// translucent window draws darkened by its opacity (at 40 %: below 27, the
// text black): that is the black block the gadget must not show.
constexpr int BRILHO_OPACO = 36;

TEST_F(Programa, SemCompositorOPainelEhOpacoEOsCantosMostramAJanelaDeBaixo) {
    Branca abaixo;
    abaixo.setGeometry(250, 150, 750, 400);
    abaixo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&abaixo));
    Acrescenta("\n[GadGetABCVendedores]\nSempreVisivel=1\nPosX=300\nPosY=200\nAtualizaDados=0\nTransparencia=40\n");
    ASSERT_TRUE(Inicia()) << programa.readAllStandardError().toStdString();
    const QPoint quadro(300, 200);
    const QRect resumo = Resumo(quadro);
    const QRect miolo = resumo.adjusted(8, 30, -8, -30);

    QImage tela = x11.Tela();
    EXPECT_GE(MedianaBrilho(tela, miolo), BRILHO_OPACO) << "the panel is a dark block at 40 % without a compositor";
    // The text is light (the set of the opaque panel), so it reads.
    int claros = 0;
    for (int y = miolo.top(); y <= miolo.bottom(); ++y)
        for (int x = miolo.left(); x <= miolo.right(); ++x)
            if (qGray(tela.pixel(x, y)) > 130) ++claros;
    EXPECT_GT(claros, 200) << "no light text on the panel";
    // Outside the rounded corners the white window shows, not black.
    for (const QPoint canto : {resumo.topLeft(), resumo.topRight(), resumo.bottomLeft(), resumo.bottomRight()})
        EXPECT_TRUE(Branco(tela, canto)) << "square corner at " << canto.x() << "," << canto.y() << ": "
                                          << QColor(tela.pixel(canto)).name().toStdString();
    // At the corners of the strip's buttons.
    x11.Move(resumo.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11.Desenhados(Faixa(quadro)) > 100; }, 3000)) << "no strip on hover";
    tela = x11.Tela();
    const QRect faixa = Faixa(quadro);
    for (const QPoint ponto : {faixa.topLeft(), faixa.topRight(), QPoint(faixa.left(), faixa.top() + 22),
                               faixa.bottomLeft(), faixa.bottomRight()})
        EXPECT_TRUE(Branco(tela, ponto)) << "black at " << ponto.x() << "," << ponto.y() << ": "
                                          << QColor(tela.pixel(ponto)).name().toStdString();

    // A compositing manager that starts is followed at once: the opacity
    // chosen applies (this stand-in composites nothing, so the X server
    // shows the translucent panel darkened), and again opaque when it ends.
    x11.Move(QPoint(2, 2));
    {
        CompositorFalso compositor;
        ASSERT_TRUE(compositor.Ativo());
        EXPECT_TRUE(QTest::qWaitFor([&] { return MedianaBrilho(x11.Tela(), miolo) < BRILHO_OPACO - 8; }, 5000))
            << "the opacity was not applied when a compositor started";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return MedianaBrilho(x11.Tela(), miolo) >= BRILHO_OPACO; }, 5000))
        << "not opaque again when the compositor ended";
}

}  // namespace
