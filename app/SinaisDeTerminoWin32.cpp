// The end of the program on request, on Windows. There are no signals: the
// end of the session reaches the window as WM_QUERYENDSESSION/WM_ENDSESSION,
// which Qt answers by leaving the event loop, and the program then leaves
// main() as after its close button. A console the program was started from
// (Ctrl+C, Ctrl+Break, closing the console) reaches it through a console
// control handler, which runs on a thread of its own: it leaves the event
// loops of the user-interface thread and, as on Linux, starts the countdown
// that ends the process should the orderly end not come in time.
#include "app/SinaisDeTermino.h"

#include "app/SaidaLimitada.h"

#include <atomic>

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

namespace {

std::atomic<int> EventoRecebido{0};

void SairDosLacos() {
    if (QCoreApplication* app = QCoreApplication::instance())
        // exit, not quit: it also leaves the nested loop of a modal box.
        QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

BOOL WINAPI AoEventoConsole(DWORD evento) {
    switch (evento) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        EventoRecebido.store(int(evento) + 1);
        SairDosLacos();
        // 128 + SIGINT, as a Ctrl+C ends it on Linux.
        IniciarPrazoDeSaida(130);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

void IniciarSinaisDeTermino() {
    static bool iniciado = false;
    if (iniciado) return;
    iniciado = true;
    SetConsoleCtrlHandler(AoEventoConsole, TRUE);
}

void EncerrarAoReceberSinal() {
    // An event that came before the application object existed.
    if (TerminoSolicitado()) SairDosLacos();
}

bool TerminoSolicitado() { return EventoRecebido.load() != 0; }
