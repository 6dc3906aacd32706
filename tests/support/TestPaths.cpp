#include "support/TestPaths.h"

#include <QDir>
#include <QTemporaryDir>

namespace testpaths {

QString fixture(const QString& name) { return QStringLiteral(RANK_FIXTURES_DIR "/") + name; }

QString binary(const QString& name) { return QStringLiteral(RANK_BINARY_DIR "/") + name; }

QString freshDir(const QString& tag) {
    // Kept until the process ends so a failing test leaves its files to look at.
    auto* dir = new QTemporaryDir(QDir::tempPath() + "/rank-" + tag + "-XXXXXX");
    dir->setAutoRemove(false);
    return dir->path();
}

}  // namespace testpaths
