#pragma once
// Small helpers of the config tests: files as byte strings, readable QString
// output in failure messages.
#include "support/TestPaths.h"
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace utilcfg {

inline std::string Nome(const QString& caminho) {
    return QFile::encodeName(caminho).toStdString();
}

inline void Escrever(const QString& caminho, const std::string& bytes) {
    std::ofstream f(Nome(caminho), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(f.good()) << Nome(caminho);
}

inline std::string Ler(const QString& caminho) {
    std::ifstream f(Nome(caminho), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline bool Existe(const QString& caminho) {
    struct stat st {};
#ifdef _WIN32  // no symbolic links to tell apart (tests/windows)
    return ::stat(Nome(caminho).c_str(), &st) == 0;
#else
    return ::lstat(Nome(caminho).c_str(), &st) == 0;
#endif
}

inline ino_t Inode(const QString& caminho) {
    struct stat st {};
    return ::stat(Nome(caminho).c_str(), &st) == 0 ? st.st_ino : 0;
}

// A new empty folder under the system temp folder, left in place so a failing
// test leaves its files to look at.
inline QString PastaNova(const QString& tag) { return testpaths::freshDir(tag); }

inline QString Q(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace utilcfg
