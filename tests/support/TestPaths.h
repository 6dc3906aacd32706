#pragma once
#include <QString>

// Paths the tests use: a fresh temporary folder per call, the fixtures folder
// and the build folder (for the built programs).
namespace testpaths {
QString fixture(const QString& name);  // tests/fixtures/<name>
QString binary(const QString& name);   // <build>/<name>
QString freshDir(const QString& tag);  // new empty folder under the system temp folder
}  // namespace testpaths
