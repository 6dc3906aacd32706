/*
 * Builds the two views of the ABC table gadget. The detail view gets a rank column, a description
 * column and four value columns split by lines, then the period, the branch and three totals. The
 * summary view gets five ranks, their descriptions, the branch and the period. Row labels are
 * created under fixed names, so that `AjustaColuna` and the concrete gadget can find them later by
 * name. `VerificaOpacidade` switches the host window's style sheet after the base class has
 * handled the pointer entering or leaving the close button.
 */
#include "gadgets/TGadgetABC.h"

#include "gadgets/TImagensIcones.h"
#include "gadgets/TStyleBook.h"

#include <QWidget>

namespace {

const QString TAHOMA = QStringLiteral("Tahoma");
constexpr int TAMANHO_FONTE = 10;
// y of the table rows 1 to 7 of the detail view and 1 to 5 of the summary view.
constexpr int LINHAS_DETALHE[7] = {30, 47, 65, 82, 99, 116, 133};
constexpr int LINHAS_RESUMO[5] = {30, 45, 61, 76, 91};

// Builds the text of a fixed rank label: the row number followed by a degree sign, so `Rank(3)`
// gives "3°".
QString Rank(int linha) { return QString::number(linha) + QChar(0x00B0); }

TLinha* CriaSeparador(TRetangulo* visao, int x) {
    auto* linha = new TLinha(visao);
    linha->setCor(COR_SEPARADOR);
    linha->setEspessura(1);
    // The line runs from y 30 to y 146, down from the first table row past the seventh, which sits
    // at y 133.
    linha->setGeometry(x, 30, 1, 116);
    return linha;
}

}  // namespace

TGadgetABC::TGadgetABC(QWidget* AOwner) : TGadgetResDet(AOwner) {
    const TImagensIcones* imagens = CriaImagensIcones();

    // Detail view. Its 570 x 215 picture covers it; only the top-left part shows.
    rtgDetalhe->setImagemPreenchimento(imagens->imgABCDet, TRetangulo::TModoImagem::LadoALado);
    rtgDetalhe->hide();
    // The view is slightly smaller than its 570 x 215 picture; `LadoALado` fills it from the top
    // left.
    rtgDetalhe->resize(569, 212);
    rtgDetalhe->move(rtgDetalhe->x(), -8);

    // A column of seven labels named `prefixo`1..7.
    const auto coluna = [this](const QString& prefixo, int x, int largura, TTextAlign alinhamento) {
        // Each label is named prefix plus row number from 1, for example "lblDesc" plus 1 gives
        // "lblDesc1", the names the filling looks up.
        for (int i = 0; i < 7; ++i)
            CriarLabel(rtgDetalhe, prefixo + QString::number(i + 1), TAHOMA, QString(), TAMANHO_FONTE, {}, x,
                       LINHAS_DETALHE[i], largura, alinhamento, false, false);
    };
    const auto titulo = [this](int x, int y, int largura, TTextAlign alinhamento) {
        auto* label = new TLabel(rtgDetalhe);
        ConfigLabel(label, TAHOMA, QString(), TAMANHO_FONTE, fsBold, x, y, largura, alinhamento, false, false);
        return label;
    };

    // The rank labels get no name and fixed text, so the filling cannot reach them by name and
    // leaves them as they are.
    for (int i = 0; i < 7; ++i)
        CriarLabel(rtgDetalhe, QString(), TAHOMA, Rank(i + 1), TAMANHO_FONTE, fsBold, 6, LINHAS_DETALHE[i], 18,
                   TTextAlign::Leading, false, true);

    lblTitDesc = new TLabel(rtgDetalhe);
    lblTitDesc->setNome(QStringLiteral("lblTitDesc"));
    ConfigLabel(lblTitDesc, TAHOMA, QString(), TAMANHO_FONTE, fsBold, 26, 12, 220, TTextAlign::Leading, false,
                false);
    // Each column starts where its title starts (x 26, width 220).
    coluna(QString::fromLatin1(COLUNAS_ABC[0]), 26, 220, TTextAlign::Leading);

    // Each separator sits between the columns it divides; for example, the second value column
    // ends at 294 + 59 = 353, and the third separator is at 354.
    lnSepar1 = CriaSeparador(rtgDetalhe, 247);
    lblTitPriVal = titulo(249, 12, 45, TTextAlign::Leading);
    coluna(QString::fromLatin1(COLUNAS_ABC[1]), 249, 45, TTextAlign::Center);

    lnSepar2 = CriaSeparador(rtgDetalhe, 292);
    lblTitSegVal = titulo(295, 12, 58, TTextAlign::Trailing);
    coluna(QString::fromLatin1(COLUNAS_ABC[2]), 294, 59, TTextAlign::Trailing);

    lnSepar3 = CriaSeparador(rtgDetalhe, 354);
    lblTitTerVal = titulo(363, 12, 66, TTextAlign::Trailing);
    coluna(QString::fromLatin1(COLUNAS_ABC[3]), 358, 71, TTextAlign::Trailing);

    lnSepar4 = CriaSeparador(rtgDetalhe, 433);
    lblTitQuaVal = titulo(440, 12, 50, TTextAlign::Trailing);
    coluna(QString::fromLatin1(COLUNAS_ABC[4]), 440, 55, TTextAlign::Trailing);

    lblPeriodMax = titulo(8, 149, 231, TTextAlign::Center);
    lblFilialMax = titulo(225, 149, 231, TTextAlign::Center);

    // Titles of the totals, styled directly: 22 high.
    const auto tituloTotal = [this](int x) {
        auto* texto = new TTexto(rtgDetalhe);
        texto->setFonte(TAHOMA);
        texto->setTamanhoFonte(TAMANHO_FONTE);
        texto->setEstiloFonte(fsBold);
        texto->setAltura(22);
        texto->setLargura(150);
        texto->setPosicao(x, 168);
        return texto;
    };
    // The three totals sit side by side at x 1, 150 and 302, each 150 wide, with each value below
    // its title.
    txtTotTit1 = tituloTotal(1);
    txtTotTit2 = tituloTotal(150);
    txtTotTit3 = tituloTotal(302);

    const auto valorTotal = [this](int x) {
        auto* texto = new TTexto(rtgDetalhe);
        ConfigLabel(texto, TAHOMA, QString(), TAMANHO_FONTE, {}, x, 187, 150, TTextAlign::Center, false, false);
        return texto;
    };
    lblTotValor1 = valorTotal(1);
    lblTotValor2 = valorTotal(150);
    lblTotValor3 = valorTotal(302);

    // Summary view, visible: the gadget starts in it. Its place in the frame
    // is (364, 0): a widget draws nothing outside its parent, so at y -4 the
    // top of its picture, rounded corners included, would be cut off. The
    // frame stays where the saved position puts it.
    rtgResumo->setImagemPreenchimento(imagens->imgABCRes, TRetangulo::TModoImagem::Esticada);
    rtgResumo->move(364, 0);
    // This fixes the summary view's size inside the frame at (364, 0).
    rtgResumo->resize(198, 145);

    lblTitResumo = new TLabel(rtgResumo);
    ConfigLabel(lblTitResumo, TAHOMA, QString(), 15, fsBold, 10, 6, 130, TTextAlign::Leading, false, true);
    for (int i = 0; i < 5; ++i)
        CriarLabel(rtgResumo, QString(), TAHOMA, Rank(i + 1), TAMANHO_FONTE, fsBold, 8, LINHAS_RESUMO[i], 18,
                   TTextAlign::Leading, false, true);
    for (int i = 0; i < 5; ++i)
        CriarLabel(rtgResumo, QStringLiteral("lblDescRes") + QString::number(i + 1), TAHOMA, QString(),
                   TAMANHO_FONTE, {}, 22, LINHAS_RESUMO[i], 165, TTextAlign::Leading, false, false);
    lblFilialMin = new TLabel(rtgResumo);
    ConfigLabel(lblFilialMin, TAHOMA, QString(), TAMANHO_FONTE, fsBold, 8, 107, 188, TTextAlign::Leading, false,
                false);
    lblPeriodMin = new TLabel(rtgResumo);
    ConfigLabel(lblPeriodMin, QStringLiteral("Segoe UI"), QString(), TAMANHO_FONTE, fsBold, 8, 120, 188,
                TTextAlign::Leading, false, false);
}

void TGadgetABC::AjustaColuna(const QString& Coluna, int X, int Width, TTextAlign AlinFonte) {
    // `i` runs from 0 to 7. The constructor names rows only from 1, so `Coluna`0 is found only if
    // something else created it; otherwise the null check skips it, like any other missing name.
    for (int i = 0; i <= 7; ++i) {
        auto* label = rtgDetalhe->Encontra<TElementoTexto>(Coluna + QString::number(i));
        if (!label) continue;
        label->setX(X);
        // A width of -1 keeps each label's current width.
        if (Width != -1) label->setLargura(Width);
        label->setAlinhamento(AlinFonte);
    }
}

void TGadgetABC::setEstilos(TStyleBook* StyleBook1, TStyleBook* StyleBook2) {
    FStyleBook1 = StyleBook1;
    FStyleBook2 = StyleBook2;
}

void TGadgetABC::VerificaOpacidade() {
    // With no host window there is no sheet to set.
    if (!frmPrincipal) return;
    // Only the view that is shown decides. For example, with the summary hidden and the detail
    // view at 0.6, `StyleBook2` is chosen; at exactly 0.8, `StyleBook1` is chosen.
    const double opacidade = rtgResumo->isHidden() ? rtgDetalhe->Opacidade() : rtgResumo->Opacidade();
    TStyleBook* estilo = opacidade < 0.8 ? FStyleBook2.data() : FStyleBook1.data();
    // A style set that was never given, or has since been destroyed, reads as null through its
    // `QPointer`, so the sheet stays as it is.
    if (!estilo) return;
    // Applying a sheet restyles every element; only when it changes.
    if (frmPrincipal->styleSheet() != estilo->FolhaEstilo()) frmPrincipal->setStyleSheet(estilo->FolhaEstilo());
}

void TGadgetABC::RFecharMouseEnter(QObject* Sender) {
    // The base handling runs first, so the style set is chosen from the opacity it leaves behind.
    TGadgetResDet::RFecharMouseEnter(Sender);
    VerificaOpacidade();
}

void TGadgetABC::RFecharMouseLeave(QObject* Sender) {
    TGadgetResDet::RFecharMouseLeave(Sender);
    VerificaOpacidade();
}
