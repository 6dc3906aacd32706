#pragma once
// Today's date for the settings defaults. Tests fix it; otherwise the local date.
#include <QDate>

namespace Relogio {
QDate Hoje();
void Fixar(const QDate& dia);  // an invalid date returns to the real clock
}  // namespace Relogio
