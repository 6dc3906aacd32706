// The program on the X display, started on a generated database: the gadget
// shows at its default place with the summary view filled.
#include "support/TestPaths.h"
#include "support/X11Teste.h"

#include <QImage>
#include <QProcess>
#include <QtTest/QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

class ProgramaRanking : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = testpaths::freshDir(QStringLiteral("gadget-tela"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta + QStringLiteral("/cfg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), testpaths::freshDir(QStringLiteral("gadget-tela-run")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    }
    QString pasta;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

// How many pixels of the rectangle `r` of `img` stand out (text) from its
// commonest colour (the background).
int Destaques(const QImage& img, const QRect& r) {
    std::map<QRgb, int> contagem;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++contagem[img.pixel(x, y) & 0xFFFFFFu];
    const auto moda = std::max_element(contagem.begin(), contagem.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const QColor fundo(moda->first);
    int destaque = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c(img.pixel(x, y));
            if (std::abs(c.lightness() - fundo.lightness()) > 60) ++destaque;
        }
    return destaque;
}

TEST_F(ProgramaRanking, NaTelaOResumoApareceNoLugarPadraoPreenchido) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString banco = pasta + QStringLiteral("/loja.fdb");
    const QString ini = pasta + QStringLiteral("/ConfigGadGet.Ini");
    QProcess gerador;
    gerador.start(testpaths::binary(QStringLiteral("retail-devdb")), {banco, "--orders", "500", "--ini", ini});
    ASSERT_TRUE(gerador.waitForFinished(120000));
    ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();

    QProcess programa;
    programa.setProcessEnvironment(env);
    programa.start(testpaths::binary(QStringLiteral("rankvendedores")), {"--config", ini});
    ASSERT_TRUE(programa.waitForStarted(10000));
    const xteste::Display x11;
    const bool janela = QTest::qWaitFor(
        [&] {
            return !x11.Executa("xdotool", {"search", "--onlyvisible", "--pid", QString::number(programa.processId())})
                        .trimmed()
                        .isEmpty() ||
                   programa.state() != QProcess::Running;
        },
        30000);
    ASSERT_TRUE(janela);
    ASSERT_EQ(programa.state(), QProcess::Running) << programa.readAllStandardError().toStdString();
    QTest::qWait(1500);  // the first refresh and the paint

    const QString tela = pasta + QStringLiteral("/tela.png");
    x11.Executa("import", {"-window", "root", tela});
    programa.kill();
    programa.waitForFinished(5000);
    const QImage img(tela);
    ASSERT_FALSE(img.isNull());

    // Default place: the frame (the detail view's 569 + the strip 23 + 10)
    // at the top right, 20 from the top; the summary view at (364, 0) in it.
    const QPoint resumo(img.width() - 602 + 364, 20);
    const int linhas[5] = {30, 45, 61, 76, 91};
    for (int i = 0; i < 5; ++i) {
        // Beyond where a " - " placeholder would end, a name draws text; the
        // same band left of the frame, where nothing is drawn, has none.
        const QRect faixa(resumo + QPoint(50, linhas[i] + 2), QSize(120, 11));
        EXPECT_GT(Destaques(img, faixa), 15) << "row " << i + 1;
        EXPECT_EQ(Destaques(img, faixa.translated(-700, 0)), 0) << "row " << i + 1;
    }
}

}  // namespace
