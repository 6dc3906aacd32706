// The about box: the gadget's texts, the defaults of a gadget without
// information, the layout, "OK", and placement at every opening.
#include "AmbienteDialogos.h"

#include "dialogs/UAbout.h"
#include "gadgets/TGadgetABC.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace dialogosteste;

namespace {

// A gadget that never sets its information.
class TGadgetSemInformacoes : public TGadgetABC {
public:
    // The constructor only hands the owner to TGadgetABC, and the three overrides do nothing, so
    // no call sets a title, version or text; the about box must then fall back to its defaults for
    // this gadget.
    explicit TGadgetSemInformacoes(QWidget* AOwner) : TGadgetABC(AOwner) {}
    void RConfClick(QObject*) override {}
    void RAboutClick(QObject*) override {}
    void IniciarGadget(QObject*) override {}
};

// Opens the about box with the gadget's button; `acao` runs on the shown box,
// then "OK" is clicked.
bool AbreSobre(TABCVendedores& gadget, const std::function<void(TfrmAbout*)>& acao) {
    // Stays false when the timer fires with no visible about box, so the caller's ASSERT_TRUE
    // fails instead of the checks being silently skipped.
    bool mostrado = false;
    // Queued before RAboutClick so that it fires from the event loop that runs while the box is
    // open; the lambda captures the locals by reference, so it has to fire before AbreSobre
    // returns.
    QTimer::singleShot(0, [&] {
        if (!frmAbout || !frmAbout->isVisible()) return;
        mostrado = true;
        acao(frmAbout);
        // A real mouse click on btnOk is the path that must close the box, checked right after by
        // its visibility.
        QTest::mouseClick(frmAbout->btnOk, Qt::LeftButton);
        EXPECT_FALSE(frmAbout->isVisible());
    });
    // Called with the gadget as sender, as its own button would; the box shown is the global
    // frmAbout, which later openings reuse.
    gadget.RAboutClick(&gadget);
    return mostrado;
}

}  // namespace

// The box has the fixed size 380×204, the same rectangle Rectangle1 gets in the layout test, and
// keyboard focus starts on OK.
TEST(Sobre, TextosDaGadgetDeRanking) {
    Ambiente a;
    ASSERT_TRUE(AbreSobre(*a.gadget, [](TfrmAbout* f) {
        EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Duvuzez ev Urivariruv"));
        EXPECT_EQ(f->lblVersao->text(), QStringLiteral("21.08de"));
        EXPECT_EQ(f->lblRelCons->text(), QStringLiteral("Morvel - Relatório de Faturamento por Pedido"));
        EXPECT_EQ(f->txtDescricao->text(),
                  QStringLiteral("Esta gadget exibe um ranking dos vendedores que, de acordo com a escolha do "
                                 "usuário, mais venderam, mais renderam lucros ou geraram os maiores montantes de "
                                 "venda."));
        EXPECT_EQ(f->focusWidget(), f->btnOk);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("About"));
        EXPECT_EQ(f->size(), QSize(380, 204));
    }));
}

// Loading the gadget without information after the ranking gadget checks that every field is
// overwritten: title and version go to defaults and both texts become empty instead of keeping the
// first gadget's values.
TEST(Sobre, GadgetSemInformacoes) {
    Ambiente a;
    TGadgetSemInformacoes semInfo(a.frm.get());
    // Built directly, without RAboutClick, so CarregaInformacoes runs without the box being shown
    // or placed.
    frmAbout = new TfrmAbout();
    frmAbout->CarregaInformacoes(a.gadget.get());
    frmAbout->CarregaInformacoes(&semInfo);
    EXPECT_EQ(frmAbout->lblTitulo->text(), QStringLiteral("Panora Ravided"));
    EXPECT_EQ(frmAbout->lblVersao->text(), QStringLiteral("17.04bb"));
    EXPECT_EQ(frmAbout->lblRelCons->text(), QString());
    EXPECT_EQ(frmAbout->txtDescricao->text(), QString());

    frmAbout->CarregaInformacoes(nullptr);  // none: unchanged
    EXPECT_EQ(frmAbout->lblTitulo->text(), QStringLiteral("Panora Ravided"));
}

// Each control is paired with its rectangle in the box's own coordinates; an empty text in the
// table means the caption is not compared, as for labels filled from a gadget.
TEST(Sobre, LayoutERotulos) {
    frmAbout = new TfrmAbout();
    TfrmAbout* f = frmAbout;
    const struct {
        QWidget* controle;
        QRect lugar;
        QString texto;
    } lugares[] = {
        {f->Rectangle1, QRect(0, 0, 380, 204), {}},
        {f->imgIcone, QRect(17, 4, 55, 55), {}},
        {f->lblTitulo, QRect(75, 15, 288, 32), {}},
        {f->lblVer, QRect(5, 61, 76, 15), QStringLiteral("Versão:")},
        {f->lblVersao, QRect(85, 61, 290, 15), {}},
        {f->lblRC, QRect(5, 82, 76, 15), QStringLiteral("Equivalência:")},
        {f->lblRelCons, QRect(85, 82, 290, 15), {}},
        {f->lblDesc, QRect(5, 103, 76, 15), QStringLiteral("Descrição:")},
        {f->txtDescricao, QRect(87, 103, 286, 62), {}},
        {f->btnOk, QRect(150, 173, 80, 22), QStringLiteral("OK")},
        {f->imgLogo, QRect(320, 176, 53, 17), {}},
    };
    for (const auto& l : lugares) {
        EXPECT_EQ(l.controle->geometry(), l.lugar) << qPrintable(l.controle->objectName());
        // Only QLabel captions are compared; for a control of another type the table's text is not
        // checked.
        if (auto* label = qobject_cast<QLabel*>(l.controle); label && !l.texto.isEmpty()) {
            EXPECT_EQ(label->text(), l.texto);
        }
    }
    EXPECT_TRUE(f->txtDescricao->wordWrap());
    EXPECT_EQ(f->txtDescricao->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // Only the horizontal bits are compared, so any vertical alignment of lblVer passes.
    EXPECT_EQ(f->lblVer->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(f->lblTitulo->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(f->imgIcone->pixmap().isNull());
    EXPECT_FALSE(f->imgLogo->pixmap().isNull());
    // Palettes from style sheets are applied at polish time; reading colours before that could
    // return the default palette.
    f->lblTitulo->ensurePolished();
    f->lblVer->ensurePolished();
    EXPECT_EQ(f->lblTitulo->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x80));
    EXPECT_EQ(f->lblVer->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x00));
}

// The enter event carries (5, 5) as local, scene and global position; QTRY_COMPARE keeps
// processing events until the colour matches or it times out.
TEST(Sobre, BotaoOkMudaDeCorComOPonteiro) {
    frmAbout = new TfrmAbout();
    frmAbout->show();
    TBotaoClaro* ok = frmAbout->btnOk;
    EXPECT_EQ(ok->CorFundo(), TBotaoClaro::CorNormal());
    QEnterEvent entrar(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(ok, &entrar);
    QTRY_COMPARE(ok->CorFundo(), TBotaoClaro::CorSobre());
    QEvent sair(QEvent::Leave);
    QApplication::sendEvent(ok, &sair);
    QTRY_COMPARE(ok->CorFundo(), TBotaoClaro::CorNormal());
    frmAbout->hide();
}

// The second opening must reuse the same frmAbout object yet place it again over the view then
// visible.
TEST(Sobre, SegundaAberturaReposicionaEReaproveita) {
    Ambiente a;
    QPoint primeira, segunda;
    ASSERT_TRUE(AbreSobre(*a.gadget, [&](TfrmAbout* f) { primeira = f->pos(); }));
    TfrmAbout* dialogo = frmAbout;

    // The gadget moves and switches to its summary view.
    a.gadget->rtgGadget->move(a.gadget->rtgGadget->pos() - QPoint(150, -40));
    // Minimise, maximise, minimise leaves the summary view showing after a full round trip through
    // both views.
    a.gadget->RMinimizarClick(a.gadget.get());
    a.gadget->RMaximizarClick(a.gadget.get());
    a.gadget->RMinimizarClick(a.gadget.get());
    // The visible view is read at run time rather than assumed.
    TRetangulo* visao = a.gadget->rtgResumo->isHidden() ? a.gadget->rtgDetalhe : a.gadget->rtgResumo;
    ASSERT_TRUE(AbreSobre(*a.gadget, [&](TfrmAbout* f) { segunda = f->pos(); }));
    EXPECT_EQ(frmAbout, dialogo);
    const QPoint g = a.gadget->rtgGadget->pos();
    // Example: for the 198-wide summary view at x 364, (198 - 380) / 2 = -91, so the box's left =
    // gx + 273; integer division truncates, hence the tolerance of 1 below.
    const int esperadoX = g.x() + visao->x() + (visao->width() - 380) / 2;
    // The gadget moved 150 left and 40 down, so an unchanged position would mean the box was not
    // placed again.
    EXPECT_NE(segunda, primeira);
    EXPECT_NEAR(segunda.x(), esperadoX, 1);
    EXPECT_EQ(segunda.y(), g.y());
}
