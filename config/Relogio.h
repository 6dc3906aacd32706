#pragma once
// Today's date for the settings defaults and the period of every refresh.
// Tests fix it; otherwise the local date. Read and set on the user-interface
// thread only.
#include <QDate>

namespace Relogio {
QDate Hoje();
void Fixar(const QDate& dia);  // an invalid date returns to the real clock
}  // namespace Relogio
