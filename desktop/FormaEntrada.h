#pragma once
// The one owner of a top-level window's shape: what of the window is drawn
// and takes the pointer. The shape is the union of the window's visible
// direct child widgets, kept up to date as they move, change size, show,
// hide, come and go, and as the window itself changes size. Where nothing
// is drawn, clicks reach the windows below and, without a compositor, no
// black area shows.
#include <QRegion>

class QWidget;

// Makes `janela` keep its shape from now on. Calling it again for the same
// window does nothing more.
void MantemFormaEntrada(QWidget* janela);

// The union of the visible direct child widgets of `janela` (a child partly
// off the window keeps its whole rectangle; X clips the shape to the window).
QRegion RegiaoDesenhada(const QWidget* janela);

// Applies the shape now (the owner does it by itself; for callers that moved
// children while the window could not report it).
void AtualizaFormaEntrada(QWidget* janela);
