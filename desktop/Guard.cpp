#include "desktop/Guard.h"

#include "config/RegistroErros.h"
#include "desktop/CaixaMensagem.h"

#include <exception>
#include <QMessageBox>

namespace {

GuardReporter g_reporter;
bool g_caixaAberta = false;  // a guard message is on screen (or in the reporter)

void Reportar(const QString& texto, const QString& causa) {
    // Logged even when no box can show it.
    RegistrarErro(texto, causa);
    if (g_caixaAberta) return;  // one box at a time: later errors are dropped
    g_caixaAberta = true;
    try {
        if (g_reporter) {
            struct Liberar {
                ~Liberar() { g_caixaAberta = false; }
            } liberar;
            g_reporter(texto);
        } else {
            // Open until the user closes it; the handler that raised is
            // abandoned meanwhile, and the event loop goes on.
            AbreCaixaMensagem(QMessageBox::NoIcon, QString(), texto, [] { g_caixaAberta = false; });
        }
    } catch (...) {
        // Nothing may leave the guard, not even a failing report.
        g_caixaAberta = false;
    }
}

}  // namespace

void RunGuarded(const std::function<void()>& handler) {
    try {
        if (handler) handler();
    } catch (const std::exception& e) {
        Reportar(QString::fromUtf8(e.what()), CausaDoErro(e));
    } catch (...) {
        Reportar(QStringLiteral("Erro desconhecido."), QString());
    }
}

bool CaixaDoGuardaAberta() { return g_caixaAberta; }

void SetGuardReporter(GuardReporter reporter) { g_reporter = std::move(reporter); }
