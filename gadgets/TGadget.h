#pragma once
// The frame every desktop gadget is built on: the frame rectangle on the host
// window, the menu strip with its six buttons, hover opacity, dragging and
// saving the position, closing, and placing dialogs over the gadget.
#include "config/Numeros.h"
#include "gadgets/Elementos.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class QTimer;
class QWidget;
class TConfig;
class TConexao;

// What a gadget reads of the start-up context that launches it: whether the
// host form is still launching it. The application's start-up context
// implements it.
class TContextoInicio {
public:
    virtual bool IniciandoGadget() const = 0;

protected:
    ~TContextoInicio() = default;
};

// Version of the gadget framework, passed by the concrete gadgets to
// setInformacoes.
inline const QString VERSAO_GADGET = QStringLiteral("21.08de");

// Where a drag reads the pointer from: its position in screen pixels and the
// buttons held. Members left empty read the real pointer (QCursor::pos(),
// QGuiApplication::mouseButtons()).
struct TFonteCursor {
    std::function<QPoint()> Posicao;
    std::function<Qt::MouseButtons()> Botoes;
};

// A screen as the placement of the gadget sees it, in the host window's
// coordinates: its whole area, and the part of it windows may use (without
// the desktop's panels and docks).
struct TAreaTela {
    QRect Tela;
    QRect Util;
};

// Where the frame at `quadro` goes so that the user sees and reaches
// `visivel`, the part of the frame that shows (the visible view and the
// strip, in frame coordinates):
// - when `visivel` lies wholly on the screens (on one of them, or across
//   screens that meet), the frame stays exactly where it is, even where a
//   panel of the desktop covers part of it or the frame's transparent part
//   lies off the screen;
// - otherwise the frame moves the least needed to bring `visivel` inside the
//   usable area of the screen that holds most of it (the nearest screen when
//   none holds any). Wider than that area, its right edge (the strip) stays
//   inside; taller, its top edge.
// Without any screen the frame stays where it is.
QPoint LugarNaTela(const QPoint& quadro, const QRect& visivel, const QList<TAreaTela>& telas);

class TGadget : public QObject {
    Q_OBJECT
public:
    // Create: builds the frame on the host window `AOwner`, the menu strip and
    // the timers (all stopped).
    explicit TGadget(QWidget* AOwner);
    ~TGadget() override;

    virtual void RFecharClick(QObject* Sender);
    virtual void RFecharMouseEnter(QObject* Sender);
    virtual void RFecharMouseLeave(QObject* Sender);
    virtual void RMaximizarClick(QObject* Sender);
    virtual void RMinimizarClick(QObject* Sender);
    virtual void RConfClick(QObject* Sender) = 0;
    virtual void RAboutClick(QObject* Sender) = 0;
    virtual void IniciarGadget(QObject* Sender) = 0;

    void setConfig(TConfig* Conf) { FConfig = Conf; }
    void setConexao(TConexao* Conex) { FConexao = Conex; }
    void setInicializacao(TContextoInicio* Inicializacao) { FIni = Inicializacao; }
    TConfig* getConfig() const { return FConfig; }
    TConexao* getConexao() const { return FConexao; }
    void setInformacoes(const QString& Titulo, const QString& Versao, const QString& RelCons,
                        const QString& Desc);
    QString getTitulo() const;
    QString getVersao() const;
    QString getRelCons() const { return FRelCons; }
    QString getDescricao() const { return FDescricao; }

    // Fits the frame and the strip to the view `RectBase`; with RetiraMaxMin
    // also removes the expand and collapse buttons.
    void AjustaGadget(TRetangulo* RectBase, bool RetiraMaxMin);
    void RetiraMaxMin();
    // Makes `Rectang` and every element it owns, at any depth, a drag handle
    // and part of the hover area.
    void AssociaEventosComuns(TElemento* Rectang);
    // Places the frame at the saved position, or at the top right of the
    // primary screen when none is saved. A saved place the program cannot
    // use (a coordinate that is not a whole number, or one no screen could
    // have) gives the default place too, and is left as it is in the file.
    // A saved place where the visible view or the strip would not be on a
    // screen brings them onto it (TrazParaTela); the file keeps the saved
    // place, which the next start uses again if it is on a screen then.
    void PosicionaGadGet();
    // The part of the frame the user sees and reaches, in frame coordinates:
    // the views shown, within the frame, and the strip (which shows when the
    // pointer comes over the gadget, so it must be reachable).
    QRect ParteVisivel() const;
    // Moves the frame the least needed so that ParteVisivel is on a screen
    // the host window covers (LugarNaTela); a frame whose visible part is on
    // a screen stays exactly where it is. Returns whether the frame moved.
    bool TrazParaTela();
    // Puts the dialog `Form` over the view `rtgComp`, then keeps a window on
    // the primary screen.
    void VerificaPosForm(QWidget* Form, TRetangulo* rtgComp);
    void VerificaMargens(QWidget* Form);

    void RMoverMouseDown(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, float X, float Y);
    void RMoverMouseUp(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, float X, float Y);
    void tmrMoverTimer(QObject* Sender);
    void tmrEscMenuTimer(QObject* Sender);

    // The pointer the drag follows (tests put their own here).
    void setFonteCursor(const TFonteCursor& fonte);

    // Drag state and timers.
    QPoint MouseDownInic;
    QPoint MouseDownAtu;
    QPoint PosIniObjeto;
    QTimer* tmrMover;
    QTimer* tmrEscMenu;
    bool Capturar = false;

protected:
    QString FTitulo;
    QString FVersao;
    QString FRelCons;
    QString FDescricao;

public:
    // The frame on the host window, the strip and its buttons.
    QPointer<TRetangulo> rtgGadget;
    TRetangulo* rtgMenu;
    TRetangulo* rtgFechar;
    TRetangulo* rtgMax;
    TRetangulo* rtgMin;
    TRetangulo* rtgConfig;
    TRetangulo* rtgAbout;
    TRetangulo* rtgMover;

protected:
    TConfig* FConfig = nullptr;
    TConexao* FConexao = nullptr;
    TContextoInicio* FIni = nullptr;

public:
    // Refresh timer: each tick runs IniciarGadget.
    QTimer* tmrPrincipal;
    QPointer<QWidget> frmPrincipal;

protected:
    // Starts the refresh timer unless it already runs or periodic refreshes
    // are off (interval 0).
    void LigaTmrPrincipal();
    // Whether the pointer is over a wired element of the gadget.
    bool PonteiroSobre() const { return FPonteiroSobre; }
    // Sets the opacity of the views: the rectangles owned by the frame other
    // than the strip; 1 whatever is asked while no compositing manager runs.
    void DefineOpacidadeVisoes(double opacidade);
    // The screens, in the host window's coordinates, each cut to the host
    // window once it has a size of its own (the gadget shows nowhere else).
    QList<TAreaTela> AreasTelas() const;

private:
    QPoint PosicaoCursor() const;
    Qt::MouseButtons BotoesCursor() const;
    // Ends a drag whose button was released where no element saw it.
    void EncerraArraste();

    TFonteCursor FFonteCursor;
    bool FPonteiroSobre = false;
};

// Rounds to the nearest whole number, a half going to the even neighbour.
int ArredondaPar(double valor);
