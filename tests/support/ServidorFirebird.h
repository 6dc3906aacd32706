#pragma once
// The Firebird server the test command started on 127.0.0.1, as processes.
#include <QList>
#include <QString>
#include <sys/types.h>

namespace servidorfb {

// The server's executable.
QString Executavel();

// The running server's processes (a listener, and in some server modes one
// process per connection). Another Firebird server on the machine (the
// system's own, another test run's) is told apart by the lock folder: the test
// command starts its server with the same FIREBIRD_LOCK as the tests, and a
// restarted one inherits it. Processes that have ended but not been reaped yet
// are left out.
QList<pid_t> Processos();

}  // namespace servidorfb
