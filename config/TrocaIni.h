#pragma once
// The safe replacement of the shared INI file: a read-modify-write that
// survives other programs writing the same file, and temporary files that
// never outlive the process. IniFile.h says what is written; this file says how
// the file on disk is replaced. The details, and what no writer can guarantee
// without the other program's help, are spelt out in TrocaIni.cpp.

#include <QByteArray>
#include <QString>

#include <functional>

// Reads the file at `caminho` (empty bytes when it does not exist), hands the
// bytes to `mudar`, and replaces the file atomically with what `mudar`
// returns, unless that equals what was read. `mudar` may run more than once:
// when the file changes under the cycle, it starts over from the new content.
//
// Refused with std::runtime_error("Unable to write to <path>"), changing
// nothing, when the file exists but is not a regular file, cannot be read or
// is denied by access(W_OK); when it is missing and its folder is not a
// writable folder; when a step of the replacement fails; or when the file
// keeps changing under every one of a bounded number of attempts. The refusal
// checks run also when nothing is to be changed. Exceptions thrown by `mudar`
// pass through, also changing nothing.
void TrocarConteudoIni(const QString& caminho,
                       const std::function<QByteArray(const QByteArray&)>& mudar);

// Removes the temporary files this program left beside `caminho` (its own
// naming only, owned by this user, of a process that has ended or older than a
// minute). Runs once per file and process; later calls return at once. Never
// throws.
void LimparTemporariosIni(const QString& caminho);
