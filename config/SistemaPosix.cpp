// The POSIX side of what config/ asks of the system (Sistema.h), and the
// reading of a whole file (IniFile.h).
#include "config/ConfigPath.h"
#include "config/IniFile.h"
#include "config/RegistroErros.h"
#include "config/Sistema.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString CaminhoArqIniPadrao() {
    // XDG base directories: XDG_CONFIG_HOME counts only when set to an
    // absolute path; otherwise ~/.config. Both keep their bytes.
    QString base = NomeDeArquivo(qgetenv("XDG_CONFIG_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        const QByteArray casa = qgetenv("HOME");
        base = (casa.isEmpty() ? QDir::homePath() : QDir::cleanPath(NomeDeArquivo(casa))) + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/TempBrix/ConfigGadGet.Ini");
}

void EscreverLinhaRegistro(const QByteArray& linha) {
    // One write call, so lines of several threads never interleave.
    const char* p = linha.constData();
    qsizetype falta = linha.size();
    while (falta > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, size_t(falta));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nowhere to write: the box still shows the error
        p += n;
        falta -= n;
    }
}

qint64 IdProcesso() { return qint64(::getpid()); }

QByteArray QuebraDeLinhaDoSistema() { return QByteArrayLiteral("\n"); }

QString MotivoDoSistema(int numeroErro) {
    if (numeroErro == 0) return QString();
    char buffer[256];
    // The GNU strerror_r returns the text, which may not be in the buffer.
    const char* texto = strerror_r(numeroErro, buffer, sizeof buffer);
    return QString::fromLocal8Bit(texto);
}

TLeituraIni LerBytesArquivo(const QString& caminho, QByteArray& bytes) {
    bytes.clear();
    if (caminho.isEmpty())
        return TLeituraIni::Ausente;
    const QByteArray nome = NomeNativo(caminho);
    // O_NONBLOCK: opening a FIFO must not hang; it is refused below anyway.
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? TLeituraIni::Ausente : TLeituraIni::Erro;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return TLeituraIni::Erro;
    }
    if (st.st_size > 0)
        bytes.reserve(static_cast<qsizetype>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            bytes.clear();
            return TLeituraIni::Erro;
        }
        if (r == 0)
            break;
        bytes.append(buf, static_cast<qsizetype>(r));
    }
    ::close(fd);
    return TLeituraIni::Lido;
}
