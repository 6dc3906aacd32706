#include "app/SaidaLimitada.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

int SegundosDeSaida = 5;

void VigiarSaida() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(SegundosDeSaida));
        _exit(EXIT_FAILURE);
    }).detach();
}

}  // namespace

void LimitarTempoDeSaida(int segundos) {
    static bool registrado = false;
    SegundosDeSaida = segundos;
    if (registrado) return;
    registrado = true;
    std::atexit(VigiarSaida);
}
