#include "config/Relogio.h"

namespace {
QDate g_diaFixo; // invalid: the real clock
}

namespace Relogio {

QDate Hoje() {
    return g_diaFixo.isValid() ? g_diaFixo : QDate::currentDate();
}

void Fixar(const QDate& dia) {
    g_diaFixo = dia;
}

} // namespace Relogio
