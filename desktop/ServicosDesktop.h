#pragma once
// The desktop services behind one interface, with two sides chosen once at
// start:
// - the desktop side (CriarServicosX11): per-user instance lock, XDG autostart
//   entry, tray icon and the X11 window-manager states of the host window;
// - the headless side (CriarServicosSemJanela), for runs that show no window
//   (--report, --snapshot): nothing on screen, no lock, no autostart entry, no
//   tray icon, and no lasting state written.
// The free functions of UFuncoesVariaveis.h call whichever side is in use.
#include "desktop/DesktopPlatform.h"

#include <memory>
#include <QString>

class QSystemTrayIcon;
class QWidget;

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
