/*
 * Draws and animates the light button declared in BotaoClaro.h. Entering and leaving the button
 * start a colour animation from the current face colour toward the hover or the normal colour.
 * Each step of that animation stores the colour in FCorFundo and repaints. paintEvent draws the
 * whole button by hand from that field and from the pressed and enabled states, while focus adds a
 * glow effect that losing focus removes.
 */
#include "dialogs/BotaoClaro.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

TBotaoClaro::TBotaoClaro(const QString& texto, QWidget* parent)
    : QPushButton(texto, parent), FAnimacao(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    FAnimacao->setDuration(DURACAO_ANIMACAO);
    // Each animation step becomes the face colour at once, so any repaint shows the colour reached
    // so far.
    connect(FAnimacao, &QVariantAnimation::valueChanged, this, [this](const QVariant& valor) {
        FCorFundo = valor.value<QColor>();
        update();
    });
}

void TBotaoClaro::AnimaPara(const QColor& cor) {
    // Stopping first and starting from FCorFundo lets a quick leave turn back from wherever the
    // colour is, without a jump. For example, leaving 100 ms into the hover goes back from the
    // half-way blue, over the full 200 ms.
    FAnimacao->stop();
    FAnimacao->setStartValue(FCorFundo);
    FAnimacao->setEndValue(cor);
    FAnimacao->start();
}

void TBotaoClaro::enterEvent(QEnterEvent* evento) {
    AnimaPara(CorSobre());
    QPushButton::enterEvent(evento);
}

void TBotaoClaro::leaveEvent(QEvent* evento) {
    AnimaPara(CorNormal());
    QPushButton::leaveEvent(evento);
}

void TBotaoClaro::focusInEvent(QFocusEvent* evento) {
    // A new effect is made at each focus gain; setGraphicsEffect deletes any effect it replaces,
    // and the nullptr in focusOutEvent removes it.
    auto* brilho = new QGraphicsDropShadowEffect(this);
    brilho->setColor(QColor(0x00, 0x5A, 0xCC, 0x82));
    brilho->setOffset(0, 0);
    brilho->setBlurRadius(8);
    setGraphicsEffect(brilho);
    QPushButton::focusInEvent(evento);
}

void TBotaoClaro::focusOutEvent(QFocusEvent* evento) {
    setGraphicsEffect(nullptr);
    QPushButton::focusOutEvent(evento);
}

void TBotaoClaro::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outlines on pixel centres, so antialiasing draws
    // them sharp and not spread over two pixels.
    const QRectF caixa = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // Face.
    QPainterPath face;
    face.addRoundedRect(caixa, 3, 3);
    p.fillPath(face, FCorFundo);

    // Glassy overlay: a light upper half and a darker lower half.
    QLinearGradient vidro(caixa.topLeft(), caixa.bottomLeft());
    vidro.setColorAt(0.0, QColor(0xF4, 0xF4, 0xF4, 0x24));
    vidro.setColorAt(0.499, QColor(0xEA, 0xEA, 0xEA, 0x24));
    // The stops at 0.499 and 0.5 make a hard edge at mid-height instead of a blend between the two
    // halves.
    vidro.setColorAt(0.5, QColor(0x86, 0x86, 0x86, 0x4E));
    vidro.setColorAt(1.0, QColor(0x86, 0x86, 0x86, 0x4E));
    p.fillPath(face, vidro);

    // Pressed: a dark glow inside the edge.
    if (isDown()) {
        const QColor escuro(0x4F, 0x48, 0x48, int(0.9 * 255));
        // Four rings, each one pixel further in and fainter: 0.6, 0.45, 0.3 and 0.15 of the dark
        // colour's 0.9 alpha, so from about 0.54 down to 0.135.
        for (int i = 0; i < 4; ++i) {
            QColor c = escuro;
            c.setAlphaF(escuro.alphaF() * (0.6 - 0.15 * i));
            p.setPen(QPen(c, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(caixa.adjusted(1 + i, 1 + i, -1 - i, -1 - i), 2, 2);
        }
    }

    // Outline and the inner highlight one pixel inside it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x4F, 0x4F, 0x4F, 0xC8), 1));
    p.drawRoundedRect(caixa, 3, 3);
    p.setPen(QPen(QColor(0xFC, 0xFC, 0xFC, 0x96), 1));
    p.drawRoundedRect(caixa.adjusted(1, 1, -1, -1), 2, 2);

    // Caption.
    p.setPen(isEnabled() ? QColor(0x00, 0x00, 0x00) : QColor(0x80, 0x80, 0x80));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}
