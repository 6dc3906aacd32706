// Where the dialogs are placed: over the gadget's visible view, then kept on
// the primary screen.
#include "AmbienteDialogos.h"

#include "dialogs/UConfGadGet.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dialogosteste;

namespace {
struct CasoPosicao {
    const char* nome;
    QPoint gadget;       // rtgGadget's position
    QSize dialogo;       // size of the dialog
    bool resumo;         // the summary view shows (else the detail view)
    QPoint esperado;     // -1 for "screen width/height minus the dialog's"
};

QSize Tela() { return QGuiApplication::primaryScreen()->geometry().size(); }

int Resolve(int valor, int tela, int tamanho) { return valor == -1 ? tela - tamanho : valor; }
}  // namespace

class PosicaoDialogo : public ::testing::TestWithParam<CasoPosicao> {};

TEST_P(PosicaoDialogo, SobreAVisaoEDentroDaTela) {
    const CasoPosicao& c = GetParam();
    Ambiente a;
    if (c.resumo) a.gadget->RMinimizarClick(a.gadget.get());
    TRetangulo* visao = c.resumo ? a.gadget->rtgResumo : a.gadget->rtgDetalhe;
    ASSERT_EQ(visao->isHidden(), false);
    // The summary view: 198 wide, at (364, 0) in the frame.
    ASSERT_EQ(visao->pos(), QPoint(364, 0));
    ASSERT_EQ(visao->width(), 198);
    a.gadget->rtgGadget->move(c.gadget);

    QWidget dialogo;
    dialogo.setFixedSize(c.dialogo);
    a.gadget->VerificaPosForm(&dialogo, visao);
    a.gadget->VerificaMargens(&dialogo);
    const QPoint esperado(Resolve(c.esperado.x(), Tela().width(), c.dialogo.width()),
                          Resolve(c.esperado.y(), Tela().height(), c.dialogo.height()));
    EXPECT_EQ(dialogo.pos(), esperado);
}

// Over the 198-wide summary view at (364, 0) of the frame, a 400-wide
// dialog is centred: left = gx + 364 + (198 - 400) / 2 = gx + 263, top = gy.
// A dialog as wide as the view lies on it: left = gx + 364, top = gy + 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, PosicaoDialogo,
    ::testing::Values(CasoPosicao{"exemplo", {0, 100}, {400, 300}, true, {263, 100}},
                      CasoPosicao{"bordaEsquerda", {-300, 100}, {400, 300}, true, {0, 100}},
                      CasoPosicao{"bordaDireita", {5000, 100}, {400, 300}, true, {-1, 100}},
                      CasoPosicao{"bordaSuperior", {0, -40}, {400, 300}, true, {263, 0}},
                      CasoPosicao{"bordaInferior", {0, 5000}, {400, 300}, true, {263, -1}},
                      CasoPosicao{"cantoInferiorDireito", {5000, 5000}, {400, 300}, true, {-1, -1}},
                      CasoPosicao{"metadeParaOPar", {1, 100}, {199, 300}, true, {364, 100}},
                      CasoPosicao{"metadeParaOParAcima", {2, 100}, {199, 300}, true, {366, 100}},
                      CasoPosicao{"mesmaLargura", {0, 100}, {198, 300}, true, {364, 100}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(PosicaoDialogo, ConfiguracaoAbreSobreAVisaoVisivelNaPrimeiraAba) {
    Ambiente a;
    a.gadget->rtgGadget->move(0, 200);
    QPoint lugar;
    int aba = -1;
    FrmConfiguracao = new TFrmConfiguracao(a.gadget.get());
    FrmConfiguracao->tbcConfig->setCurrentIndex(1);
    QTimer::singleShot(0, [&] {
        lugar = FrmConfiguracao->pos();
        aba = FrmConfiguracao->tbcConfig->currentIndex();
        FrmConfiguracao->close();
    });
    a.gadget->RConfClick(a.gadget.get());
    TRetangulo* visao = a.gadget->rtgResumo->isHidden() ? a.gadget->rtgDetalhe : a.gadget->rtgResumo;
    const double esquerda = 0 + visao->x() + (visao->width() - 227) / 2.0;
    ASSERT_GE(esquerda, 0);
    ASSERT_LE(esquerda + 227, QGuiApplication::primaryScreen()->geometry().width());
    EXPECT_NEAR(lugar.x(), esquerda, 0.5);
    EXPECT_EQ(lugar.y(), 200);
    EXPECT_EQ(aba, 0);
    EXPECT_EQ(ggtABCVend, a.gadget.get());
}
