#pragma once
// What config/ asks of the operating system, one source file per platform
// (SistemaPosix.cpp, ArquivoIniWin32.cpp): the default place of the settings
// file, where an error line goes, the process's number.
#include <QByteArray>
#include <QString>

// The settings file when no --config names one.
QString CaminhoArqIniPadrao();

// Writes one finished line of the error log (standard error; on Windows, a
// file beside the INI). Never throws; silent when it cannot write.
void EscreverLinhaRegistro(const QByteArray& linha);

// This process's number, for the log.
qint64 IdProcesso();

// The line break of a new settings file: the system's own, as its other
// programs write it ("\r\n" on Windows, "\n" elsewhere).
QByteArray QuebraDeLinhaDoSistema();
