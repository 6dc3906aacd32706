#include "support/TestPaths.h"

#include <memory>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

namespace testpaths {

QString fixture(const QString& name) { return QStringLiteral(RANK_FIXTURES_DIR "/") + name; }

QString binary(const QString& name) { return QStringLiteral(RANK_BINARY_DIR "/") + name; }

QString freshDir(const QString& tag) {
    // Folders stay on disk after the run so a failing test leaves its files to
    // look at; the objects are kept until the process ends.
    static std::vector<std::unique_ptr<QTemporaryDir>> pastas;
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/rank-" + tag + "-XXXXXX");
    dir->setAutoRemove(false);
    QString caminho = dir->path();
    pastas.push_back(std::move(dir));
    return caminho;
}

}  // namespace testpaths
