#pragma once
// A check box whose check mark (the amber tick of the dialogs) fades in when
// it is checked and goes at once when it is unchecked. The box itself is
// drawn by the style sheet; the mark is drawn over it.
#include <QCheckBox>

class QVariantAnimation;

class TCaixaMarcacao : public QCheckBox {
    Q_OBJECT
public:
    TCaixaMarcacao(const QString& texto, QWidget* pai);

    // How much of the mark shows now: 0 (unchecked) to 1 (faded in).
    double OpacidadeMarca() const { return FOpacidadeMarca; }
    // Length of the fade, in milliseconds.
    static constexpr int DURACAO_FADE = 200;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void AoMarcar(bool marcada);

    QVariantAnimation* FFade;
    double FOpacidadeMarca = 0;
};
