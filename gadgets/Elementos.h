#pragma once
// The element tree the gadgets are drawn with, on Qt widgets.
//
// Every element has an owner, a parent and a name that is unique among the
// elements of its owner. The parent is the widget it is drawn in; the owner
// keeps the list of the elements it owns, in creation order, and finds them
// by name. Elements draw themselves with the opacity they inherit from the
// elements they sit in, so setting the opacity of a view fades everything
// drawn in it.
//
// Rectangles take pointer events (button down and up, click, enter, leave);
// labels, text elements and lines only draw, and let pointer events reach
// the element under them.
#include <QColor>
#include <QFlags>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

#include "desktop/FormaEntrada.h"

class QMouseEvent;
class QPainter;
class QEnterEvent;

enum TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// Horizontal alignment of a text inside its element's width.
enum class TTextAlign { Center, Leading, Trailing };

// Keys and mouse buttons held when a pointer event happened.
struct TShiftState {
    Qt::MouseButtons Botoes;
    Qt::KeyboardModifiers Teclas;
};

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, float X, float Y)>;

class TElemento {
public:
    TElemento(const TElemento&) = delete;
    TElemento& operator=(const TElemento&) = delete;
    virtual ~TElemento();

    QWidget* Widget() const { return FWidget; }

    // The owner: another element, or a plain object such as the host window.
    QObject* Dono() const { return FDono; }
    // Elements owned by this one, in the order they were created.
    const QList<TElemento*>& Componentes() const { return FComponentes; }
    // The owned element named `nome`, or null (an empty name finds nothing).
    TElemento* EncontraComponente(const QString& nome) const;
    template <class T>
    T* Encontra(const QString& nome) const {
        return dynamic_cast<T*>(EncontraComponente(nome));
    }

    QString Nome() const { return FWidget->objectName(); }
    // Raises std::invalid_argument when the owner already has an element of
    // that name; an empty name is always accepted.
    void setNome(const QString& nome);

    // Own opacity, kept within 0..1, and the one it is drawn with (its own
    // times that of every element it sits in).
    double Opacidade() const { return FOpacidade; }
    void setOpacidade(double valor);
    double OpacidadeHerdada() const;

    // Position and size as whole pixels, relative to the parent.
    void setPosicao(double x, double y);
    void setX(double x);
    void setY(double y);
    void setLargura(double largura);
    void setAltura(double altura);

    // Pointer handlers. Each runs through RunGuarded.
    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

protected:
    // `widget` is the element itself; `dono` its owner.
    TElemento(QWidget* widget, QObject* dono);

    // Called by the widgets' event overrides.
    void TratarMousePress(QMouseEvent* evento);
    void TratarMouseRelease(QMouseEvent* evento);
    void TratarEnter();
    void TratarLeave();

private:
    QWidget* FWidget;
    QObject* FDono;
    TElemento* FDonoElemento = nullptr;
    QList<TElemento*> FComponentes;
    double FOpacidade = 1.0;
    bool FPressionado = false;
};

// Rectangle: fill colour or picture (tiled or stretched), 1-pixel outline,
// square corners. In a window that keeps its shape (desktop/FormaEntrada.h),
// its shape is what it draws: the pixels its picture covers (a picture with
// rounded corners gives a rounded shape), its rectangle when it fills or
// outlines it with a colour, and when it draws nothing at all, what its
// children draw.
class TRetangulo : public QWidget, public TElemento, public TFormaDesenhada {
    Q_OBJECT
public:
    enum class TModoImagem { LadoALado, Esticada };

    // Owned by `dono` and drawn in `pai`.
    TRetangulo(QObject* dono, QWidget* pai);
    // Owned by and drawn in `donoEPai`.
    explicit TRetangulo(QWidget* donoEPai) : TRetangulo(donoEPai, donoEPai) {}

    QColor CorPreenchimento() const { return FCorPreenchimento; }
    void setCorPreenchimento(const QColor& cor);
    // A null pixmap goes back to the fill colour.
    void setImagemPreenchimento(const QPixmap& imagem, TModoImagem modo);
    const QPixmap& ImagemPreenchimento() const { return FImagem; }
    TModoImagem ModoImagem() const { return FModoImagem; }
    QColor CorContorno() const { return FCorContorno; }
    void setCorContorno(const QColor& cor);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    // Draws the fill (picture or colour) and the outline, at full opacity.
    void Pinta(QPainter& pintor) const;
    // What it draws: the pixels its picture covers, its rectangle when it
    // fills or outlines it with a colour, no value when it draws nothing.
    std::optional<QRegion> FormaDesenhada() const override;
    // Tells the window's shape that what it draws changed.
    void AtualizaForma();

    QColor FCorPreenchimento = QColor(0xFF, 0xFF, 0xFF);
    QPixmap FImagem;
    TModoImagem FModoImagem = TModoImagem::LadoALado;
    QColor FCorContorno = QColor(0, 0, 0);
    // The pixels the picture covers, for the size they were worked out for.
    mutable QRegion FCobertos;
    mutable QSize FTamanhoCobertos;
};

// What labels and text elements share: font, alignment, word wrap, auto-size.
// With auto-size the element takes the size of its text (with word wrap, only
// its height follows the text).
class TElementoTexto : public TElemento {
public:
    virtual QString text() const = 0;
    virtual void setText(const QString& texto) = 0;

    QString Fonte() const { return FFonte.family(); }
    void setFonte(const QString& familia);
    int TamanhoFonte() const { return FFonte.pixelSize(); }
    void setTamanhoFonte(int tamanho);  // in pixels
    TFontStyles EstiloFonte() const { return FEstilo; }
    void setEstiloFonte(TFontStyles estilo);
    const QFont& FonteTexto() const { return FFonte; }

    TTextAlign Alinhamento() const { return FAlinhamento; }
    void setAlinhamento(TTextAlign alinhamento);
    bool WordWrap() const { return FWordWrap; }
    void setWordWrap(bool valor);
    bool AutoSize() const { return FAutoSize; }
    void setAutoSize(bool valor);

    // The width or height the text would take with auto-size.
    QSize TamanhoTexto() const;
    // The font the text is drawn in: the element's own, or, when a text on
    // one line is wider than the element, the same font made smaller until
    // the text fits (a figure never loses a digit to the edge).
    QFont FonteDesenho() const;

protected:
    TElementoTexto(QWidget* widget, QObject* dono, TTextAlign alinhamento);
    void AjustaTamanho();
    void PintaTexto(const QColor& cor);

private:
    QFont FFonte;
    TFontStyles FEstilo;
    TTextAlign FAlinhamento;
    bool FWordWrap = false;
    bool FAutoSize = false;
};

// Label: its text colour is the window's current style set's text colour
// (the palette the window's style sheet gives it).
class TLabel : public QLabel, public TElementoTexto {
    Q_OBJECT
public:
    TLabel(QObject* dono, QWidget* pai);
    explicit TLabel(QWidget* donoEPai) : TLabel(donoEPai, donoEPai) {}

    QString text() const override { return QLabel::text(); }
    void setText(const QString& texto) override;
    using TElementoTexto::setWordWrap;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

// Text element: draws a text in its own colour (black unless changed),
// centred vertically, with no background and no outline.
class TTexto : public QWidget, public TElementoTexto {
    Q_OBJECT
public:
    TTexto(QObject* dono, QWidget* pai);
    explicit TTexto(QWidget* donoEPai) : TTexto(donoEPai, donoEPai) {}

    QString text() const override { return FTexto; }
    void setText(const QString& texto) override;
    QColor Cor() const { return FCor; }
    void setCor(const QColor& cor);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString FTexto;
    QColor FCor = QColor::fromRgba(0xFF000000u);
};

// Vertical line drawn along the left edge of its box.
class TLinha : public QWidget, public TElemento {
    Q_OBJECT
public:
    TLinha(QObject* dono, QWidget* pai);
    explicit TLinha(QWidget* donoEPai) : TLinha(donoEPai, donoEPai) {}

    QColor Cor() const { return FCor; }
    void setCor(const QColor& cor);
    int Espessura() const { return FEspessura; }
    void setEspessura(int espessura);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QColor FCor = QColor::fromRgba(0xFF7F7F7Fu);
    int FEspessura = 1;
};
