/*
 * Builds the about box by hand, at fixed coordinates in a 380×204 frameless window. A painted
 * background widget holds every label, both SVG images and the OK button, and the style sheet is
 * applied once they all exist. CarregaInformacoes fills the four empty value labels from a gadget
 * before each showing, and OK closes the box through the guard. The global frmAbout points at the
 * one instance, and the destructor clears it, so a deleted box is made again on its next use.
 */
#include "dialogs/UAbout.h"

#include "desktop/Guard.h"
#include "assets/Recursos.h"
#include "dialogs/BotaoClaro.h"
#include "dialogs/FontesDialogos.h"
#include "dialogs/JanelaDialogo.h"
#include "gadgets/TGadget.h"
#include "gadgets/TStyleBook.h"

#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// Null until AbreSobre first creates the box, and again after that box is destroyed.
TfrmAbout* frmAbout = nullptr;

namespace {

// The background: a rounded rectangle fading from white at the top to light
// grey at the bottom.
class TFundoSobre : public QWidget {
public:
    explicit TFundoSobre(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Both end points share the middle x, so the colour changes only from top to bottom.
        QLinearGradient gradiente(QPointF(width() * 0.5, 0), QPointF(width() * 0.5, height()));
        gradiente.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
        gradiente.setColorAt(1.0, QColor(0xB6, 0xB6, 0xB6));
        QPainterPath caminho;
        // The corners are rounded at 10 pixels; with the translucent background the dialog sets,
        // the area outside them stays see-through.
        caminho.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(caminho, gradiente);
    }
};

QLabel* NovoLabel(QWidget* pai, const QString& nome, const QString& texto, const QRect& lugar,
                  const QFont& fonte, Qt::Alignment alinhamento) {
    auto* label = new QLabel(texto, pai);
    label->setObjectName(nome);
    label->setGeometry(lugar);
    label->setFont(fonte);
    label->setAlignment(alinhamento);
    label->setWordWrap(false);
    // Plain text, so a gadget's title or description containing markup characters shows exactly as
    // given.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* NovaImagem(QWidget* pai, const QString& nome, const QString& arquivo, const QRect& lugar) {
    auto* imagem = new QLabel(pai);
    imagem->setObjectName(nome);
    imagem->setGeometry(lugar);
    // The SVG is rendered at the label's own size, so the image fills exactly the rectangle it is
    // given.
    imagem->setPixmap(RenderizaSvg(arquivo, lugar.size()));
    return imagem;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    PreparaJanelaDialogo(this, QStringLiteral("frmAbout"), QStringLiteral("About"), QSize(380, 204));

    Rectangle1 = new TFundoSobre(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    // The background covers the whole window, so the coordinates of its children are the window's
    // as well.
    Rectangle1->setGeometry(0, 0, 380, 204);

    // 10.5 is fractional, so FonteDialogo sets 7.875 points (10.5 × 72 / 96) instead of a pixel
    // size; the title's 20 becomes 20 pixels.
    const QFont tahoma = FonteDialogo(QStringLiteral("Tahoma"), 10.5);
    const QFont tahomaNegrito = FonteDialogo(QStringLiteral("Tahoma"), 10.5, true);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;

    imgIcone = NovaImagem(Rectangle1, QStringLiteral("imgIcone"), QStringLiteral("icone_programa.svg"),
                          QRect(17, 4, 55, 55));
    // The value labels start empty; CarregaInformacoes fills them.
    lblTitulo = NovoLabel(Rectangle1, QStringLiteral("lblTitulo"), QString(), QRect(75, 15, 288, 32),
                          FonteDialogo(QStringLiteral("Tahoma"), 20), Qt::AlignCenter);
    lblVersao = NovoLabel(Rectangle1, QStringLiteral("lblVersao"), QString(), QRect(85, 61, 290, 15), tahoma,
                          esquerda);
    lblVer = NovoLabel(Rectangle1, QStringLiteral("lblVer"), QStringLiteral("Versão:"), QRect(5, 61, 76, 15),
                       tahomaNegrito, direita);
    lblRC = NovoLabel(Rectangle1, QStringLiteral("lblRC"), QStringLiteral("Equivalência:"), QRect(5, 82, 76, 15),
                      tahomaNegrito, direita);
    lblRelCons = NovoLabel(Rectangle1, QStringLiteral("lblRelCons"), QString(), QRect(85, 82, 290, 15), tahoma,
                           esquerda);
    lblDesc = NovoLabel(Rectangle1, QStringLiteral("lblDesc"), QStringLiteral("Descrição:"), QRect(5, 103, 76, 15),
                        tahomaNegrito, direita);
    // The description is the only label that wraps, top-aligned inside its 62-pixel-high box.
    txtDescricao = NovoLabel(Rectangle1, QStringLiteral("txtDescricao"), QString(), QRect(87, 103, 286, 62), tahoma,
                             Qt::AlignLeft | Qt::AlignTop);
    txtDescricao->setWordWrap(true);

    btnOk = new TBotaoClaro(QStringLiteral("OK"), Rectangle1);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(150, 173, 80, 22);
    QFont fonteBotao = FontePadrao();
    fonteBotao.setBold(true);
    btnOk->setFont(fonteBotao);
    // Default and auto-default, so Enter pressed anywhere in the box presses OK.
    btnOk->setAutoDefault(true);
    btnOk->setDefault(true);

    imgLogo = NovaImagem(Rectangle1, QStringLiteral("imgLogo"), QStringLiteral("logo_fabricante.svg"),
                         QRect(320, 176, 53, 17));

    // The object names given above are what the sheet's rules can select.
    StyleBook1 = AplicaEstiloDialogo(this, QStringLiteral(":/dialogs/estilos/sobre.qss"));

    connect(btnOk, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOkClick(btnOk); }); });
}

TfrmAbout::~TfrmAbout() {
    // The global is cleared only when it points at this instance, so destroying any other instance
    // leaves the process's box in place.
    if (frmAbout == this) frmAbout = nullptr;
}

void TfrmAbout::CarregaInformacoes(TGadget* gadget) {
    // With no gadget, the labels keep their previous texts, which may be those of the last gadget
    // shown.
    if (!gadget) return;
    lblTitulo->setText(gadget->getTitulo());
    lblVersao->setText(gadget->getVersao());
    lblRelCons->setText(gadget->getRelCons());
    txtDescricao->setText(gadget->getDescricao());
}

// close() hides the box and ends the modal exec started by AbreSobre; the instance itself is kept.
void TfrmAbout::btnOkClick(QObject*) { close(); }
