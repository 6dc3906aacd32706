/*
 * Starts at most one detached thread that sleeps PRAZO_SAIDA and then calls _exit, whether started
 * directly or from an exit handler registered once.
 */
#include "app/SaidaLimitada.h"

#include <atomic>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<bool> PrazoIniciado{false};

void PrazoNoExit() { IniciarPrazoDeSaida(EXIT_FAILURE); }

}  // namespace

void IniciarPrazoDeSaida(int codigo) {
    // The exchange lets only the first caller, on any thread, start it.
    if (PrazoIniciado.exchange(true)) return;
    std::thread([codigo] {
        std::this_thread::sleep_for(PRAZO_SAIDA);
        _exit(codigo);
    }).detach();
}

void LimitarTempoDeSaidaNoExit() {
    static std::atomic<bool> registrado{false};
    if (registrado.exchange(true)) return;
    std::atexit(PrazoNoExit);
}
