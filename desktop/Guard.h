#pragma once
// Every event handler and timer tick runs through RunGuarded: an exception
// that leaves the handler is shown with its own text in a message box and the
// handler is abandoned. At most one such box is open at a time; errors raised
// while it is open are dropped. Every error, shown or dropped, is written to
// the error log with its cause (RegistroErros.h).
//
// The box does not wait inside the handler that raised: RunGuarded opens it
// and returns, and the box stays open while the event loop goes on (timers
// tick, refreshes run and show their figures). It is modal to the
// application all the same.
#include <functional>
#include <QString>

void RunGuarded(const std::function<void()>& handler);

// True while the guard's box (or the test reporter's report) is open.
bool CaixaDoGuardaAberta();

// Tests replace the message box: the hook receives the error text instead,
// and the report counts as open while the hook runs.
using GuardReporter = std::function<void(const QString&)>;
void SetGuardReporter(GuardReporter reporter);  // empty: back to the message box
