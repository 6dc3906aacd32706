#pragma once
// The pictures of the gadgets, rendered once at the size in which they are
// used. One shared instance, ImagensIcones, made by the first gadget and kept
// until the process ends; it is never shown.
#include <QPixmap>
#include <QString>

class TImagensIcones {
public:
    TImagensIcones();

    // Menu buttons, 23 x 23.
    QPixmap imgIcoFechar;
    QPixmap imgIcoMax;
    QPixmap imgIcoMin;
    QPixmap imgIcoConfig;
    QPixmap imgIcoAbout;
    QPixmap imgIcoMover;
    // Background of the detail view, 570 x 215, drawn at its own size.
    QPixmap imgABCDet;
    // Fill picture of the summary view's background, 198 x 145, stretched to
    // the view.
    QPixmap imgABCRes;

    // The picture named `nome` ("imgIcoFechar", ...); a null pixmap when
    // there is none of that name.
    QPixmap Imagem(const QString& nome) const;
};

// The shared instance; null until the first gadget is created.
extern TImagensIcones* ImagensIcones;
// Creates the shared instance when it does not exist yet.
TImagensIcones* CriaImagensIcones();
