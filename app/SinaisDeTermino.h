#pragma once
// SIGTERM, SIGINT and SIGHUP (logout, `kill`, Ctrl+C) end the program at
// every moment of its life: in the event loop, during the start-up (a message
// box open, an attach waiting for a server) and in the runs without a window.
//
// How: the three signals are blocked in every thread and taken by one thread
// of their own with sigwait. IniciarSinaisDeTermino is the first thing main
// does, before any thread exists, so every thread made later (the toolkit's,
// the ranking's worker, the database client library's) inherits the blocked
// mask. The Firebird client library installs handlers of its own for SIGINT
// and SIGTERM at its first attach (they shut the engine down and leave the
// process running); with the signals blocked everywhere those handlers are
// never called, whenever they are installed, and no handler has to be put
// back after each attach.
//
// When a signal arrives:
//  - the event loops of the user-interface thread are left
//    (QCoreApplication::exit, through a socket the loop watches), the
//    nested one of a modal box included, and the program leaves main()
//    normally, detaching from the database;
//  - whatever the program is doing, it is ended after a few seconds without
//    further clean-up (_exit with 128 + the signal's number) should that
//    orderly end not have come by then: an attach blocked in the client
//    library, a run without a window, a detach that hangs. The countdown is
//    the one every end of the program uses (app/SaidaLimitada.h).

// First line of main: blocks the three signals and starts the thread that
// waits for them.
void IniciarSinaisDeTermino();
// Once the application object exists: a signal also leaves its event loops.
void EncerrarAoReceberSinal();
// True once one of the three signals was received.
bool TerminoSolicitado();
