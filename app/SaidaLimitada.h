#pragma once
// Bounds the time the process may take to end once its end has begun: the
// host form closed (the close button), a termination signal (logout, `kill`),
// or exit() called from inside the toolkit (the X connection broke).
//
// What can hold the end back is the database: the ranking's worker waiting
// for a statement of a server that stopped answering (its cancel waits on
// the same server), a detach from such a server, or the embedded engine's
// shutdown spinning on its machine-wide lock. None of them can be
// interrupted, so the end gets PRAZO_SAIDA and then the process ends without
// further clean-up (_exit). The gadget only reads the database and replaces
// its settings file atomically, so nothing is lost by not waiting; the
// single-instance lock goes with the process.

#include <chrono>

inline constexpr auto PRAZO_SAIDA = std::chrono::seconds(3);

// Starts the countdown: PRAZO_SAIDA from now the process ends with `codigo`
// unless it has ended by then. Only the first call counts; later ones (a
// signal after the close, exit() after a signal) keep the first countdown and
// its code. Safe from any thread.
void IniciarPrazoDeSaida(int codigo);

// From now on an exit() (the toolkit's own, when the X connection breaks)
// starts the countdown with EXIT_FAILURE. Registered after the first attach,
// so it runs before the Firebird client library's own exit handlers.
void LimitarTempoDeSaidaNoExit();
