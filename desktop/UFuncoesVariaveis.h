#pragma once
// Desktop services of the gadget process: single instance, start at logon,
// tray icon, no taskbar entry. Free functions without results, as the rest
// of the program calls them; they act through the side of ServicosDesktop.h
// in use (the desktop, or nothing at all in a run without a window).
#include <QString>
class QSystemTrayIcon;
class QWidget;

// Ends the process at once (exit code 0, silently) when another instance
// already holds `nome`. Otherwise keeps holding it until the process ends.
void VerificaExeAberto(const QString& nome);
// Writes (habilitar) or deletes the start-at-logon entry named `nome`.
// A refused write raises std::runtime_error; a failed delete is silent.
void IniciarComWindows(const QString& nome, bool habilitar);
// Adds the tray icon owned by `form`, tooltip `nome` (cut to 127 characters).
void CriaIcone(QWidget* form, const QString& nome);
// Sets the tooltip of the tray icon record: `nome` cut to 127 UTF-16 code
// units (never in the middle of a surrogate pair). Used by CriaIcone.
void InsereNomeIcone(const QString& nome);
// Removes the tray icon; harmless when there is none.
void DestroiIcone();
// Keeps the application's main window off the taskbar and the pager.
void EscondeBarraTarefa();

// The application's main window, the one EscondeBarraTarefa works on (the
// host form registers itself). Without one, EscondeBarraTarefa does nothing.
void DefineJanelaPrincipal(QWidget* janela);
QWidget* JanelaPrincipal();
// The tray icon CriaIcone made, or nullptr when there is none.
QSystemTrayIcon* IconeNotificacao();
// Longest tooltip the icon record holds, in UTF-16 code units.
inline constexpr int TAMANHO_MAXIMO_DICA = 127;
