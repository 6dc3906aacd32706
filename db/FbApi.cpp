#include "db/FbApi.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "db/ClienteFirebird.h"

namespace fb {

namespace {

std::atomic<bool> Usado{false};
std::once_flag Encerrado;

// Long enough for a statement the engine is running to notice the shutdown;
// the engine does not wait for more than this.
constexpr unsigned ESPERA_ENCERRAMENTO_MS = 20000;

void EncerrarNaSaida() { EncerrarCliente(); }

// The engine's shutdown runs in threads of its own, which signal that they
// are done and only then end: the call can return while they are still
// ending. Waits (briefly, within a bound) until the number of threads stays
// the same for a while, so no thread is half gone when the process ends.
void EsperarThreadsTerminarem() {
    using namespace std::chrono;
    constexpr auto PASSO = milliseconds(5);
    constexpr int PASSOS_ESTAVEIS = 20;
    const auto limite = steady_clock::now() + seconds(3);
    int anterior = ContaThreadsDoProcesso(), estaveis = 0;
    while (anterior > 0 && estaveis < PASSOS_ESTAVEIS && steady_clock::now() < limite) {
        std::this_thread::sleep_for(PASSO);
        const int agora = ContaThreadsDoProcesso();
        estaveis = agora == anterior ? estaveis + 1 : 0;
        anterior = agora;
    }
}

}  // namespace

Firebird::IMaster* master() {
    static Firebird::IMaster* m = [] {
        Firebird::IMaster* mestre = CarregarMestreFirebird();
        Usado = true;
        // Registered after the library's own exit handlers, so it runs before them.
        std::atexit(EncerrarNaSaida);
        return mestre;
    }();
    return m;
}

Firebird::IUtil* util() { return master()->getUtilInterface(); }

void EncerrarCliente() {
    if (!Usado) return;
    std::call_once(Encerrado, [] {
        Status st;
        Ref<Firebird::IProvider> prov(master()->getDispatcher());
        prov->shutdown(st.get(), ESPERA_ENCERRAMENTO_MS, fb_shutrsn_app_stopped);
        EsperarThreadsTerminarem();
    });
}

}  // namespace fb
