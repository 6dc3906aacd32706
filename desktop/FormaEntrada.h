#pragma once
// The one owner of a top-level window's shape: what of the window is drawn
// and takes the pointer. The shape is the union of the shapes of the window's
// visible direct child widgets, kept up to date as they (or what they are made
// of, below) move, change size, show, hide, come and go. The shape of a child:
// - one it was given (DefineFormaPropria): what it draws itself, a picture
//   with rounded corners, say;
// - for a container (FormaPelosFilhos), that draws nothing itself, the union
//   of the shapes of its visible children, each the same way down, clipped to
//   the container's rectangle (what a widget draws outside its parent does
//   not show);
// - otherwise its whole rectangle.
// Where nothing is drawn, clicks reach the windows below and, without a
// compositor, nothing shows: no black area, no square corner around a
// rounded picture.
//
// Regions are in the toolkit's (logical) units; the X window takes them in
// device pixels (QT_SCALE_FACTOR, a high-dpi screen), each rectangle rounded
// outward so that no pixel the window paints is left out.
#include <QRegion>

class QWidget;

// Makes `janela` keep its shape from now on. Calling it again for the same
// window does nothing more.
void MantemFormaEntrada(QWidget* janela);

// Marks `filho`, a widget of a window that keeps its shape, as a container
// that draws nothing itself: the shape takes its visible children instead.
void FormaPelosFilhos(QWidget* filho);

// Gives `filho` the shape of what it draws itself, `forma` in its own
// coordinates, in place of its rectangle (and of its children's, when it was
// a container: it is one no longer). Called again whenever what it draws
// changes.
void DefineFormaPropria(QWidget* filho, const QRegion& forma);

// The drawn part of `janela` as above (a child partly off the window keeps
// its whole shape; X clips the shape to the window).
QRegion RegiaoDesenhada(const QWidget* janela);

// Applies the shape now (the owner does it by itself; for callers that moved
// children while the window could not report it).
void AtualizaFormaEntrada(QWidget* janela);
