#pragma once
// Every event handler and timer tick runs through RunGuarded: an exception
// that leaves the handler is shown with its own text in a message box and the
// handler is abandoned. At most one such box is open at a time; errors raised
// while it is open are dropped.
#include <functional>
#include <QString>

void RunGuarded(const std::function<void()>& handler);

// Tests replace the message box: the hook receives the error text instead.
using GuardReporter = std::function<void(const QString&)>;
void SetGuardReporter(GuardReporter reporter);  // empty: back to the message box
