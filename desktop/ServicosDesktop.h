#pragma once
// The desktop services behind one interface, with two sides chosen once at
// start:
// - the desktop side (CriarServicosX11): per-user instance lock, XDG autostart
//   entry, tray icon with its menu and the X11 window-manager states of the
//   host window;
// - the headless side (CriarServicosSemJanela), for runs that show no window
//   (--report, --snapshot): nothing on screen, no lock, no autostart entry, no
//   tray icon, and no lasting state written.
// The free functions of UFuncoesVariaveis.h call whichever side is in use.
#include "desktop/DesktopPlatform.h"

#include <functional>
#include <memory>
#include <QString>

class QMenu;
class QSystemTrayIcon;
class QWidget;

// What the tray icon does: the entries of its menu, in the menu's order, and
// the left click, which does what "Mostrar" does. The application sets them;
// an entry whose action is not set shows disabled. Each action runs through
// the guard once the event that chose it is over (never inside the icon's own
// handlers: a refresh replaces the icon).
struct TAcoesBandeja {
    std::function<void()> AtualizarAgora;  // "Atualizar agora"
    std::function<void()> Configuracoes;   // "Configurações…"
    std::function<void()> ConexaoBanco;    // "Conexão com o banco…"
    std::function<void()> Mostrar;         // "Mostrar", and the left click
    std::function<void()> Sobre;           // "Sobre…"
    std::function<void()> Sair;            // "Sair"
};

class TServicosDesktop {
public:
    virtual ~TServicosDesktop() = default;

    virtual plataforma::ResultadoTrava ObterTravaInstancia(const QString& nome) = 0;
    // A refused write raises std::runtime_error; a failed delete is silent.
    virtual void GravarEntradaAutostart(const QString& nome, const QString& executavel,
                                        const QStringList& argumentos) = 0;
    virtual void ApagarEntradaAutostart(const QString& nome) = 0;
    // Shows the tray icon owned by `dono` (replacing the tooltip of the one
    // shown), removes it, and gives the one shown (nullptr when none).
    virtual void MostrarIconeBandeja(QWidget* dono, const QString& dica) = 0;
    virtual void RemoverIconeBandeja() = 0;
    virtual QSystemTrayIcon* IconeBandeja() const = 0;
    // The actions of the icon's menu and click. The menu is made once, with
    // the first icon, and every later icon gets the same one, so a refresh
    // (which replaces the icon) neither loses nor doubles it.
    virtual void DefineAcoesBandeja(const TAcoesBandeja& acoes) = 0;
    virtual TAcoesBandeja AcoesBandeja() const = 0;
    // The icon's menu (nullptr before the first icon, and on the headless side).
    virtual QMenu* MenuBandeja() const = 0;
    virtual void OcultarDaBarraTarefas(QWidget* janela) = 0;
    virtual void DefineSempreVisivel(QWidget* janela, bool acima) = 0;
    // Whether the run may write lasting state (the settings the start-up
    // completes with their defaults).
    virtual bool GravaEstado() const = 0;
};

std::unique_ptr<TServicosDesktop> CriarServicosX11();
std::unique_ptr<TServicosDesktop> CriarServicosSemJanela();

// The side in use: the desktop side until another is chosen.
TServicosDesktop& ServicosDesktop();
// Chooses the side for what follows and gives back the one it replaces.
std::unique_ptr<TServicosDesktop> UsarServicosDesktop(std::unique_ptr<TServicosDesktop> servicos);
