#include "app/SinaisDeTermino.h"

#include "app/SaidaLimitada.h"

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {

std::atomic<int> SinalRecebido{0};
// [0]: written by the signal thread; [1]: read on the user-interface thread.
int ParSinal[2] = {-1, -1};

sigset_t SinaisDeTermino() {
    sigset_t sinais;
    sigemptyset(&sinais);
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&sinais, sinal);
    return sinais;
}

void AguardarSinais(sigset_t sinais) {
    int sinal = 0;
    while (sigwait(&sinais, &sinal) != 0) {
    }
    SinalRecebido.store(sinal);
    const char byte = 1;
    [[maybe_unused]] const ssize_t escrito = ::write(ParSinal[0], &byte, 1);
    // Later signals stay pending in the mask: the end is already on its way,
    // bounded like every other end of the program.
    IniciarPrazoDeSaida(128 + sinal);
}

}  // namespace

void IniciarSinaisDeTermino() {
    static bool iniciado = false;
    if (iniciado) return;
    iniciado = true;
    const sigset_t sinais = SinaisDeTermino();
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ParSinal) != 0) {
        ParSinal[0] = ParSinal[1] = -1;
    }
    std::thread(AguardarSinais, sinais).detach();
}

void EncerrarAoReceberSinal() {
    static bool ligado = false;
    if (ligado || ParSinal[1] < 0 || !QCoreApplication::instance()) return;
    ligado = true;
    auto* aviso = new QSocketNotifier(ParSinal[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [] {
        char lixo[16];
        while (::read(ParSinal[1], lixo, sizeof lixo) > 0) {
        }
        // exit, not quit: quit does nothing before the main loop runs, and
        // exit also leaves the nested loop of a modal box of the start-up.
        QCoreApplication::exit(0);
    });
    // A signal that came before the notifier existed.
    if (TerminoSolicitado()) QCoreApplication::exit(0);
}

bool TerminoSolicitado() { return SinalRecebido.load() != 0; }
