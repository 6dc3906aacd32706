#include "db/FbApi.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace fb {

namespace {

std::atomic<bool> Usado{false};
std::once_flag Encerrado;

// Long enough for a statement the engine is running to notice the shutdown;
// the engine does not wait for more than this.
constexpr unsigned ESPERA_ENCERRAMENTO_MS = 20000;

void EncerrarNaSaida() { EncerrarCliente(); }

}  // namespace

Firebird::IMaster* master() {
    static Firebird::IMaster* m = [] {
        Firebird::IMaster* mestre = Firebird::fb_get_master_interface();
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
    });
}

}  // namespace fb
