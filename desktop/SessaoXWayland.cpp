// Telling an XWayland display from what a program sees of it: plain rules on
// the session's names, the same on every platform.
#include "desktop/DesktopPlatform.h"

namespace plataforma {

bool EhXWayland(const QString& waylandDisplay, const QString& tipoSessao, const QStringList& nomesTelas) {
    if (!waylandDisplay.isEmpty()) return true;
    if (tipoSessao.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0) return true;
    for (const QString& nome : nomesTelas)
        if (nome.startsWith(QLatin1String("XWAYLAND"))) return true;
    return false;
}

}  // namespace plataforma
