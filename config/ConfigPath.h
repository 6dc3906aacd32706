#pragma once
// Where the INI file lives. On Windows it was the fixed path below; here it is
// $XDG_CONFIG_HOME/TempBrix/ConfigGadGet.Ini, overridable for one run
// (command line --config, tests).
//
// File names are bytes on Linux, and need not be UTF-8 (a shop's folder named
// in Latin-1, say). Qt decodes such names lossily (every invalid byte becomes
// U+FFFD), so a path would no longer name its file. The paths of the INI file
// are therefore held as text that keeps every byte: valid UTF-8 decodes as
// usual and each byte that is not part of valid UTF-8 becomes the unpaired
// surrogate U+DC00 + byte (as Python's "surrogateescape" does). Valid UTF-8
// never decodes to an unpaired surrogate, so NomeNativo gives back exactly the
// bytes NomeDeArquivo was given. Every system call on the INI file, its folder
// and its temporary files takes NomeNativo of the path.
#include <QByteArray>
#include <QString>

inline const QString CAMINHO_ARQINI_WINDOWS = QStringLiteral("C:\\TempBrix\\ConfigGadGet.Ini");

QString CaminhoArqIni();                          // the path in force
void DefinirCaminhoArqIni(const QString& caminho); // empty: back to the default

// A file name's bytes as text, every byte kept (see above).
QString NomeDeArquivo(const QByteArray& nativo);
// The bytes of a name made by NomeDeArquivo (or any other text, as UTF-8).
QByteArray NomeNativo(const QString& caminho);
// The name as a person reads it in a message or the log: each byte that is not
// UTF-8 shows as U+FFFD.
QString NomeLegivel(const QString& caminho);
// The file or folder exists (stat succeeds on its bytes).
bool ArquivoExiste(const QString& caminho);
// `caminho` made absolute against the current folder, both as bytes; "." and
// ".." parts are resolved as text, as QFileInfo::absoluteFilePath does.
QString CaminhoAbsoluto(const QString& caminho);
