/*
 * Fades the check mark in over the box the style draws. Checking runs a 0-to-1 animation whose
 * steps set FOpacidadeMarca and repaint, and paintEvent draws the mark image at that opacity over
 * the indicator rectangle the style reports.
 */
#include "dialogs/CaixaMarcacao.h"

#include "assets/Recursos.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVariantAnimation>

TCaixaMarcacao::TCaixaMarcacao(const QString& texto, QWidget* pai) : QCheckBox(texto, pai) {
    FFade = new QVariantAnimation(this);
    FFade->setStartValue(0.0);
    FFade->setEndValue(1.0);
    FFade->setDuration(DURACAO_FADE);
    connect(FFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& valor) {
        FOpacidadeMarca = valor.toDouble();
        update();
    });
    connect(this, &QCheckBox::toggled, this, &TCaixaMarcacao::AoMarcar);
}

void TCaixaMarcacao::AoMarcar(bool marcada) {
    // Stopping any running fade keeps a late step from bringing back a mark that was just
    // unchecked.
    FFade->stop();
    // A box checked while hidden, such as one set before its dialog shows, goes straight to full
    // opacity.
    if (marcada && isVisible()) {
        FFade->start();
    } else {
        // Unchecked, or checked while not on screen: no fade to watch.
        FOpacidadeMarca = marcada ? 1.0 : 0.0;
        update();
    }
}

void TCaixaMarcacao::paintEvent(QPaintEvent* evento) {
    QCheckBox::paintEvent(evento);
    if (FOpacidadeMarca <= 0) return;
    QStyleOptionButton opcao;
    initStyleOption(&opcao);
    const QRect caixa = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcao, this);
    QPainter pintor(this);
    pintor.setOpacity(FOpacidadeMarca);
    pintor.drawPixmap(caixa.topLeft(), RenderizaSvg(QStringLiteral("marca_selecao.svg"), caixa.size()));
}
