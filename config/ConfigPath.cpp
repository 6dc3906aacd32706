#include "config/ConfigPath.h"

#include <QDir>

namespace {
QString g_caminhoDefinido; // empty: the default place
}

QString CaminhoArqIni() {
    if (!g_caminhoDefinido.isEmpty())
        return g_caminhoDefinido;
#ifdef _WIN32
    return CAMINHO_ARQINI_WINDOWS;
#endif
    // XDG base directories: XDG_CONFIG_HOME counts only when set to an
    // absolute path; otherwise ~/.config.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/TempBrix/ConfigGadGet.Ini");
}

void DefinirCaminhoArqIni(const QString& caminho) {
    g_caminhoDefinido = caminho;
}
