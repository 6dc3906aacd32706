#pragma once
// Windows-only helpers of config/ (built for Windows only).
#include <QByteArray>
#include <QString>

// The system's text for a Win32 error code (GetLastError, a registry call's
// result); empty for 0.
QString MotivoDoSistemaWindows(unsigned long codigo);

// Appends one line to the error log, rankvendedores.log beside the INI file
// (a Windows program without a console has no standard error). The log is
// kept small: past 256 KiB it becomes rankvendedores.log.1 (replacing the
// older one) and a new log begins. Never throws; silent when it cannot write.
void AcrescentarRegistroArquivo(const QByteArray& linha);
// The log's path for the INI file at `caminhoIni`.
QString CaminhoRegistroArquivo(const QString& caminhoIni);
