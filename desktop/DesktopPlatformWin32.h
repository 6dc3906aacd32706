#pragma once
// What the Windows side of the desktop services adds to DesktopPlatform.h.
#include <QString>

namespace plataforma {

// The data of the start-with-Windows value for the executable `executavel`:
// its folder with a trailing backslash, its file name without the extension,
// then ".exe" (so C:\Loja\Ranking.EXE gives C:\Loja\Ranking.exe). No quotes,
// no arguments.
QString DadosValorExecutar(const QString& executavel);

}  // namespace plataforma
