#pragma once
// The one owner of a top-level window's shape: what of the window is drawn
// and takes the pointer. The shape is the union of the window's visible
// direct child widgets - or, for a child marked as a container
// (FormaPelosFilhos), of that child's visible children - kept up to date as
// they move, change size, show, hide, come and go. Where nothing is drawn,
// clicks reach the windows below and, without a compositor, no black area
// shows.
#include <QRegion>

class QWidget;

// Makes `janela` keep its shape from now on. Calling it again for the same
// window does nothing more.
void MantemFormaEntrada(QWidget* janela);

// Marks `filho`, a child of a window that keeps its shape, as a container
// that draws nothing itself: the shape takes its visible children instead.
void FormaPelosFilhos(QWidget* filho);

// The drawn part of `janela` as above (a child partly off the window keeps
// its whole rectangle; X clips the shape to the window).
QRegion RegiaoDesenhada(const QWidget* janela);

// Applies the shape now (the owner does it by itself; for callers that moved
// children while the window could not report it).
void AtualizaFormaEntrada(QWidget* janela);
