#pragma once
// Makes a file or folder read-only for the test's programs. Permission bits
// do not bind root, so as root the immutable attribute is set as well (root
// too is refused writing an immutable file, or adding, removing or renaming
// entries in an immutable folder; access(W_OK) says no with EPERM). Needs a
// file system with the attribute (ext4, xfs, btrfs, tmpfs).
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trancar {

// Sets or clears the immutable attribute; true when done.
inline bool Imutavel(const QString& caminho, bool ligar) {
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int atributos = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &atributos) == 0;
    if (ok) {
        atributos = ligar ? (atributos | FS_IMMUTABLE_FL) : (atributos & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &atributos) == 0;
    }
    ::close(fd);
    return ok;
}

// `modo` on the file or folder, and for root the immutable attribute: true
// when the file or folder is now read-only for this process's programs.
inline bool SomenteLeitura(const QString& caminho, mode_t modo) {
    if (::chmod(QFile::encodeName(caminho).constData(), modo) != 0) return false;
    return ::geteuid() != 0 || Imutavel(caminho, true);
}

// Undoes SomenteLeitura, with `modo`.
inline void Liberar(const QString& caminho, mode_t modo) {
    if (::geteuid() == 0) Imutavel(caminho, false);
    ::chmod(QFile::encodeName(caminho).constData(), modo);
}

}  // namespace trancar
