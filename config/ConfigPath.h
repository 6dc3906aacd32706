#pragma once
// Where the INI file lives. On Windows it was the fixed path below; here it is
// $XDG_CONFIG_HOME/TempBrix/ConfigGadGet.Ini, overridable for one run
// (command line --config, tests).
#include <QString>

inline const QString CAMINHO_ARQINI_WINDOWS = QStringLiteral("C:\\TempBrix\\ConfigGadGet.Ini");

QString CaminhoArqIni();                          // the path in force
void DefinirCaminhoArqIni(const QString& caminho); // empty: back to the default
