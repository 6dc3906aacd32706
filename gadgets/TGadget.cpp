#include "gadgets/TGadget.h"

#include "desktop/DesktopPlatform.h"
#include "desktop/Guard.h"
#include "desktop/FormaEntrada.h"
#include "desktop/ServicosDesktop.h"
#include "desktop/UFuncoesVariaveis.h"
#include "config/TConfig.h"
#include "gadgets/GravacaoConfig.h"
#include "gadgets/Fontes.h"
#include "gadgets/TImagensIcones.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <typeinfo>

int ArredondaPar(double valor) {
    const double base = std::floor(valor);
    const double resto = valor - base;
    double resultado;
    if (resto > 0.5)
        resultado = base + 1;
    else if (resto < 0.5)
        resultado = base;
    else
        resultado = std::fmod(base, 2.0) == 0.0 ? base : base + 1;
    return int(resultado);
}

namespace {

// A menu button: 23 x 23 in the strip, filled with its picture as tiles.
TRetangulo* CriaBotaoMenu(TRetangulo* menu, const QString& nome, int y, const QPixmap& imagem) {
    auto* botao = new TRetangulo(menu);
    botao->setNome(nome);
    botao->setGeometry(0, y, 23, 23);
    botao->setImagemPreenchimento(imagem, TRetangulo::TModoImagem::LadoALado);
    botao->setCorContorno(QColor::fromRgba(0x00000000u));
    return botao;
}

}  // namespace

TGadget::TGadget(QWidget* AOwner) : QObject(nullptr) {
    RegistraFontesGadget();
    frmPrincipal = AOwner;

    rtgGadget = new TRetangulo(AOwner);
    rtgGadget->setGeometry(0, 0, 600, 200);
    rtgGadget->setCorPreenchimento(QColor::fromRgba(0x00000000u));
    rtgGadget->setCorContorno(QColor::fromRgba(0x00000000u));
    // The host window's shape is what the frame draws: its visible views and
    // the strip while it shows (the frame itself is transparent). A hidden
    // host gets the frame's moves only when it is shown, so the operations
    // that move the frame apply the shape themselves as well.
    if (AOwner) {
        MantemFormaEntrada(AOwner);
        FormaPelosFilhos(rtgGadget);
    }

    rtgMenu = new TRetangulo(rtgGadget);
    rtgMenu->setNome(QStringLiteral("rtgMenu"));
    rtgMenu->setGeometry(570, 0, 23, 110);
    rtgMenu->setCorPreenchimento(QColor::fromRgba(0x00000000u));
    rtgMenu->setCorContorno(QColor::fromRgba(0x00000000u));
    // The strip has no handlers of its own (it is no drag handle); it must
    // still take the pointer, or its buttons would not: a widget transparent
    // to the mouse takes its children out of hit-testing.
    rtgMenu->hide();

    TImagensIcones* imagens = CriaImagensIcones();

    // Made in this order so that each button is drawn over the one above it
    // (they overlap by 2 pixels).
    rtgFechar = CriaBotaoMenu(rtgMenu, QStringLiteral("rtgFechar"), 0, imagens->imgIcoFechar);
    rtgMax = CriaBotaoMenu(rtgMenu, QStringLiteral("rtgMax"), 21, imagens->imgIcoMax);
    rtgMin = CriaBotaoMenu(rtgMenu, QStringLiteral("rtgMin"), 21, imagens->imgIcoMin);
    rtgMin->hide();
    rtgConfig = CriaBotaoMenu(rtgMenu, QStringLiteral("rtgConfig"), 42, imagens->imgIcoConfig);
    rtgAbout = CriaBotaoMenu(rtgMenu, QStringLiteral("rtgAbout"), 63, imagens->imgIcoAbout);
    rtgMover = CriaBotaoMenu(rtgMenu, QStringLiteral("rtgMover"), 84, imagens->imgIcoMover);
    // What each button does, shown when the pointer rests on it (the collapse
    // button takes the expand button's place while the detail view shows).
    rtgFechar->setToolTip(QStringLiteral("Fechar"));
    rtgMax->setToolTip(QStringLiteral("Expandir"));
    rtgMin->setToolTip(QStringLiteral("Recolher"));
    rtgConfig->setToolTip(QStringLiteral("Configurar"));
    rtgAbout->setToolTip(QStringLiteral("Sobre"));
    rtgMover->setToolTip(QStringLiteral("Mover"));

    // Handlers call the virtual operations, so the most derived override runs.
    const auto entrar = [this](QObject* s) { RFecharMouseEnter(s); };
    const auto sair = [this](QObject* s) { RFecharMouseLeave(s); };
    for (TRetangulo* botao : {rtgFechar, rtgMax, rtgMin, rtgConfig, rtgAbout, rtgMover}) {
        botao->OnMouseEnter = entrar;
        botao->OnMouseLeave = sair;
    }
    rtgFechar->OnClick = [this](QObject* s) { RFecharClick(s); };
    rtgMax->OnClick = [this](QObject* s) { RMaximizarClick(s); };
    rtgMin->OnClick = [this](QObject* s) { RMinimizarClick(s); };
    rtgConfig->OnClick = [this](QObject* s) { RConfClick(s); };
    rtgAbout->OnClick = [this](QObject* s) { RAboutClick(s); };
    rtgMover->OnMouseDown = [this](QObject* s, Qt::MouseButton b, TShiftState sh, float x, float y) {
        RMoverMouseDown(s, b, sh, x, y);
    };
    rtgMover->OnMouseUp = [this](QObject* s, Qt::MouseButton b, TShiftState sh, float x, float y) {
        RMoverMouseUp(s, b, sh, x, y);
    };

    tmrMover = new QTimer(this);
    tmrMover->setInterval(1);
    connect(tmrMover, &QTimer::timeout, this, [this] { RunGuarded([this] { tmrMoverTimer(tmrMover); }); });

    tmrEscMenu = new QTimer(this);
    tmrEscMenu->setInterval(1000);
    connect(tmrEscMenu, &QTimer::timeout, this,
            [this] { RunGuarded([this] { tmrEscMenuTimer(tmrEscMenu); }); });

    tmrPrincipal = new QTimer(this);
    tmrPrincipal->setInterval(1000);
    connect(tmrPrincipal, &QTimer::timeout, this,
            [this] { RunGuarded([this] { IniciarGadget(tmrPrincipal); }); });

    // A compositing manager that starts or ends changes how the views can be
    // drawn (DefineOpacidadeVisoes): applied at once while the pointer is away.
    plataforma::AoMudarCompositor(this, [this] {
        if (!FPonteiroSobre && !Capturar) RFecharMouseLeave(rtgGadget);
    });

    AtualizaFormaEntrada(frmPrincipal);
}

TGadget::~TGadget() {
    // The elements call back into this object; they go with it.
    if (rtgGadget) {
        delete rtgGadget.data();
    }
}

void TGadget::setInformacoes(const QString& Titulo, const QString& Versao, const QString& RelCons,
                             const QString& Desc) {
    FTitulo = Titulo;
    FVersao = Versao;
    FRelCons = RelCons;
    FDescricao = Desc;
}

QString TGadget::getTitulo() const { return FTitulo.isEmpty() ? QStringLiteral("Panora Ravided") : FTitulo; }

QString TGadget::getVersao() const { return FVersao.isEmpty() ? QStringLiteral("17.04bb") : FVersao; }

void TGadget::AjustaGadget(TRetangulo* RectBase, bool RetiraMaxMin) {
    rtgGadget->resize(RectBase->width() + rtgMenu->width() + 10, RectBase->height() + 10);
    RectBase->move(0, 0);
    rtgMenu->move(RectBase->width() + 5, 0);
    if (RetiraMaxMin) this->RetiraMaxMin();
    AtualizaFormaEntrada(frmPrincipal);
}

void TGadget::RetiraMaxMin() {
    rtgMax->hide();
    rtgMin->hide();
    const int subida = rtgMax->height() - 2;
    for (TRetangulo* botao : {rtgConfig, rtgAbout, rtgMover}) botao->move(botao->x(), botao->y() - subida);
}

void TGadget::AssociaEventosComuns(TElemento* Rectang) {
    if (!Rectang) return;
    Rectang->OnMouseDown = [this](QObject* s, Qt::MouseButton b, TShiftState sh, float x, float y) {
        RMoverMouseDown(s, b, sh, x, y);
    };
    Rectang->OnMouseUp = [this](QObject* s, Qt::MouseButton b, TShiftState sh, float x, float y) {
        RMoverMouseUp(s, b, sh, x, y);
    };
    Rectang->OnMouseEnter = [this](QObject* s) { RFecharMouseEnter(s); };
    Rectang->OnMouseLeave = [this](QObject* s) { RFecharMouseLeave(s); };
    // A copy: the list is not changed by the walk, but stays valid if it were.
    const QList<TElemento*> componentes = Rectang->Componentes();
    for (TElemento* componente : componentes) {
        try {
            AssociaEventosComuns(componente);
        } catch (const std::exception&) {
            // One element that cannot be wired does not stop the others.
        }
    }
}

namespace {

// The saved coordinate `texto`, when it is one the program can use: a whole
// number no farther from the origin than the largest coordinate a window may
// have (so that the frame's far edge is still a number too).
std::optional<int> CoordenadaSalva(const QString& texto) {
    bool ok = false;
    const int valor = ConverteInteiro(texto, &ok);
    if (!ok || valor < -QWIDGETSIZE_MAX || valor > QWIDGETSIZE_MAX) return std::nullopt;
    return valor;
}

}  // namespace

void TGadget::PosicionaGadGet() {
    std::optional<int> x, y;
    if (FConfig && !FConfig->PosX().isEmpty() && !FConfig->PosY().isEmpty()) {
        x = CoordenadaSalva(FConfig->PosX());
        y = CoordenadaSalva(FConfig->PosY());
    }
    if (x && y) {
        rtgGadget->move(*x, *y);
        // A place saved on a screen that is not there now, or with another
        // scale, brings the visible part back onto a screen. The file keeps
        // the saved place: the next start puts the gadget back there when
        // that screen is back.
        TrazParaTela();
    } else {
        const QRect tela = plataforma::GeometriaTelaPrincipal();
        rtgGadget->move(tela.width() - rtgGadget->width(), 20);
    }
    AtualizaFormaEntrada(frmPrincipal);
}

QPoint LugarNaTela(const QPoint& quadro, const QRect& visivel, const QList<TAreaTela>& telas) {
    if (telas.isEmpty() || visivel.isEmpty()) return quadro;
    const QRect v = visivel.translated(quadro);
    QRegion todas;
    for (const TAreaTela& t : telas) todas += t.Tela;
    if (todas.intersected(v) == QRegion(v)) return quadro;

    // The screen that holds most of it; without one, the nearest.
    qsizetype escolhida = -1;
    qint64 maiorArea = 0;
    for (qsizetype i = 0; i < telas.size(); ++i) {
        const QRect comum = telas[i].Tela.intersected(v);
        const qint64 area = qint64(comum.width()) * comum.height();
        if (area > maiorArea) {
            maiorArea = area;
            escolhida = i;
        }
    }
    if (escolhida < 0) {
        qint64 menorDistancia = 0;
        for (qsizetype i = 0; i < telas.size(); ++i) {
            const QRect& t = telas[i].Tela;
            const qint64 dx = std::max({0, t.left() - v.right(), v.left() - t.right()});
            const qint64 dy = std::max({0, t.top() - v.bottom(), v.top() - t.bottom()});
            const qint64 distancia = dx * dx + dy * dy;
            if (escolhida < 0 || distancia < menorDistancia) {
                menorDistancia = distancia;
                escolhida = i;
            }
        }
    }
    const TAreaTela& alvo = telas[escolhida];
    const QRect u = alvo.Util.isEmpty() ? alvo.Tela : alvo.Util;
    const int x = v.width() > u.width() ? u.right() + 1 - v.width()
                                        : std::clamp(v.x(), u.left(), u.right() + 1 - v.width());
    const int y = v.height() > u.height() ? u.top() : std::clamp(v.y(), u.top(), u.bottom() + 1 - v.height());
    return quadro + QPoint(x - v.x(), y - v.y());
}

QRect TGadget::ParteVisivel() const {
    QRect parte = rtgMenu->geometry();
    for (TElemento* componente : rtgGadget->Componentes()) {
        // The views, as for their opacity: plain rectangles other than the strip.
        if (typeid(*componente) != typeid(TRetangulo)) continue;
        if (componente->Nome() == QLatin1String("rtgMenu")) continue;
        const auto* visao = static_cast<const TRetangulo*>(componente);
        if (!visao->isHidden()) parte |= visao->geometry().intersected(rtgGadget->rect());
    }
    return parte;
}

QList<TAreaTela> TGadget::AreasTelas() const {
    // The frame's coordinates are the host window's; a host that was given a
    // size (the program's covers the primary screen) shows the gadget only
    // within it. A host never sized (in the tests) leaves the screens whole.
    QPoint origem(0, 0);
    std::optional<QRect> hospedeira;
    if (frmPrincipal && frmPrincipal->isWindow()) {
        origem = frmPrincipal->geometry().topLeft();
        if (frmPrincipal->testAttribute(Qt::WA_Resized) || frmPrincipal->isVisible())
            hospedeira = QRect(QPoint(0, 0), frmPrincipal->size());
    }
    QList<TAreaTela> areas;
    for (const QScreen* tela : QGuiApplication::screens()) {
        TAreaTela area{tela->geometry().translated(-origem), tela->availableGeometry().translated(-origem)};
        if (hospedeira) {
            area.Tela &= *hospedeira;
            area.Util &= *hospedeira;
        }
        if (!area.Tela.isEmpty()) areas << area;
    }
    return areas;
}

bool TGadget::TrazParaTela() {
    if (!rtgGadget) return false;
    const QPoint lugar = LugarNaTela(rtgGadget->pos(), ParteVisivel(), AreasTelas());
    if (lugar == rtgGadget->pos()) return false;
    rtgGadget->move(lugar);
    AtualizaFormaEntrada(frmPrincipal);
    return true;
}

void TGadget::VerificaPosForm(QWidget* Form, TRetangulo* rtgComp) {
    const double gx = rtgGadget->x(), gy = rtgGadget->y();
    const double rx = rtgComp->x(), ry = rtgComp->y();
    const double rw = rtgComp->width(), fw = Form->width();
    double esquerda, topo;
    if (fw != rw) {
        esquerda = gx + rx + (rw - fw) / 2.0;
        topo = gy;
    } else {
        esquerda = gx + rx;
        topo = gy + ry;
    }
    Form->move(ArredondaPar(esquerda), ArredondaPar(topo));
}

void TGadget::VerificaMargens(QWidget* Form) {
    const QRect tela = plataforma::GeometriaTelaPrincipal();
    int esquerda = Form->x(), topo = Form->y();
    if (esquerda < 0) esquerda = 0;
    if (esquerda + Form->width() > tela.width()) esquerda = tela.width() - Form->width();
    if (topo < 0) topo = 0;
    if (topo + Form->height() > tela.height()) topo = tela.height() - Form->height();
    Form->move(esquerda, topo);
}

// --- closing ----------------------------------------------------------------

void TGadget::RFecharClick(QObject*) {
    const QString titulo = getTitulo();
    IniciarComWindows(titulo, false);
    DestroiIcone();
    if (FConfig) {
        FConfig->setIniWindows(QStringLiteral("0"));
        SalvarConfiguracao(*FConfig);
    }
    if (frmPrincipal) frmPrincipal->close();
}

// --- menu strip and hover ---------------------------------------------------

void TGadget::DefineOpacidadeVisoes(double opacidade) {
    if (!rtgGadget) return;
    // Without a compositing manager the X server shows a partly transparent
    // pixel darkened (a clear one black): the views are drawn opaque then.
    if (!plataforma::HaCompositor()) opacidade = 1.0;
    for (TElemento* componente : rtgGadget->Componentes()) {
        // Only plain rectangles are views; the strip is told apart by its name.
        if (typeid(*componente) != typeid(TRetangulo)) continue;
        if (componente->Nome() == QLatin1String("rtgMenu")) continue;
        componente->setOpacidade(opacidade);
    }
}

void TGadget::RFecharMouseEnter(QObject*) {
    FPonteiroSobre = true;
    tmrEscMenu->stop();
    rtgMenu->show();
    rtgMenu->setOpacidade(1.0);
    DefineOpacidadeVisoes(1.0);
}

void TGadget::RFecharMouseLeave(QObject*) {
    FPonteiroSobre = false;
    if (!Capturar) tmrEscMenu->start();
    int transparencia = 100;
    if (FConfig) {
        bool ok = false;
        const int valor = ConverteInteiro(FConfig->Transparencia(), &ok);
        if (ok) transparencia = valor;
    }
    DefineOpacidadeVisoes(transparencia / 100.0);
}

void TGadget::tmrEscMenuTimer(QObject*) {
    QPointer<TGadget> vivo(this);
    QPointer<TRetangulo> menu(rtgMenu);
    // Without a compositing manager a fading strip would go dark: it stays
    // as it is until it hides.
    const double passoOpacidade = plataforma::HaCompositor() ? 0.2 : 0.0;
    for (int passo = 0; passo < 6; ++passo) {
        menu->setOpacidade(menu->Opacidade() - passoOpacidade);
        QCoreApplication::processEvents();
        // Waits 25 ms while the events go on being handled.
        QEventLoop espera;
        QTimer::singleShot(25, &espera, &QEventLoop::quit);
        espera.exec();
        if (!vivo || !menu) return;
    }
    if (FPonteiroSobre || Capturar) {
        // The pointer came back (or a drag began) while the strip faded: it
        // stays, fully visible.
        menu->setOpacidade(1.0);
        return;
    }
    menu->hide();
    tmrEscMenu->stop();
}

void TGadget::RMaximizarClick(QObject*) {
    rtgMin->show();
    rtgMax->hide();
}

void TGadget::RMinimizarClick(QObject*) {
    rtgMin->hide();
    rtgMax->show();
}

// --- dragging -----------------------------------------------------------------

void TGadget::setFonteCursor(const TFonteCursor& fonte) { FFonteCursor = fonte; }

QPoint TGadget::PosicaoCursor() const {
    return FFonteCursor.Posicao ? FFonteCursor.Posicao() : plataforma::PosicaoCursorTela();
}

Qt::MouseButtons TGadget::BotoesCursor() const {
    return FFonteCursor.Botoes ? FFonteCursor.Botoes() : QGuiApplication::mouseButtons();
}

void TGadget::LigaTmrPrincipal() {
    if (tmrPrincipal->interval() > 0 && !tmrPrincipal->isActive()) tmrPrincipal->start();
}

void TGadget::RMoverMouseDown(QObject*, Qt::MouseButton, TShiftState Shift, float, float) {
    if (!Shift.Botoes.testFlag(Qt::LeftButton)) return;
    Capturar = true;
    tmrMover->start();
    tmrPrincipal->stop();
    // Positions are whole pixels, so taking them is truncating them.
    PosIniObjeto = rtgGadget->pos();
    MouseDownInic = PosicaoCursor();
}

void TGadget::tmrMoverTimer(QObject*) {
    MouseDownAtu = PosicaoCursor();
    if (Capturar) {
        rtgGadget->move(MouseDownAtu.x() - MouseDownInic.x() + PosIniObjeto.x(),
                        MouseDownAtu.y() - MouseDownInic.y() + PosIniObjeto.y());
        AtualizaFormaEntrada(frmPrincipal);
    }
    // The button may come up where no element of the gadget sees it: the drag
    // ends then as it would on the button-up.
    if (!BotoesCursor().testFlag(Qt::LeftButton)) EncerraArraste();
}

void TGadget::EncerraArraste() {
    RMoverMouseUp(rtgGadget, Qt::LeftButton, TShiftState{BotoesCursor(), QGuiApplication::keyboardModifiers()},
                  0, 0);
}

void TGadget::RMoverMouseUp(QObject*, Qt::MouseButton, TShiftState, float, float) {
    Capturar = false;
    tmrMover->stop();
    LigaTmrPrincipal();
    // A drag that left the visible view or the strip off the screen (where
    // the strip, and with it the close and move buttons, could not be
    // reached) ends with them back on it; the place saved is where it ends.
    TrazParaTela();
    if (FConfig) {
        FConfig->setPosX(QString::number(rtgGadget->x()));
        FConfig->setPosY(QString::number(rtgGadget->y()));
        SalvarConfiguracao(*FConfig);
    }
}

