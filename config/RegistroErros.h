#pragma once
// The error log: every error the user is shown in a box is also written to
// standard error as one line, with the time and the cause behind it (the
// database name tried, the client library's message and codes, the file and
// the system's reason), which the desktop session keeps in its journal. A
// support person reads the cause there; the box keeps its own short text.
// Nothing written here may carry a password.
#include <stdexcept>
#include <string>
#include <QDateTime>
#include <QString>

// An error whose text is what the user is shown, with its cause for the log.
class TErroComCausa : public std::runtime_error {
public:
    TErroComCausa(const std::string& texto, QString causa) : std::runtime_error(texto), FCausa(std::move(causa)) {}
    TErroComCausa(const QString& texto, QString causa) : TErroComCausa(texto.toStdString(), std::move(causa)) {}
    TErroComCausa(const char* texto, QString causa) : TErroComCausa(std::string(texto), std::move(causa)) {}
    const QString& Causa() const { return FCausa; }

private:
    QString FCausa;
};

// The cause of any error: its own when it has one, empty otherwise.
QString CausaDoErro(const std::exception& erro);

// The line for one error, without its line break: the local time with its
// offset, the program's name and its process id, the text, then the cause. Line
// breaks inside the texts become " / ", so one error is always one line.
QString LinhaRegistroErro(const QDateTime& quando, const QString& texto, const QString& causa);

// Writes the line for the error, now, on standard error (whole, in one write).
void RegistrarErro(const QString& texto, const QString& causa = QString());

// The system's reason for an errno value, in words ("Permission denied").
QString MotivoDoSistema(int numeroErro);
