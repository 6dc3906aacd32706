#pragma once
// What the Windows side of the desktop services adds to DesktopPlatform.h.
#include <QString>

namespace plataforma {

// The data of the start-with-Windows value for the executable `executavel`:
// its folder with a trailing backslash, its file name without the extension,
// then ".exe" (so C:\Loja\Ranking.EXE gives C:\Loja\Ranking.exe), no
// arguments; in quotes when it holds a space, so that Windows cannot take
// a part of it for the program (C:\Program.exe for C:\Program Files\...).
QString DadosValorExecutar(const QString& executavel);

}  // namespace plataforma
