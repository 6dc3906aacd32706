#include "app/SinaisDeTermino.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {

int ParSinal[2] = {-1, -1};

void AoReceberSinal(int) {
    const char byte = 1;
    // Async-signal-safe: nothing but a write; a full socket means a quit is
    // already on its way.
    [[maybe_unused]] const ssize_t escrito = ::write(ParSinal[0], &byte, 1);
}

}  // namespace

void EncerrarAoReceberSinal() {
    if (ParSinal[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ParSinal) != 0) return;

    auto* aviso = new QSocketNotifier(ParSinal[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [] {
        char lixo[16];
        while (::read(ParSinal[1], lixo, sizeof lixo) > 0) {
        }
        QCoreApplication::quit();
    });

    struct sigaction acao {};
    acao.sa_handler = AoReceberSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sinal, &acao, nullptr);
}
