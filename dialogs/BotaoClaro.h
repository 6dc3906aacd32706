#pragma once
// The light button of the about box: a pale face with a glassy overlay and a
// thin dark outline. Its face turns light blue while the pointer is over it
// (animated both ways), it darkens inside while pressed, and a blue glow
// surrounds it while it has the focus.
#include <QColor>
#include <QPushButton>

class QVariantAnimation;

class TBotaoClaro : public QPushButton {
    Q_OBJECT
public:
    explicit TBotaoClaro(const QString& texto, QWidget* parent = nullptr);

    // The face colour now (it moves between the two below).
    QColor CorFundo() const { return FCorFundo; }
    static QColor CorNormal() { return QColor(0xEF, 0xEF, 0xEF); }
    static QColor CorSobre() { return QColor(0xA5, 0xD9, 0xFF); }
    // Length of the colour change, milliseconds.
    static constexpr int DURACAO_ANIMACAO = 200;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void AnimaPara(const QColor& cor);

    QColor FCorFundo = CorNormal();
    QVariantAnimation* FAnimacao;
};
