#pragma once
// Ends the event loop in an orderly way on SIGTERM, SIGINT and SIGHUP (logout,
// `kill`, Ctrl+C), so the program leaves main() normally and detaches from
// the database.
//
// The Firebird client library installs handlers of its own for SIGINT and
// SIGTERM when the first database is attached: they shut the engine down and
// leave the process running. Called after that first attach, this replaces
// them. The handler only writes one byte to a socket; the event loop reads it
// and quits.
void EncerrarAoReceberSinal();
