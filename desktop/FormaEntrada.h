#pragma once
// The one owner of a top-level window's shape: what of the window is drawn
// and takes the pointer. The shape is the union of the shapes of the window's
// visible direct child widgets, kept up to date as they (or what they are made
// of, below) move, change size, show, hide, come and go. The shape of a child:
// - for a widget that says what it draws itself (TFormaDesenhada), that: a
//   picture with rounded corners, say;
// - for a container (FormaPelosFilhos, or a TFormaDesenhada that draws
//   nothing itself), the union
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
#include <optional>

class QWidget;

// Implemented by a widget that draws less than its rectangle.
class TFormaDesenhada {
public:
    // What the widget draws itself now, in its own coordinates; no value
    // when it draws nothing itself (its children's shapes are taken then).
    // When it changes other than by a resize, the widget calls
    // AtualizaFormaEntrada.
    virtual std::optional<QRegion> FormaDesenhada() const = 0;

protected:
    ~TFormaDesenhada() = default;
};

// Makes `janela` keep its shape from now on. Calling it again for the same
// window does nothing more.
void MantemFormaEntrada(QWidget* janela);

// Marks `filho`, a widget of a window that keeps its shape, as a container
// that draws nothing itself: the shape takes its visible children instead.
void FormaPelosFilhos(QWidget* filho);

// The drawn part of `janela` as above (a child partly off the window keeps
// its whole shape; X clips the shape to the window).
QRegion RegiaoDesenhada(const QWidget* janela);

// Applies the shape now (the owner does it by itself; for callers that moved
// children while the window could not report it). `janela` may be any widget
// of the window.
void AtualizaFormaEntrada(QWidget* janela);
