#pragma once
// The platform side of the desktop services (X11 window-manager states,
// XDG autostart entries, the per-user instance lock). Everything that talks
// to X11, reads XDG locations or calls flock lives behind these functions;
// on Windows (DesktopPlatformWin32.cpp) the same functions make the Win32
// calls: named mutex, Run key, window styles, screen and cursor.
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <functional>
class QObject;
class QWidget;

// Keeps the top-level window of `janela` above the other windows (acima) or
// lets it go back to the normal layer, by asking the window manager
// (_NET_WM_STATE_ABOVE). The window is not recreated; the state is set again
// whenever Qt recreates the native window. No-op off X11.
void DefineSempreVisivel(QWidget* janela, bool acima);

namespace plataforma {

// Sets QT_QPA_PLATFORM for the run, before the application object exists: a
// run that shows no window (`semJanela`: --report, --snapshot) takes a
// platform that needs no display; otherwise the user's choice stands, and
// without one the program runs through X11 (XWayland under Wayland: it places
// its own window, which Wayland does not allow).
void EscolherPlataformaQt(bool semJanela);

// Adds the fonts the gadget is drawn with where the system does not have
// them in its font folders (Debian's fonts-wine ships a Tahoma-metric font
// outside fontconfig's folders). Once the application object exists.
void CarregarFontesDoSistema();

// Where a program started from a terminal has no standard output of its own
// (a Windows GUI program), what the options print (--help, --version,
// --report, a wrong option) goes to that terminal. Nothing to do elsewhere.
void LigarSaidasAoTerminal(int argc);

// The process holds the database password in its memory: it is made not
// dumpable, so a crash leaves no core file with the password and other
// processes of the user cannot attach to it (ptrace) or read its memory.
// With RANK_PERMITIR_CORE=1 in the environment (debugging a crash) nothing
// is changed. Called first thing in main, before the settings are read.
void ProtegerMemoriaDoProcesso();

// Per-user instance lock named `nome`, held until the process ends.
enum class ResultadoTrava {
    Obtida,        // this process holds it (also when it already did)
    Ocupada,       // another running process holds it
    Indisponivel,  // it could not be made; the caller goes on as the only instance
};
ResultadoTrava ObterTravaInstancia(const QString& nome);
// $XDG_RUNTIME_DIR/<nome>.lock, or /tmp/<nome>-<uid>.lock without a runtime folder.
QString CaminhoTravaInstancia(const QString& nome);

// Start-at-logon entry: $XDG_CONFIG_HOME/autostart/<nome>.desktop.
QString CaminhoEntradaAutostart(const QString& nome);
// The entry's text: Name=<nome>, Exec=<executavel> and then each of
// `argumentos`, every one as a quoted argument.
QString TextoEntradaAutostart(const QString& nome, const QString& executavel,
                              const QStringList& argumentos = {});
// Writes (replacing) the entry; raises std::runtime_error when it cannot,
// also when an argument is a file name that is not UTF-8 (ConfigPath.h),
// which the entry's text cannot hold.
void GravarEntradaAutostart(const QString& nome, const QString& executavel, const QStringList& argumentos = {});
// The options the program must be started with again at the next logon
// (--config FILE when it was started with it); set once by the program entry.
void DefinirArgumentosInicio(const QStringList& argumentos);
QStringList ArgumentosInicio();
// Deletes the entry; silent when it is absent or cannot be deleted.
void ApagarEntradaAutostart(const QString& nome);
// Absolute path of the running executable.
QString CaminhoExecutavel();

// Keeps the top-level window of `janela` off the taskbar and the pager
// (_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER), now and whenever
// the native window is recreated or shown again. No-op off X11.
void OcultarDaBarraTarefas(QWidget* janela);

// Shows the top-level window of `janela` on every workspace (virtual
// desktop) of the window manager: _NET_WM_DESKTOP 0xFFFFFFFF ("all
// desktops") and _NET_WM_STATE_STICKY, now and whenever the native window is
// recreated or shown again. No-op off X11.
void MostrarEmTodasAreasDeTrabalho(QWidget* janela);

// Gives the top-level window of `janela` (made native if it is not yet) the
// caption `titulo` exactly, an empty one included: Qt would put the
// application's name in place of an empty title. No-op off X11.
void DefineTituloNativo(QWidget* janela, const QString& titulo);

// Sets the shape of the top-level window of `janela` to `regiao`, in the
// toolkit's units (window coordinates): the X bounding shape (what shows,
// set by QWidget::setMask too, in Qt's own rounding) and, beside it, the X
// input shape, so that whoever sends the pointer somewhere (the X server, or
// a compositor that reads the shapes of X windows) finds the same region: a
// window without an input shape reads as taking the pointer over its whole
// rectangle. Both are set in device pixels (RegiaoEmPixels with the window's
// device pixel ratio). No-op off X11 or without a native window.
void DefineFormaNativa(QWidget* janela, const QRegion& regiao);
// The X input shape of the top-level window of `janela` as the X server has
// it (window coordinates, device pixels); empty off X11 or without a native
// window.
QRegion RegiaoEntrada(QWidget* janela);
// `regiao`, in the toolkit's units, in device pixels at the device pixel
// ratio `escala` (1.5 under QT_SCALE_FACTOR=1.5): each rectangle rounded
// outward, so that a pixel the window paints only in part is in it.
QRegion RegiaoEmPixels(const QRegion& regiao, double escala);

// Whether a compositing manager runs on the X screen (an owner of the
// _NET_WM_CM_S<screen> selection), asked of the X server now. Without one,
// what a translucent window draws partly transparent shows darkened (fully
// transparent: black). True off X11 (nothing to say otherwise).
bool HaCompositor();
// Runs `acao` whenever a compositing manager starts or ends on the X screen,
// for as long as `contexto` lives. No-op off X11.
void AoMudarCompositor(QObject* contexto, const std::function<void()>& acao);

// Whether the X display is XWayland, the X server of a Wayland session, from
// what a program sees of it: WAYLAND_DISPLAY set, XDG_SESSION_TYPE "wayland",
// or a screen under XWayland's output name ("XWAYLAND0", "XWAYLAND1"...).
bool EhXWayland(const QString& waylandDisplay, const QString& tipoSessao, const QStringList& nomesTelas);
// The same asked of this process: false off X11 (no X connection).
bool SobXWayland();

// Under XWayland, makes the top-level window `janela`, shown at the geometry
// it has now, keep that geometry and let the pointer through its unshaped
// parts, as far as the compositor allows, by watching it for two seconds
// after its first show:
// - some compositors place every new X window themselves and never move it
//   where the program asks (weston puts a window asked for at (0, 0) below
//   its panel, inside a frame margin). A window found anywhere else is taken
//   out of the window manager's hands (override-redirect) and shown again
//   where it belongs; it then gets no keyboard focus and no window-manager
//   states (stay on top, taskbar), and the compositor alone stacks it;
// - a window found where it belongs is shown once more: after the first map
//   of a window, mutter may send the pointer to the whole window, shape or
//   not (clicks on the transparent parts would then not reach the Wayland
//   windows below); after a second map it follows the shape.
// Under X11 proper nothing is done.
void AcomodaNoXWayland(QWidget* janela);
// Before the (hidden) window `dialogo` opens over `janela`: where `janela` was
// taken out of the window manager's hands as above, the compositor stacks it
// above every managed window (weston does), and a managed dialog would open
// under the gadget's views; the dialog is then taken out of the window
// manager's hands too (shown above, where the program puts it, without
// keyboard focus from the window manager). Otherwise the dialog stays managed.
void DialogoSobreJanela(QWidget* dialogo, QWidget* janela);

// Whether the window manager state `estado` (e.g. "_NET_WM_STATE_ABOVE") is in
// the window's _NET_WM_STATE property; false off X11 or without a native window.
bool TemEstadoJanela(QWidget* janela, const char* estado);

// The primary screen's rectangle and the cursor position in screen
// coordinates, in the units the program places its windows in. Windows: from
// GetSystemMetrics(SM_CXSCREEN, SM_CYSCREEN), at (0, 0), and GetCursorPos;
// elsewhere Qt's own view of them.
QRect GeometriaTelaPrincipal();
QPoint PosicaoCursorTela();

}  // namespace plataforma
