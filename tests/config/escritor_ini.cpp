// A second process for the concurrency tests of the INI writer.
//
//   config_ini_escritor no-lugar FILE N  another program that rewrites FILE in
//                                        place, N times
//   config_ini_escritor troca FILE N     another program that replaces FILE by a
//                                        rename of its own, N times
//   config_ini_escritor salvar FILE N    the gadget: N saves of its section
//
// The other program reads the file, adds one to "Contador=" and writes the
// whole file back, keeping every other byte; in place it truncates and writes
// in two parts with a pause between them. A file without its counter line
// ends it with exit status 3: its section was wiped. When a lost update of its
// own is undone by a later save, the final counter shows it (it ends below N).
//
// With "salvar", a byte is written to descriptor 3 (when open) after the first
// save, so the test knows the saves have begun.
#include "config/IniFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray kMarca = "\r\nContador=";

bool GravarTudo(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The file with its counter one higher; false when the counter is missing.
bool Incrementar(const QByteArray& antes, QByteArray& depois) {
    const qsizetype i = antes.indexOf(kMarca);
    if (i < 0)
        return false;
    const qsizetype ini = i + kMarca.size();
    const qsizetype fim = antes.indexOf("\r\n", ini);
    if (fim < 0)
        return false;
    bool ok = false;
    const long long valor = antes.mid(ini, fim - ini).toLongLong(&ok);
    if (!ok)
        return false;
    depois = antes;
    depois.replace(ini, fim - ini, QByteArray::number(valor + 1));
    return true;
}

int Outro(const QString& caminho, long n, bool noLugar) {
    const QByteArray nome = QFile::encodeName(caminho);
    const QByteArray temp = nome + ".outro";
    for (long i = 0; i < n; ++i) {
        QByteArray antes, depois;
        if (LerBytesArquivo(caminho, antes) != TLeituraIni::Lido)
            return 2;
        if (!Incrementar(antes, depois)) {
            std::fprintf(stderr, "counter missing after %ld writes:\n%s\n", i, antes.constData());
            return 3;
        }
        if (noLugar) {
            const int fd = ::open(nome.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd < 0)
                return 2;
            const size_t metade = static_cast<size_t>(depois.size() / 2);
            const bool ok = GravarTudo(fd, depois.constData(), metade) &&
                            (::usleep(200), true) &&
                            GravarTudo(fd, depois.constData() + metade,
                                       static_cast<size_t>(depois.size()) - metade);
            ::close(fd);
            if (!ok)
                return 2;
        } else {
            const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0)
                return 2;
            const bool ok = GravarTudo(fd, depois.constData(), static_cast<size_t>(depois.size()));
            ::close(fd);
            if (!ok || ::rename(temp.constData(), nome.constData()) != 0)
                return 2;
        }
        ::usleep(static_cast<useconds_t>(500 + (i % 4) * 1000));
    }
    return 0;
}

int Salvar(const QString& caminho, long n) {
    for (long i = 0; i < n; ++i) {
        GravarStringsIni(caminho, QStringLiteral("GadGetABCVendedores"),
                         {{"SempreVisivel", "0"},
                          {"Transparencia", "100"},
                          {"PosX", QString::number(i)},
                          {"PosY", QString::number(n - i)},
                          {"IniWindows", "1"}});
        if (i == 0) {
            const char um = '1';
            (void)!::write(3, &um, 1);
            ::close(3);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 64;
    const std::string modo = argv[1];
    const QString caminho = QFile::decodeName(argv[2]);
    const long n = std::strtol(argv[3], nullptr, 10);
    try {
        if (modo == "no-lugar")
            return Outro(caminho, n, true);
        if (modo == "troca")
            return Outro(caminho, n, false);
        if (modo == "salvar")
            return Salvar(caminho, n);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 64;
}
