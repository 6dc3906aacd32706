// Linux/X11 side of the desktop services: window-manager states through
// EWMH client messages, XDG autostart entries, a flock-based instance lock and
// the process's protection from core dumps.
#include "desktop/DesktopPlatform.h"

#include "config/ConfigPath.h"

#include "desktop/Guard.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace {

// ---------------------------------------------------------------- X11 states

// The X connection of the program's windows. Only the xcb platform's windows
// are X windows: the offscreen platform may hold a connection of its own to
// the display, which says nothing about them.
xcb_connection_t* ConexaoX() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atomo(xcb_connection_t* c, const char* nome) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nome)), nome);
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!r) return XCB_ATOM_NONE;
    xcb_atom_t a = r->atom;
    free(r);
    return a;
}

std::vector<xcb_atom_t> LerEstados(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmState) {
    std::vector<xcb_atom_t> estados;
    auto cookie = xcb_get_property(c, 0, w, netWmState, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, cookie, nullptr);
    if (!r) return estados;
    if (r->format == 32 && r->type == XCB_ATOM_ATOM) {
        auto* dados = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        estados.assign(dados, dados + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return estados;
}

// The client message EWMH prescribes for asking the window manager to change
// a managed window's `tipo` (_NET_WM_STATE, _NET_WM_DESKTOP): sent to the root
// window of `w`'s screen, with up to four data words.
void MensagemAoGerenciador(xcb_connection_t* c, xcb_window_t w, xcb_atom_t tipo,
                           std::initializer_list<uint32_t> dados) {
    xcb_query_tree_reply_t* arvore = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!arvore) return;
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = tipo;
    int i = 0;
    for (uint32_t d : dados)
        if (i < 5) ev.data.data32[i++] = d;
    xcb_send_event(c, 0, arvore->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    free(arvore);
}

// Adds or removes up to two _NET_WM_STATE atoms on a top-level window.
// A window that is not mapped yet gets the property itself (Qt merges it when
// it maps the window, and the window manager reads it then); a mapped one is
// changed by the client message EWMH prescribes. Both are done when the
// window is unmapped, so a map that is racing with us cannot lose the state.
void AlterarEstados(QWidget* janela, bool adicionar, const char* estado1, const char* estado2) {
    xcb_connection_t* c = ConexaoX();
    if (!c || !janela) return;
    const xcb_window_t w = static_cast<xcb_window_t>(janela->internalWinId());
    if (w == 0) return;  // no native window yet: applied when it is created

    const xcb_atom_t netWmState = Atomo(c, "_NET_WM_STATE");
    const xcb_atom_t a1 = Atomo(c, estado1);
    const xcb_atom_t a2 = estado2 ? Atomo(c, estado2) : xcb_atom_t{XCB_ATOM_NONE};
    if (netWmState == XCB_ATOM_NONE || a1 == XCB_ATOM_NONE) return;

    auto attrCookie = xcb_get_window_attributes(c, w);
    xcb_get_window_attributes_reply_t* attr = xcb_get_window_attributes_reply(c, attrCookie, nullptr);
    if (!attr) return;  // the window is gone
    const bool mapeada = attr->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attr);

    if (!mapeada) {
        std::vector<xcb_atom_t> estados = LerEstados(c, w, netWmState);
        for (xcb_atom_t a : {a1, a2}) {
            if (a == XCB_ATOM_NONE) continue;
            auto it = std::find(estados.begin(), estados.end(), a);
            if (adicionar && it == estados.end()) estados.push_back(a);
            if (!adicionar && it != estados.end()) estados.erase(it);
        }
        if (estados.empty())
            xcb_delete_property(c, w, netWmState);
        else
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmState, XCB_ATOM_ATOM, 32,
                                static_cast<uint32_t>(estados.size()), estados.data());
    }

    // _NET_WM_STATE_ADD / _REMOVE; source: a normal application.
    MensagemAoGerenciador(c, w, netWmState, {adicionar ? 1u : 0u, a1, a2, 1u});
    xcb_flush(c);
}

// Puts a top-level window on every desktop (_NET_WM_DESKTOP 0xFFFFFFFF), as
// AlterarEstados does its states: the property on a window not mapped yet
// (the window manager reads it when it takes the window on), and the client
// message EWMH prescribes for a managed one.
void DefinirTodasAreas(QWidget* janela) {
    xcb_connection_t* c = ConexaoX();
    if (!c || !janela) return;
    const xcb_window_t w = static_cast<xcb_window_t>(janela->internalWinId());
    if (w == 0) return;  // no native window yet: applied when it is created
    const xcb_atom_t netWmDesktop = Atomo(c, "_NET_WM_DESKTOP");
    if (netWmDesktop == XCB_ATOM_NONE) return;
    constexpr uint32_t TODAS = 0xFFFFFFFFu;

    auto attrCookie = xcb_get_window_attributes(c, w);
    xcb_get_window_attributes_reply_t* attr = xcb_get_window_attributes_reply(c, attrCookie, nullptr);
    if (!attr) return;  // the window is gone
    const bool mapeada = attr->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attr);
    if (!mapeada) xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmDesktop, XCB_ATOM_CARDINAL, 32, 1, &TODAS);

    MensagemAoGerenciador(c, w, netWmDesktop, {TODAS, 1u});  // source: a normal application
    xcb_flush(c);
}

// Remembers the states a window must keep and sets them again when Qt
// recreates its native window (changing window flags does) or shows it
// again (the window manager drops _NET_WM_STATE when a window is withdrawn,
// possibly after we wrote it, so it is sent once more when the window is
// first exposed, which is when the window manager has taken it on).
class EstadosMantidos : public QObject {
public:
    explicit EstadosMantidos(QWidget* janela) : QObject(janela), FJanela(janela) {
        setObjectName(QStringLiteral("rankEstadosMantidos"));
        janela->installEventFilter(this);
        VigiarJanelaNativa();
    }

    static EstadosMantidos* De(QWidget* janela) {
        auto* e = janela->findChild<EstadosMantidos*>(QStringLiteral("rankEstadosMantidos"),
                                                      Qt::FindDirectChildrenOnly);
        return e ? e : new EstadosMantidos(janela);
    }

    bool OcultarBarra = false;
    bool Acima = false;
    bool TodasAreas = false;

    void Aplicar() {
        if (!FJanela) return;
        if (OcultarBarra)
            AlterarEstados(FJanela, true, "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER");
        if (TodasAreas) {
            DefinirTodasAreas(FJanela);
            AlterarEstados(FJanela, true, "_NET_WM_STATE_STICKY", nullptr);
        }
        AlterarEstados(FJanela, Acima, "_NET_WM_STATE_ABOVE", nullptr);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        RunGuarded([&] {
            if (alvo == FJanela) {
                if (evento->type() == QEvent::WinIdChange || evento->type() == QEvent::Show) {
                    VigiarJanelaNativa();
                    FExporPendente = true;
                    Aplicar();
                }
            } else if (alvo == FJanelaNativa && evento->type() == QEvent::Expose && FExporPendente &&
                       FJanelaNativa->isExposed()) {
                FExporPendente = false;
                Aplicar();
            }
        });
        return false;
    }

private:
    void VigiarJanelaNativa() {
        QWindow* nativa = FJanela ? FJanela->windowHandle() : nullptr;
        if (nativa == FJanelaNativa) return;
        if (FJanelaNativa) FJanelaNativa->removeEventFilter(this);
        FJanelaNativa = nativa;
        if (nativa) nativa->installEventFilter(this);
    }

    QPointer<QWidget> FJanela;
    QPointer<QWindow> FJanelaNativa;
    bool FExporPendente = true;
};

// Where the X server has a mapped top-level window: its top-left corner on
// the root window and its size. Empty when the window is gone or not viewable.
QRect GeometriaNoServidor(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool visivel = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    QRect r;
    if (!visivel) return r;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g) return r;
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, g->root, 0, 0), nullptr);
    if (t) {
        r = QRect(t->dst_x, t->dst_y, g->width, g->height);
        free(t);
    }
    free(g);
    return r;
}

// Watches a top-level window under XWayland for a while after its first
// show, asking the X server where it is (a window manager that reparents the
// window into a frame of its own need not tell the window where it put it:
// weston does not), besides Qt's own moves:
// - the window anywhere but at the geometry it had when this began: the
//   window manager placed it on its own. It is then made override-redirect on
//   a new X window (which only an unmapped window can become; weston keeps
//   the old X window in its frame and would never show it again) and shown at
//   that geometry. Done once: an override-redirect window is moved by nobody
//   but the program;
// - the window where it belongs: it is shown once more. After the first map
//   of a window, mutter (GNOME) may send the pointer to the whole window,
//   shape or not, so that clicks on its transparent parts never reach the
//   Wayland windows below (X windows below get them: the X server itself
//   follows the shape); after a second map it follows the shape.
class JanelaXWayland : public QObject {
public:
    explicit JanelaXWayland(QWidget* janela)
        : QObject(janela), FJanela(janela), FAlvo(janela->geometry()) {
        setObjectName(QStringLiteral("rankJanelaXWayland"));
        FConsulta.setInterval(INTERVALO_CONSULTA_MS);
        connect(&FConsulta, &QTimer::timeout, this, [this] { RunGuarded([this] { Consultar(); }); });
        janela->installEventFilter(this);
    }

    static JanelaXWayland* De(QWidget* janela) {
        return janela->findChild<JanelaXWayland*>(QStringLiteral("rankJanelaXWayland"), Qt::FindDirectChildrenOnly);
    }

    // Whether the window was taken out of the window manager's hands.
    bool Liberada() const { return FLiberada; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        RunGuarded([&] {
            if (alvo != FJanela || FLiberada) return;
            switch (evento->type()) {
            case QEvent::Show:
                if (!FVigiada) {
                    FVigiada = true;
                    FConsultasRestantes = CONSULTAS_APOS_MOSTRAR;
                    FConsulta.start();
                }
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (FJanela->isVisible() && FJanela->geometry() != FAlvo) Agendar(&JanelaXWayland::Liberar);
                break;
            default:
                break;
            }
        });
        return false;
    }

private:
    static constexpr int INTERVALO_CONSULTA_MS = 200;
    static constexpr int CONSULTAS_APOS_MOSTRAR = 10;

    void Consultar() {
        if (--FConsultasRestantes <= 0) FConsulta.stop();
        xcb_connection_t* c = ConexaoX();
        if (!c || !FJanela || !FJanela->isVisible()) return;
        const xcb_window_t w = static_cast<xcb_window_t>(FJanela->internalWinId());
        if (w == 0) return;
        const QRect noServidor = GeometriaNoServidor(c, w);
        if (noServidor.isEmpty()) return;  // not mapped yet
        if (noServidor != FAlvo)
            Agendar(&JanelaXWayland::Liberar);
        else if (!FReexibida)
            Agendar(&JanelaXWayland::Reexibir);
    }

    // Not from inside Qt's handling of the window's own events.
    void Agendar(void (JanelaXWayland::*acao)()) {
        if (FPendente) return;
        FPendente = true;
        QTimer::singleShot(0, this, [this, acao] {
            FPendente = false;
            RunGuarded([this, acao] { (this->*acao)(); });
        });
    }

    void Reexibir() {
        if (!FJanela || FLiberada || FReexibida || !FJanela->isVisible()) return;
        FReexibida = true;
        FJanela->hide();
        FJanela->show();
    }

    void Liberar() {
        if (!FJanela || FLiberada) return;
        FLiberada = true;
        FConsulta.stop();
        FJanela->setWindowFlag(Qt::BypassWindowManagerHint, true);  // hides the window
        if (QWindow* nativa = FJanela->windowHandle()) nativa->destroy();
        FJanela->setGeometry(FAlvo);
        FJanela->show();
    }

    QPointer<QWidget> FJanela;
    const QRect FAlvo;
    QTimer FConsulta;
    int FConsultasRestantes = 0;
    bool FVigiada = false;
    bool FPendente = false;
    bool FReexibida = false;
    bool FLiberada = false;
};

// ---------------------------------------------------------------- compositor

// The screen of the X display the program talks to (":0.1" is screen 1).
int NumeroTelaX() {
    const QByteArray nome = qgetenv("DISPLAY");
    const int doisPontos = nome.lastIndexOf(':');
    const int ponto = nome.indexOf('.', doisPontos + 1);
    return doisPontos >= 0 && ponto > 0 ? nome.mid(ponto + 1).toInt() : 0;
}

// The selection a compositing manager of our screen owns (EWMH).
xcb_atom_t AtomoCompositor(xcb_connection_t* c) {
    static xcb_atom_t atomo = XCB_ATOM_NONE;
    if (atomo == XCB_ATOM_NONE) atomo = Atomo(c, QByteArray("_NET_WM_CM_S" + QByteArray::number(NumeroTelaX())));
    return atomo;
}

// Follows the owner of the compositing manager's selection: Qt asks the X
// server for XFixes selection events on it (it tracks compositing itself), so
// they reach the program's native event filters; the events of the XFIXES
// extension are numbered from its first event on.
class VigiaCompositor : public QAbstractNativeEventFilter {
public:
    static VigiaCompositor& Instancia() {
        static VigiaCompositor* vigia = new VigiaCompositor;  // lives as long as the process
        return *vigia;
    }

    void Adiciona(QObject* contexto, const std::function<void()>& acao) {
        FAcoes.push_back({contexto, acao});
    }

    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override {
        if (FPrimeiroEvento == 0 || tipo != "xcb_generic_event_t") return false;
        const auto* evento = static_cast<const xcb_generic_event_t*>(mensagem);
        if ((evento->response_type & 0x7F) != FPrimeiroEvento) return false;  // XFixesSelectionNotify
        // Asked of the X server once the event is handled, not from inside
        // Qt's event dispatch.
        QTimer::singleShot(0, qApp, [] { RunGuarded([] { Instancia().Verifica(); }); });
        return false;
    }

private:
    VigiaCompositor() {
        xcb_connection_t* c = ConexaoX();
        const char nome[] = "XFIXES";
        xcb_query_extension_reply_t* r =
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof nome - 1, nome), nullptr);
        if (r && r->present) FPrimeiroEvento = r->first_event;
        free(r);
        FHa = plataforma::HaCompositor();
        if (FPrimeiroEvento != 0) qApp->installNativeEventFilter(this);
    }

    void Verifica() {
        const bool ha = plataforma::HaCompositor();
        if (ha == FHa) return;
        FHa = ha;
        std::erase_if(FAcoes, [](const auto& a) { return a.first.isNull(); });
        const auto acoes = FAcoes;  // an action may add another
        for (const auto& [contexto, acao] : acoes)
            if (contexto) RunGuarded([&] { acao(); });
    }

    uint8_t FPrimeiroEvento = 0;
    bool FHa = true;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> FAcoes;
};

// ---------------------------------------------------------------- XDG entry

// A value of a desktop entry: backslash, newline, tab and carriage return
// written as escapes.
QString EscaparValor(const QString& s) {
    QString r;
    for (QChar ch : s) {
        switch (ch.unicode()) {
        case '\\': r += QStringLiteral("\\\\"); break;
        case '\n': r += QStringLiteral("\\n"); break;
        case '\t': r += QStringLiteral("\\t"); break;
        case '\r': r += QStringLiteral("\\r"); break;
        default: r += ch;
        }
    }
    return r;
}

// One Exec argument in double quotes: '"', '`', '$' and '\' take a backslash,
// '%' is doubled (it starts field codes); the value escapes come on top.
QString ArgumentoExec(const QString& s) {
    QString q;
    for (QChar ch : s) {
        switch (ch.unicode()) {
        case '"': case '`': case '$': case '\\': q += QLatin1Char('\\'); q += ch; break;
        case '%': q += QStringLiteral("%%"); break;
        default: q += ch;
        }
    }
    return EscaparValor(QLatin1Char('"') + q + QLatin1Char('"'));
}

QString PastaConfigXdg() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// A name used as a file name must not reach other folders.
QString NomeDeArquivo(QString nome) {
    nome.replace(QLatin1Char('/'), QLatin1Char('_'));
    nome.replace(QChar(u'\0'), QLatin1Char('_'));
    return nome;
}

int g_descritorTrava = -1;  // kept open (and locked) until the process ends

}  // namespace

void DefineSempreVisivel(QWidget* janela, bool acima) {
    if (!janela) return;
    QWidget* topo = janela->window();
    EstadosMantidos* e = EstadosMantidos::De(topo);
    e->Acima = acima;
    AlterarEstados(topo, acima, "_NET_WM_STATE_ABOVE", nullptr);
}

namespace plataforma {

void DefineTituloNativo(QWidget* janela, const QString& titulo) {
    xcb_connection_t* c = ConexaoX();
    if (!c || !janela) return;
    const xcb_window_t w = static_cast<xcb_window_t>(janela->window()->winId());
    if (w == 0) return;
    const QByteArray texto = titulo.toUtf8();
    const xcb_atom_t utf8 = Atomo(c, "UTF8_STRING");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atomo(c, "_NET_WM_NAME"), utf8, 8,
                        static_cast<uint32_t>(texto.size()), texto.constData());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, utf8, 8, static_cast<uint32_t>(texto.size()),
                        texto.constData());
    xcb_flush(c);
}

void OcultarDaBarraTarefas(QWidget* janela) {
    if (!janela) return;
    QWidget* topo = janela->window();
    EstadosMantidos* e = EstadosMantidos::De(topo);
    e->OcultarBarra = true;
    AlterarEstados(topo, true, "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER");
}

void MostrarEmTodasAreasDeTrabalho(QWidget* janela) {
    if (!janela) return;
    QWidget* topo = janela->window();
    EstadosMantidos* e = EstadosMantidos::De(topo);
    e->TodasAreas = true;
    DefinirTodasAreas(topo);
    AlterarEstados(topo, true, "_NET_WM_STATE_STICKY", nullptr);
}

QRegion RegiaoEmPixels(const QRegion& regiao, double escala) {
    if (escala == 1.0) return regiao;
    QRegion pixels;
    for (const QRect& r : regiao) {
        // The far edges are exclusive here: a rectangle from 1 to 2 at 1.5
        // covers 1.5 to 3, pixels 1 and 2.
        const int x0 = int(std::floor(r.x() * escala)), y0 = int(std::floor(r.y() * escala));
        const int x1 = int(std::ceil((r.x() + r.width()) * escala));
        const int y1 = int(std::ceil((r.y() + r.height()) * escala));
        pixels += QRect(x0, y0, x1 - x0, y1 - y0);
    }
    return pixels;
}

void DefineFormaNativa(QWidget* janela, const QRegion& regiao) {
    xcb_connection_t* c = ConexaoX();
    if (!c || !janela) return;
    QWidget* topo = janela->window();
    const xcb_window_t w = static_cast<xcb_window_t>(topo->internalWinId());
    if (w == 0) return;
    const QWindow* nativa = topo->windowHandle();
    const double escala = nativa ? nativa->devicePixelRatio() : topo->devicePixelRatioF();
    // X takes 16-bit coordinates; the window is far smaller than that.
    const QRect limite(-0x8000, -0x8000, 0xFFFF, 0xFFFF);
    std::vector<xcb_rectangle_t> retangulos;
    for (const QRect& bruto : RegiaoEmPixels(regiao, escala)) {
        const QRect r = bruto.intersected(limite);
        if (r.isEmpty()) continue;
        retangulos.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                              static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
    }
    // An empty list of rectangles is an empty shape (nothing shows, nothing
    // takes the pointer), which is what a region wholly off the limits means.
    for (const xcb_shape_kind_t tipo : {XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT})
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, tipo, XCB_CLIP_ORDERING_UNSORTED, w, 0, 0,
                             static_cast<uint32_t>(retangulos.size()), retangulos.data());
    xcb_flush(c);
}

bool HaCompositor() {
    xcb_connection_t* c = ConexaoX();
    if (!c) return true;
    const xcb_atom_t selecao = AtomoCompositor(c);
    if (selecao == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selecao), nullptr);
    const bool ha = r && r->owner != XCB_WINDOW_NONE;
    free(r);
    return ha;
}

void AoMudarCompositor(QObject* contexto, const std::function<void()>& acao) {
    if (!contexto || !acao || !ConexaoX()) return;
    VigiaCompositor::Instancia().Adiciona(contexto, acao);
}

QRegion RegiaoEntrada(QWidget* janela) {
    QRegion regiao;
    xcb_connection_t* c = ConexaoX();
    if (!c || !janela) return regiao;
    const xcb_window_t w = static_cast<xcb_window_t>(janela->window()->internalWinId());
    if (w == 0) return regiao;
    xcb_shape_get_rectangles_reply_t* r =
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, w, XCB_SHAPE_SK_INPUT), nullptr);
    if (!r) return regiao;
    const xcb_rectangle_t* retangulos = xcb_shape_get_rectangles_rectangles(r);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r); ++i)
        regiao += QRect(retangulos[i].x, retangulos[i].y, retangulos[i].width, retangulos[i].height);
    free(r);
    return regiao;
}

bool SobXWayland() {
    if (!ConexaoX()) return false;
    QStringList nomes;
    for (const QScreen* tela : QGuiApplication::screens()) nomes << tela->name();
    return EhXWayland(qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("XDG_SESSION_TYPE"), nomes);
}

void AcomodaNoXWayland(QWidget* janela) {
    if (!janela || !janela->isWindow() || JanelaXWayland::De(janela) || !SobXWayland()) return;
    new JanelaXWayland(janela);
}

void DialogoSobreJanela(QWidget* dialogo, QWidget* janela) {
    if (!dialogo || !janela || dialogo->isVisible()) return;
    const JanelaXWayland* x = JanelaXWayland::De(janela->window());
    const bool fora = x && x->Liberada();
    if (dialogo->windowFlags().testFlag(Qt::BypassWindowManagerHint) != fora)
        dialogo->setWindowFlag(Qt::BypassWindowManagerHint, fora);
}

bool TemEstadoJanela(QWidget* janela, const char* estado) {
    xcb_connection_t* c = ConexaoX();
    if (!c || !janela) return false;
    const xcb_window_t w = static_cast<xcb_window_t>(janela->window()->internalWinId());
    if (w == 0) return false;
    const std::vector<xcb_atom_t> estados = LerEstados(c, w, Atomo(c, "_NET_WM_STATE"));
    return std::find(estados.begin(), estados.end(), Atomo(c, estado)) != estados.end();
}

void EscolherPlataformaQt(bool semJanela) {
    if (semJanela)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void CarregarFontesDoSistema() {
    for (const char* arquivo : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
        if (QFileInfo::exists(QString::fromLatin1(arquivo)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(arquivo));
}

void LigarSaidasAoTerminal(int) {}

void ProtegerMemoriaDoProcesso() {
    if (qgetenv("RANK_PERMITIR_CORE") == "1") return;
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

QString CaminhoTravaInstancia(const QString& nome) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return runtime + QLatin1Char('/') + NomeDeArquivo(nome) + QStringLiteral(".lock");
    return QStringLiteral("/tmp/%1-%2.lock").arg(NomeDeArquivo(nome)).arg(getuid());
}

ResultadoTrava ObterTravaInstancia(const QString& nome) {
    if (g_descritorTrava >= 0) return ResultadoTrava::Obtida;
    const QByteArray caminho = QFile::encodeName(CaminhoTravaInstancia(nome));
    // O_NOFOLLOW and the owner check keep another user's file in a shared
    // folder from standing in for ours.
    const int fd = ::open(caminho.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return ResultadoTrava::Indisponivel;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ResultadoTrava::Indisponivel;
    }
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int erro = errno;
        ::close(fd);
        return erro == EWOULDBLOCK ? ResultadoTrava::Ocupada : ResultadoTrava::Indisponivel;
    }
    g_descritorTrava = fd;
    return ResultadoTrava::Obtida;
}

QString CaminhoEntradaAutostart(const QString& nome) {
    return PastaConfigXdg() + QStringLiteral("/autostart/") + NomeDeArquivo(nome) +
           QStringLiteral(".desktop");
}

QString TextoEntradaAutostart(const QString& nome, const QString& executavel, const QStringList& argumentos) {
    QString exec = ArgumentoExec(executavel);
    for (const QString& argumento : argumentos) exec += QLatin1Char(' ') + ArgumentoExec(argumento);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(EscaparValor(nome), exec);
}

void GravarEntradaAutostart(const QString& nome, const QString& executavel, const QStringList& argumentos) {
    const QString caminho = CaminhoEntradaAutostart(nome);
    const QString pasta = QFileInfo(caminho).absolutePath();
    auto falha = [&](const QString& motivo) {
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar a entrada de início automático\n\"%1\":\n%2")
                .arg(caminho, motivo)
                .toStdString());
    };
    // An entry is UTF-8 text, with no way to write other bytes: a file name
    // that is not UTF-8 (--config with a Latin-1 folder, say) cannot be put on
    // its Exec line. Rather than an entry that starts the gadget on another
    // file, none is written, and the failure is told as any other.
    QStringList partes = argumentos;
    partes << executavel;
    for (const QString& argumento : partes)
        if (!argumento.isValidUtf16())
            falha(QStringLiteral("o caminho \"%1\" não é texto UTF-8 e não pode constar numa entrada de "
                                 "início automático.")
                      .arg(NomeLegivel(argumento)));
    if (!QDir().mkpath(pasta)) falha(QStringLiteral("a pasta \"%1\" não pôde ser criada.").arg(pasta));
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) falha(arquivo.errorString());
    const QByteArray dados = TextoEntradaAutostart(nome, executavel, argumentos).toUtf8();
    if (arquivo.write(dados) != dados.size() || !arquivo.commit()) falha(arquivo.errorString());
}

void ApagarEntradaAutostart(const QString& nome) { QFile::remove(CaminhoEntradaAutostart(nome)); }

namespace {
QStringList g_argumentosInicio;
}  // namespace

void DefinirArgumentosInicio(const QStringList& argumentos) { g_argumentosInicio = argumentos; }

QStringList ArgumentosInicio() { return g_argumentosInicio; }

QString CaminhoExecutavel() {
    return QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
}

}  // namespace plataforma
