#pragma once
// The safe replacement of the shared INI file: a read-modify-write that
// survives other programs writing the same file, and temporary files that
// never outlive the process. IniFile.h says what is written; this file says how
// the file on disk is replaced. The details, and what no writer can guarantee
// without the other program's help, are spelt out in TrocaIni.cpp.

#include "config/RegistroErros.h"

#include <QByteArray>
#include <QString>

#include <functional>

// A write of the INI file that the system refused. Its text is the profile
// routines' own, "Unable to write to <path>"; the cause (for the error log)
// names what refused, the file or its folder, and the system's reason; the
// reason (for the user, in Portuguese) says the same in words: "o arquivo
// "<path>" é somente leitura", "a pasta "<folder>" não permite gravação", or
// the file and the system's reason.
class TErroGravacaoIni : public TErroComCausa {
public:
    TErroGravacaoIni(const QString& caminho, QString causa, QString motivo);
    const QString& Motivo() const { return FMotivo; }

private:
    QString FMotivo;
};

// Reads the file at `caminho` (empty bytes when it does not exist), hands the
// bytes to `mudar`, and replaces the file atomically with what `mudar`
// returns, unless that equals what was read. `mudar` may run more than once:
// when the file changes under the cycle, it starts over from the new content.
//
// When the file may be written but its folder may not (a shop's locked
// settings folder), no temporary file can be made beside it: the file is then
// written in place, as the profile routines do, with the same care: re-read
// first, checked unchanged since it was read just before the write, the whole
// content in one write and flushed to disk; the file keeps its inode and so
// its owner, mode, links and attributes. A crash in the middle of that one
// write can leave it half written, the accepted risk of writing in place.
//
// Refused with TErroGravacaoIni ("Unable to write to <path>"), changing
// nothing, when the file exists but is not a regular file, cannot be read or
// is denied by access(W_OK) (with the effective ids and capabilities); when it
// is missing and its folder is not a writable folder; when a step of the
// replacement fails; or when the file keeps changing under every one of a
// bounded number of attempts. The refusal checks run also when nothing is to
// be changed. Exceptions thrown by `mudar` pass through, also changing
// nothing.
void TrocarConteudoIni(const QString& caminho,
                       const std::function<QByteArray(const QByteArray&)>& mudar);

// Removes the temporary files this program left beside `caminho` (its own
// naming only, owned by this user, of a process that has ended or older than a
// minute). Runs once per file and process; later calls return at once. Never
// throws.
void LimparTemporariosIni(const QString& caminho);
