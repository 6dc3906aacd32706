/*
 * Implements the element tree on Qt widgets. Each element joins its owning element's list when it
 * is built, leaves it when it is destroyed, and keeps its name unique there, matched without
 * regard to case. Every paintEvent reads OpacidadeHerdada first, which multiplies the element's
 * opacity by that of each element it sits in. Rectangles pass their mouse events to
 * TratarMousePress and TratarMouseRelease, which turn a left press and a release inside the bounds
 * into OnClick, running every handler through RunGuarded. Text elements share the font, auto-size
 * and shrink-to-fit logic; TLabel and TTexto supply the text and its colour.
 */
#include "gadgets/Elementos.h"

#include "desktop/Guard.h"

#include <QBitmap>
#include <QEnterEvent>
#include <QImage>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <stdexcept>

// ---------------------------------------------------------------------------
// TElemento

TElemento::TElemento(QWidget* widget, QObject* dono) : FWidget(widget), FDono(dono) {
    // The cast gives null when the owner is a plain QObject such as the host window; then no owner
    // list holds this element and names go unchecked.
    FDonoElemento = dynamic_cast<TElemento*>(dono);
    if (FDonoElemento) FDonoElemento->FComponentes.append(this);
}

TElemento::~TElemento() {
    // Owned elements may outlive this one, so they are detached first; otherwise their destructors
    // would call removeOne on a list that is already freed.
    for (TElemento* componente : std::as_const(FComponentes)) componente->FDonoElemento = nullptr;
    if (FDonoElemento) FDonoElemento->FComponentes.removeOne(this);
}

// A linear search in creation order that returns the first case-insensitive match, so "Botao"
// finds "botao".
TElemento* TElemento::EncontraComponente(const QString& nome) const {
    if (nome.isEmpty()) return nullptr;
    for (TElemento* componente : FComponentes)
        if (componente->Nome().compare(nome, Qt::CaseInsensitive) == 0) return componente;
    return nullptr;
}

void TElemento::setNome(const QString& nome) {
    if (!nome.isEmpty() && FDonoElemento) {
        // Renaming an element to its own name, in any letter case, passes, because the match found
        // is this element itself.
        TElemento* existente = FDonoElemento->EncontraComponente(nome);
        if (existente && existente != this)
            throw std::invalid_argument(
                QStringLiteral("Já existe um componente com o nome \"%1\".").arg(nome).toStdString());
    }
    // The name lives in the widget's objectName, which is what Nome reads back.
    FWidget->setObjectName(nome);
}

void TElemento::setOpacidade(double valor) {
    valor = std::clamp(valor, 0.0, 1.0);
    // Adding 1.0 to both sides lets qFuzzyCompare work near zero, where two zeros would otherwise
    // never compare equal. An unchanged value is stored without a repaint.
    if (qFuzzyCompare(1.0 + valor, 1.0 + FOpacidade)) {
        FOpacidade = valor;
        return;
    }
    FOpacidade = valor;
    // Repainting the element repaints everything drawn in it.
    FWidget->update();
}

double TElemento::OpacidadeHerdada() const {
    double opacidade = FOpacidade;
    // Every ancestor widget is visited, but only those that are elements count. For example, an
    // element at 0.5 inside a view at 0.8 draws at 0.4.
    for (QWidget* pai = FWidget->parentWidget(); pai; pai = pai->parentWidget())
        if (auto* elemento = dynamic_cast<TElemento*>(pai)) opacidade *= elemento->FOpacidade;
    return opacidade;
}

void TElemento::setPosicao(double x, double y) { FWidget->move(qRound(x), qRound(y)); }
void TElemento::setX(double x) { FWidget->move(qRound(x), FWidget->y()); }
void TElemento::setY(double y) { FWidget->move(FWidget->x(), qRound(y)); }
// A negative width rounds and then clamps to 0, so resize never receives a negative size.
void TElemento::setLargura(double largura) { FWidget->resize(std::max(0, qRound(largura)), FWidget->height()); }
void TElemento::setAltura(double altura) { FWidget->resize(FWidget->width(), std::max(0, qRound(altura))); }

void TElemento::TratarMousePress(QMouseEvent* evento) {
    // Accepting the event stops it from reaching the parent widget. Only the left button arms the
    // click.
    evento->accept();
    if (evento->button() == Qt::LeftButton) FPressionado = true;
    // The handler is copied, so it stays alive even if it reassigns OnMouseDown while it runs.
    const TMouseEvent handler = OnMouseDown;
    if (!handler) return;
    const QPointF p = evento->position();
    const TShiftState shift{evento->buttons(), evento->modifiers()};
    const Qt::MouseButton botao = evento->button();
    QWidget* sender = FWidget;
    RunGuarded([&] { handler(sender, botao, shift, float(p.x()), float(p.y())); });
}

void TElemento::TratarMouseRelease(QMouseEvent* evento) {
    evento->accept();
    // This is worked out before FPressionado is cleared. A click needs a left press that began on
    // this element and a release inside its rectangle.
    const bool clique = FPressionado && evento->button() == Qt::LeftButton &&
                        FWidget->rect().contains(evento->position().toPoint());
    if (evento->button() == Qt::LeftButton) FPressionado = false;
    QWidget* sender = FWidget;
    if (const TMouseEvent handler = OnMouseUp) {
        const QPointF p = evento->position();
        const TShiftState shift{evento->buttons(), evento->modifiers()};
        const Qt::MouseButton botao = evento->button();
        RunGuarded([&] { handler(sender, botao, shift, float(p.x()), float(p.y())); });
    }
    // OnClick runs after OnMouseUp, using the click state captured before the release handler ran.
    if (clique) {
        if (const TNotifyEvent handler = OnClick) RunGuarded([&] { handler(sender); });
    }
}

void TElemento::TratarEnter() {
    if (const TNotifyEvent handler = OnMouseEnter) {
        QWidget* sender = FWidget;
        RunGuarded([&] { handler(sender); });
    }
}

void TElemento::TratarLeave() {
    if (const TNotifyEvent handler = OnMouseLeave) {
        QWidget* sender = FWidget;
        RunGuarded([&] { handler(sender); });
    }
}

// ---------------------------------------------------------------------------
// TRetangulo

TRetangulo::TRetangulo(QObject* dono, QWidget* pai) : QWidget(pai), TElemento(this, dono) {
    resize(50, 50);
    show();
}

void TRetangulo::setCorPreenchimento(const QColor& cor) {
    FCorPreenchimento = cor;
    // Setting a colour drops any picture, since Pinta prefers the picture whenever one is set.
    FImagem = QPixmap();
    AtualizaForma();
    update();
}

void TRetangulo::setImagemPreenchimento(const QPixmap& imagem, TModoImagem modo) {
    FImagem = imagem;
    FModoImagem = modo;
    AtualizaForma();
    update();
}

void TRetangulo::setCorContorno(const QColor& cor) {
    FCorContorno = cor;
    AtualizaForma();
    update();
}

void TRetangulo::Pinta(QPainter& pintor) const {
    const QRect area = rect();
    if (!FImagem.isNull()) {
        // Tiled drawing uses the picture at its natural size; the other mode stretches it to the
        // rectangle with smooth scaling.
        if (FModoImagem == TModoImagem::LadoALado)
            pintor.drawTiledPixmap(area, FImagem);
        else {
            pintor.setRenderHint(QPainter::SmoothPixmapTransform);
            pintor.drawPixmap(area, FImagem);
        }
    } else if (FCorPreenchimento.alpha() > 0) {
        pintor.fillRect(area, FCorPreenchimento);
    }
    // The area is shrunk by one pixel so that the 1-pixel pen stays inside. A 50x50 rectangle is
    // outlined from 0,0 to 49,49.
    if (FCorContorno.alpha() > 0 && !area.isEmpty()) {
        pintor.setPen(QPen(FCorContorno, 1));
        pintor.setBrush(Qt::NoBrush);
        pintor.drawRect(area.adjusted(0, 0, -1, -1));
    }
}

void TRetangulo::paintEvent(QPaintEvent*) {
    const double opacidade = OpacidadeHerdada();
    // At zero inherited opacity nothing is painted at all.
    if (opacidade <= 0.0) return;
    QPainter pintor(this);
    pintor.setOpacity(opacidade);
    Pinta(pintor);
}

void TRetangulo::AtualizaForma() {
    // Clearing the cached size forces FormaDesenhada to recompute the covered pixels after the
    // fill or outline changes.
    FTamanhoCobertos = QSize();
    AtualizaFormaEntrada(this);
}

std::optional<QRegion> TRetangulo::FormaDesenhada() const {
    // A colour fill with no picture, or any visible outline, covers the whole rectangle.
    if ((FImagem.isNull() && FCorPreenchimento.alpha() > 0) || FCorContorno.alpha() > 0) return QRegion(rect());
    // With no picture, a transparent fill and a transparent outline, nothing is drawn, and no
    // value is returned.
    if (FImagem.isNull()) return std::nullopt;
    // The cache is keyed on size, so it is rebuilt after a resize or after AtualizaForma clears
    // it.
    if (FTamanhoCobertos != size()) {
        // The pixels the picture covers as it is drawn (stretched or tiled),
        // however faintly: the views' opacity does not change the shape.
        FTamanhoCobertos = size();
        FCobertos = QRegion();
        if (size().isEmpty()) return FCobertos;
        // Pinta draws into an offscreen image at full opacity, so the shape does not depend on the
        // current opacity.
        QImage desenho(size(), QImage::Format_ARGB32_Premultiplied);
        desenho.fill(Qt::transparent);
        {
            QPainter pintor(&desenho);
            Pinta(pintor);
        }
        // In this one-bit mask, bit 1 marks every pixel that has any alpha above zero.
        QImage cobertos(size(), QImage::Format_MonoLSB);
        cobertos.setColorTable({qRgb(0xFF, 0xFF, 0xFF), qRgb(0, 0, 0)});  // color0, color1
        cobertos.fill(0);
        for (int y = 0; y < desenho.height(); ++y) {
            const auto* linha = reinterpret_cast<const QRgb*>(desenho.constScanLine(y));
            for (int x = 0; x < desenho.width(); ++x)
                if (qAlpha(linha[x]) > 0) cobertos.setPixel(x, y, 1);
        }
        FCobertos = QRegion(QBitmap::fromImage(cobertos));
    }
    return FCobertos;
}

void TRetangulo::mousePressEvent(QMouseEvent* evento) { TratarMousePress(evento); }
void TRetangulo::mouseReleaseEvent(QMouseEvent* evento) { TratarMouseRelease(evento); }
void TRetangulo::enterEvent(QEnterEvent*) { TratarEnter(); }
void TRetangulo::leaveEvent(QEvent*) { TratarLeave(); }

// ---------------------------------------------------------------------------
// TElementoTexto

namespace {

// Center, like any value not listed, falls through to centring both horizontally and vertically.
int FlagsAlinhamento(TTextAlign alinhamento) {
    switch (alinhamento) {
        case TTextAlign::Leading: return Qt::AlignLeft | Qt::AlignVCenter;
        case TTextAlign::Trailing: return Qt::AlignRight | Qt::AlignVCenter;
        case TTextAlign::Center: break;
    }
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

}  // namespace

TElementoTexto::TElementoTexto(QWidget* widget, QObject* dono, TTextAlign alinhamento)
    : TElemento(widget, dono), FAlinhamento(alinhamento) {
    FFonte.setFamily(QStringLiteral("Tahoma"));
    FFonte.setPixelSize(12);
    // Drawn only: pointer events go to the element below.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TElementoTexto::setFonte(const QString& familia) {
    FFonte.setFamily(familia);
    AjustaTamanho();
    Widget()->update();
}

void TElementoTexto::setTamanhoFonte(int tamanho) {
    // Sizes below 1 pixel are raised to 1.
    FFonte.setPixelSize(std::max(1, tamanho));
    AjustaTamanho();
    Widget()->update();
}

void TElementoTexto::setEstiloFonte(TFontStyles estilo) {
    FEstilo = estilo;
    FFonte.setBold(estilo.testFlag(fsBold));
    FFonte.setItalic(estilo.testFlag(fsItalic));
    FFonte.setUnderline(estilo.testFlag(fsUnderline));
    FFonte.setStrikeOut(estilo.testFlag(fsStrikeOut));
    AjustaTamanho();
    Widget()->update();
}

void TElementoTexto::setAlinhamento(TTextAlign alinhamento) {
    FAlinhamento = alinhamento;
    Widget()->update();
}

void TElementoTexto::setWordWrap(bool valor) {
    FWordWrap = valor;
    AjustaTamanho();
    Widget()->update();
}

void TElementoTexto::setAutoSize(bool valor) {
    // Turning auto-size off keeps the current size; only turning it on resizes the element.
    FAutoSize = valor;
    AjustaTamanho();
}

QSize TElementoTexto::TamanhoTexto() const {
    const QFontMetrics metricas(FFonte);
    if (FWordWrap) {
        // With word wrap the width stays fixed, and the height comes from a bounding box of
        // unlimited height, never less than one line.
        const QRect caixa = metricas.boundingRect(QRect(0, 0, std::max(1, Widget()->width()), INT_MAX),
                                                  FlagsAlinhamento(FAlinhamento) | Qt::TextWordWrap, text());
        return QSize(Widget()->width(), std::max(metricas.height(), caixa.height()));
    }
    // Without word wrap the size is one line: the text's advance by the font height.
    return QSize(metricas.horizontalAdvance(text()), metricas.height());
}

void TElementoTexto::AjustaTamanho() {
    if (FAutoSize) Widget()->resize(TamanhoTexto());
}

QFont TElementoTexto::FonteDesenho() const {
    const QString texto = text();
    const int largura = Widget()->width();
    // No shrinking happens when wrapping, for empty text, or when the element has no width.
    if (FWordWrap || texto.isEmpty() || largura <= 0) return FFonte;
    const auto larguraCom = [&texto](const QFont& fonte) {
        return QFontMetricsF(fonte).horizontalAdvance(texto);
    };
    const double natural = larguraCom(FFonte);
    if (natural <= largura) return FFonte;
    // In the proportion of the widths first, then a pixel less at a time for
    // what the hinting of the smaller size adds.
    QFont menor = FFonte;
    // pixelSize is -1 for a font sized in points, so QFontInfo resolves the real pixel size.
    const int tamanho = FFonte.pixelSize() > 0 ? FFonte.pixelSize() : QFontInfo(FFonte).pixelSize();
    // For example, 12 px text measuring 150 in a 100-wide element starts at 12*100/150 = 8 px; the
    // loop then steps down while it is still too wide.
    int pixels = std::max(1, static_cast<int>(tamanho * largura / natural));
    for (;;) {
        menor.setPixelSize(pixels);
        // The loop stops at 1 px even if the text still does not fit.
        if (pixels <= 1 || larguraCom(menor) <= largura) break;
        --pixels;
    }
    return menor;
}

void TElementoTexto::PintaTexto(const QColor& cor) {
    const double opacidade = OpacidadeHerdada();
    const QString texto = text();
    if (opacidade <= 0.0 || texto.isEmpty()) return;
    QPainter pintor(Widget());
    pintor.setOpacity(opacidade);
    pintor.setFont(FonteDesenho());
    pintor.setPen(cor);
    int flags = FlagsAlinhamento(FAlinhamento);
    if (FWordWrap) flags |= Qt::TextWordWrap;
    // The text is drawn across the whole widget rectangle, centred vertically by the alignment
    // flags.
    pintor.drawText(Widget()->rect(), flags, texto);
}

// ---------------------------------------------------------------------------
// TLabel

TLabel::TLabel(QObject* dono, QWidget* pai) : QLabel(pai), TElementoTexto(this, dono, TTextAlign::Leading) {
    resize(120, 15);
    show();
}

void TLabel::setText(const QString& texto) {
    QLabel::setText(texto);
    // AjustaTamanho runs after the new text is stored, so TamanhoTexto measures that text.
    AjustaTamanho();
    update();
}

// The colour comes from the palette's WindowText, so the style sheet decides it.
void TLabel::paintEvent(QPaintEvent*) { PintaTexto(palette().color(QPalette::WindowText)); }

// ---------------------------------------------------------------------------
// TTexto

TTexto::TTexto(QObject* dono, QWidget* pai) : QWidget(pai), TElementoTexto(this, dono, TTextAlign::Center) {
    resize(100, 15);
    show();
}

void TTexto::setText(const QString& texto) {
    FTexto = texto;
    AjustaTamanho();
    update();
}

void TTexto::setCor(const QColor& cor) {
    FCor = cor;
    update();
}

void TTexto::paintEvent(QPaintEvent*) { PintaTexto(FCor); }

// ---------------------------------------------------------------------------
// TLinha

TLinha::TLinha(QObject* dono, QWidget* pai) : QWidget(pai), TElemento(this, dono) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(1, 50);
    show();
}

void TLinha::setCor(const QColor& cor) {
    FCor = cor;
    update();
}

void TLinha::setEspessura(int espessura) {
    // Thickness is at least 1 pixel.
    FEspessura = std::max(1, espessura);
    update();
}

void TLinha::paintEvent(QPaintEvent*) {
    const double opacidade = OpacidadeHerdada();
    if (opacidade <= 0.0) return;
    QPainter pintor(this);
    pintor.setOpacity(opacidade);
    // A band FEspessura wide is filled along the left edge at full height; any part wider than the
    // widget is clipped.
    pintor.fillRect(QRect(0, 0, FEspessura, height()), FCor);
}
