/*
 * Scans /proc for the test server's processes: a pid counts when its exe link is the Firebird
 * executable and kill(pid, 0) succeeds.
 */
#include "support/ServidorFirebird.h"

#include <QDir>
#include <QFile>
#include <csignal>

namespace servidorfb {

QString Executavel() { return QStringLiteral("/usr/sbin/firebird"); }

QList<pid_t> Processos() {
    const QByteArray trava = qgetenv("FIREBIRD_LOCK");
    QList<pid_t> pids;
    for (const QString& d : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = d.toInt(&ok);
        if (!ok) continue;
        if (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) != Executavel() || ::kill(pid, 0) != 0)
            continue;
        // When FIREBIRD_LOCK is set here, the process must also carry the same FIREBIRD_LOCK
        // entry.
        if (!trava.isEmpty()) {
            QFile ambiente(QStringLiteral("/proc/%1/environ").arg(pid));
            // environ is NUL-separated, so only a whole entry matches; an unreadable file drops
            // the pid.
            if (!ambiente.open(QIODevice::ReadOnly) || !ambiente.readAll().split('\0').contains("FIREBIRD_LOCK=" + trava))
                continue;
        }
        pids << pid;
    }
    return pids;
}

}  // namespace servidorfb
