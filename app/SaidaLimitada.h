#pragma once
// Bounds the time the process may take to end once exit() has been called.
//
// Qt calls exit() itself when the X connection breaks (logout, X server
// restart). The embedded Firebird engine then shuts down from its own exit
// handler while the attachment is still open, and that shutdown can spin
// forever holding the engine's machine-wide lock, which blocks every other
// local database user. Registered after the first attach (so it runs before
// the engine's handlers), this gives the normal shutdown a few seconds and
// then ends the process without further clean-up. The gadget only reads the
// database, so nothing is lost by not waiting.
void LimitarTempoDeSaida(int segundos);
