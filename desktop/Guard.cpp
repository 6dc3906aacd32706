#include "desktop/Guard.h"

#include "desktop/CaixaMensagem.h"

#include <exception>
#include <QMessageBox>

namespace {

GuardReporter g_reporter;
bool g_caixaAberta = false;  // a guard message is on screen (or in the reporter)

void Reportar(const QString& texto) {
    if (g_caixaAberta) return;  // one box at a time: later errors are dropped
    g_caixaAberta = true;
    struct Liberar {
        ~Liberar() { g_caixaAberta = false; }
    } liberar;
    try {
        if (g_reporter) {
            g_reporter(texto);
        } else {
            MostraCaixaMensagem(QMessageBox::NoIcon, QString(), texto);
        }
    } catch (...) {
        // Nothing may leave the guard, not even a failing report.
    }
}

}  // namespace

void RunGuarded(const std::function<void()>& handler) {
    try {
        if (handler) handler();
    } catch (const std::exception& e) {
        Reportar(QString::fromUtf8(e.what()));
    } catch (...) {
        Reportar(QStringLiteral("Erro desconhecido."));
    }
}

void SetGuardReporter(GuardReporter reporter) { g_reporter = std::move(reporter); }
