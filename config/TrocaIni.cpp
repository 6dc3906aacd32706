// The replacement of the shared INI file.
//
// Other programs write the same file (the settings tool, other gadgets,
// Windows-style profile writers under Wine), either in place (open with
// truncation, write, close) or by an atomic replace of their own. A save here
// must neither act on a file that is half written nor undo a change it did not
// read. One save is a cycle, repeated a bounded number of times:
//
//  1. An advisory lock (flock) on the file's FOLDER, held for the whole save,
//     for writers that honour one (other instances of this program). The folder
//     rather than the file, because the file is replaced by a rename: a lock on
//     the old file's inode would not cover the new one. The folder rather than
//     a lock file beside the INI, so that no extra file ever appears in it.
//     Writers that do not take it (profile routines, editors) are not slowed;
//     the steps below guard against them. When another holder keeps it beyond
//     about a second the save goes on without it.
//  2. The file is opened for reading and a read lease is taken on it
//     (fcntl F_SETLEASE): the kernel grants it only while no one has the file
//     open for writing, so an in-place writer that is in the middle of its
//     write is noticed without any guessing, and the cycle waits and starts
//     over. While the lease is held, another program that opens the file for
//     writing is held in its open() until the lease is given back, and the
//     lease shows as broken. A lease needs a local file system and a file this
//     user owns; without one the cycle falls back to waiting until the file
//     has been quiet for kSossego and reading it twice with the same result.
//  3. The new content is built from the bytes read and written to a temporary
//     file (see below), flushed to disk.
//  4. Just before the replace: the path must still name the very file read
//     (device, inode, size, modification and change times to the nanosecond)
//     and the lease must be unbroken. Otherwise the cycle starts over.
//  5. The replace is an atomic EXCHANGE of the temporary file and the INI
//     (renameat2 RENAME_EXCHANGE), so the file that was displaced is still at
//     hand under the temporary name. It is checked once more: the same inode
//     that was read, the same size, modification time and bytes, the lease
//     unbroken. If anything changed in the instant between step 4 and the
//     exchange (another program's atomic replace, or its open for writing),
//     the exchange is undone at once -- the other program's file goes back in
//     place and an in-place writer held in its open() then writes into the
//     file that is the INI again -- and the cycle starts over. Otherwise the
//     displaced file is deleted. File systems without the exchange get a plain
//     rename, which cannot be undone.
//  After kTentativas cycles that all met a change, the save is refused.
//
// What no writer can rule out without the other program's cooperation (each
// needs the other program to act within a few microseconds of this one):
//  - A program that resolved the file's path just before the exchange but
//    reaches the kernel's lease check only after the last check of step 5 (it
//    was descheduled in between) writes into the displaced file, which no
//    longer has a name: that one write of its is lost. Likewise a program that
//    keeps the file open across the replace and writes to it afterwards.
//  - For the instant between the exchange and its undoing, a reader sees this
//    program's content; a program that reads exactly then and writes back what
//    it read undoes its own previous change.
//  - Without a lease (another owner, a network file system): an in-place
//    writer that pauses longer than kSossego in the middle of its write is
//    taken as done. Without the exchange: a change made between the check of
//    step 4 and the rename is lost.
//  - A program that writes without reading first (or from an old read) undoes
//    this program's change; nothing here can prevent that.
//
// Temporary files. The content is written to an unnamed file (O_TMPFILE) in the
// INI's folder, which a crash cannot leave behind, and given a name only at the
// end (linkat through /proc/self/fd), just before the exchange. Where the file
// system has no unnamed files, a named one is created with mode 0600 and
// removed on every path out. Either way the copy is 0600 (only this user) until
// it takes the INI's final mode just before it is named or renamed into place.
// The name is ".<file>.tmp-<pid>-XXXXXX"; a kill between naming and the end of
// the cycle (a few microseconds) leaves such a file, and so may a crash of an
// earlier version of this program (".<file>.tmp-XXXXXX"): at the first load or
// save of a run, those owned by this user whose process is gone, or that were
// last modified more than a minute ago, are removed.
#include "config/TrocaIni.h"

#include "config/ConfigPath.h"
#include "config/RegistroErros.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Cycles of a save before it is refused.
constexpr int kTentativas = 40;
// Cycles that find the file open for writing before the save goes on without
// a lease (a program may keep the file open for writing and never write).
constexpr int kTentativasConcessao = 20;
// Without a lease: how long the file must have been left alone.
constexpr auto kSossego = 50ms;
// How long to wait for the folder lock of another instance.
constexpr int kEsperasTrava = 200;
constexpr auto kPausaTrava = 5ms;
// Leftover temporary files of a live process are removed once this old.
constexpr time_t kRestoVelhoSeg = 60;

std::string Utf8(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QString Legivel(const QByteArray& nativo) {
    return NomeLegivel(NomeDeArquivo(nativo));
}

// The refusals of a save. Their text is the profile routines' own; the cause
// for the error log and the reason for the user name what refused. Unless
// given, the system's reason is that of the call that failed just before
// (errno, taken at the call).

// The file itself, for a reason of the system's.
[[noreturn]] void Recusar(const QString& caminho, const QString& motivo = MotivoDoSistema(errno)) {
    const QString nome = NomeLegivel(caminho);
    throw TErroGravacaoIni(
        caminho,
        motivo.isEmpty() ? QStringLiteral("arquivo \"%1\"").arg(nome)
                         : QStringLiteral("arquivo \"%1\": %2").arg(nome, motivo),
        motivo.isEmpty() ? QStringLiteral("o arquivo \"%1\" não pôde ser gravado").arg(nome)
                         : QStringLiteral("o arquivo \"%1\" não pôde ser gravado (%2)").arg(nome, motivo));
}

// The file's own permissions (or attributes) deny writing to this user.
[[noreturn]] void RecusarSomenteLeitura(const QString& caminho, int erro) {
    const QString nome = NomeLegivel(caminho);
    throw TErroGravacaoIni(caminho,
                           QStringLiteral("arquivo \"%1\": somente leitura (%2)")
                               .arg(nome, MotivoDoSistema(erro)),
                           QStringLiteral("o arquivo \"%1\" é somente leitura").arg(nome));
}

// The folder the file is in (a new file, a temporary file).
[[noreturn]] void RecusarPasta(const QString& caminho, const QByteArray& pasta, int erro) {
    const QString nome = NomeLegivel(caminho);
    const QString nomePasta = Legivel(pasta);
    const QString sistema = MotivoDoSistema(erro);
    throw TErroGravacaoIni(
        caminho,
        QStringLiteral("pasta \"%1\" do arquivo \"%2\": %3").arg(nomePasta, nome, sistema),
        (erro == EACCES || erro == EPERM)
            ? QStringLiteral("a pasta \"%1\" não permite gravação").arg(nomePasta)
            : QStringLiteral("a pasta \"%1\" não pôde ser gravada (%2)").arg(nomePasta, sistema));
}

// access(W_OK) with the effective user, group and capabilities: what the
// calls that follow will meet.
bool PodeGravar(const QByteArray& caminho) {
    return ::faccessat(AT_FDCWD, caminho.constData(), W_OK, AT_EACCESS) == 0;
}

// A file descriptor closed on every path out.
class TFd {
public:
    TFd() = default;
    explicit TFd(int fd) : FFd(fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() { Fechar(); }
    int Get() const { return FFd; }
    bool Valido() const { return FFd >= 0; }
    void Abrir(int fd) {
        Fechar();
        FFd = fd;
    }
    void Fechar() {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }

private:
    int FFd = -1;
};

// One version of a file, as far as stat can tell versions apart.
struct TVersao {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t tamanho = 0;
    struct timespec mtime {};
    struct timespec ctime {};
};

TVersao VersaoDe(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool IgualTs(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The change time is left out where a rename of the file itself updates it.
bool MesmaVersao(const TVersao& a, const TVersao& b, bool comCtime = true) {
    return a.dev == b.dev && a.ino == b.ino && a.tamanho == b.tamanho && IgualTs(a.mtime, b.mtime) &&
           (!comCtime || IgualTs(a.ctime, b.ctime));
}

// The version this process last put in place, so that its own saves in a row
// do not wait for the file to be quiet.
std::mutex gMutex;
bool gTemPropria = false;
TVersao gPropria;

bool EhPropria(const TVersao& v) {
    std::lock_guard<std::mutex> g(gMutex);
    return gTemPropria && MesmaVersao(v, gPropria);
}

void RegistrarPropria(const TVersao& v) {
    std::lock_guard<std::mutex> g(gMutex);
    gTemPropria = true;
    gPropria = v;
}

// Seconds since the file was last written or had its status changed; negative
// when its times lie in the future (another clock).
double IdadeSeg(const struct timespec& mtime, const struct timespec& ctime) {
    struct timespec agora {};
    ::clock_gettime(CLOCK_REALTIME, &agora);
    const struct timespec& ultimo =
        (ctime.tv_sec > mtime.tv_sec || (ctime.tv_sec == mtime.tv_sec && ctime.tv_nsec > mtime.tv_nsec))
            ? ctime
            : mtime;
    return double(agora.tv_sec - ultimo.tv_sec) + double(agora.tv_nsec - ultimo.tv_nsec) / 1e9;
}

// The whole file behind `fd`, from its start.
bool LerTudo(int fd, QByteArray& bytes) {
    bytes.clear();
    char buf[65536];
    off_t pos = 0;
    for (;;) {
        const ssize_t r = ::pread(fd, buf, sizeof buf, pos);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (r == 0)
            return true;
        bytes.append(buf, static_cast<qsizetype>(r));
        pos += r;
    }
}

// Reads `fd` and the version it had; false when it changed during the read.
bool LerVersao(int fd, QByteArray& bytes, TVersao& versao, bool& erro) {
    erro = false;
    struct stat antes {}, depois {};
    if (::fstat(fd, &antes) != 0 || !LerTudo(fd, bytes) || ::fstat(fd, &depois) != 0) {
        erro = true;
        return false;
    }
    versao = VersaoDe(depois);
    return MesmaVersao(VersaoDe(antes), versao);
}

bool GravarTudo(int fd, const QByteArray& conteudo) {
    const char* p = conteudo.constData();
    qsizetype resta = conteudo.size();
    while (resta > 0) {
        const ssize_t w = ::write(fd, p, static_cast<size_t>(resta));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        resta -= w;
    }
    return true;
}

// The file to replace (the target of a symbolic link), whether it exists, and
// the checks that refuse a write before anything is touched.
struct TAlvo {
    QByteArray caminho;
    QByteArray pasta;
    QByteArray base;
    bool existe = false;
    struct stat st {};
};

// The path itself, or the file a symbolic link points to (empty when a link
// leads nowhere).
QByteArray CaminhoReal(const QByteArray& caminho) {
    struct stat lst {};
    if (::lstat(caminho.constData(), &lst) != 0 || !S_ISLNK(lst.st_mode))
        return caminho;
    char* real = ::realpath(caminho.constData(), nullptr);
    if (!real)
        return {};
    QByteArray r(real);
    std::free(real);
    return r;
}

void Dividir(const QByteArray& caminho, QByteArray& pasta, QByteArray& base) {
    const qsizetype barra = caminho.lastIndexOf('/');
    pasta = barra < 0 ? QByteArrayLiteral(".")
                      : (barra == 0 ? QByteArrayLiteral("/") : caminho.left(barra));
    base = barra < 0 ? caminho : caminho.mid(barra + 1);
}

TAlvo VerificarAlvo(const QString& caminho) {
    if (caminho.isEmpty())
        Recusar(caminho, QStringLiteral("nome de arquivo vazio"));
    TAlvo a;
    // Replace the file a link points to, keeping the link; a dangling link or
    // a loop is refused.
    a.caminho = CaminhoReal(NomeNativo(caminho));
    if (a.caminho.isEmpty())
        Recusar(caminho);
    Dividir(a.caminho, a.pasta, a.base);
    if (::stat(a.caminho.constData(), &a.st) == 0) {
        a.existe = true;
        if (!S_ISREG(a.st.st_mode))
            Recusar(caminho, QStringLiteral("não é um arquivo comum"));
        // The profile routines refuse a file the user may not write, even
        // though a rename could replace it.
        if (!PodeGravar(a.caminho)) {
            if (errno == EACCES || errno == EPERM)
                RecusarSomenteLeitura(caminho, errno);
            Recusar(caminho);
        }
    } else if (errno != ENOENT) {
        Recusar(caminho);
    }
    return a;
}

// A new file: its folder must exist and be writable.
void VerificarPasta(const QString& caminho, const TAlvo& a) {
    struct stat st {};
    if (::stat(a.pasta.constData(), &st) != 0)
        RecusarPasta(caminho, a.pasta, errno);
    if (!S_ISDIR(st.st_mode))
        RecusarPasta(caminho, a.pasta, ENOTDIR);
    if (!PodeGravar(a.pasta))
        RecusarPasta(caminho, a.pasta, errno);
}

// ---------------------------------------------------------------- folder lock

class TTravaPasta {
public:
    explicit TTravaPasta(const QByteArray& pasta)
        : FFd(::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (!FFd.Valido())
            return; // an unreadable folder: no lock, the checks still guard
        for (int i = 0; i < kEsperasTrava; ++i) {
            if (::flock(FFd.Get(), LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno != EWOULDBLOCK && errno != EINTR)
                break; // not supported here
            std::this_thread::sleep_for(kPausaTrava);
        }
        FFd.Fechar(); // held too long by someone else: go on without it
    }
    // Closing the descriptor releases the lock.

private:
    TFd FFd;
};

// ---------------------------------------------------------------- leases

enum class TConcessao { Tomada, Ocupado, Indisponivel };

// A read lease (F_RDLCK) on a file opened for reading, or a write lease
// (F_WRLCK) on one opened for writing, which the kernel grants only while no
// one else has the file open at all.
TConcessao TomarConcessao(int fd, int tipo = F_RDLCK) {
#if defined(F_SETLEASE) && defined(F_SETSIG)
    // The kernel signals the holder when its lease is broken; SIGIO would end
    // the program. SIGURG is ignored unless someone handles it, and nothing
    // here waits for the signal: the lease's state is asked with F_GETLEASE.
    if (::fcntl(fd, F_SETSIG, SIGURG) != 0)
        return TConcessao::Indisponivel;
    if (::fcntl(fd, F_SETLEASE, tipo) == 0)
        return TConcessao::Tomada;
    // EAGAIN (EBUSY on some kernels): someone has the file open for writing
    // (for a write lease: open at all).
    return (errno == EAGAIN || errno == EBUSY) ? TConcessao::Ocupado : TConcessao::Indisponivel;
#else
    (void)fd, (void)tipo;
    return TConcessao::Indisponivel;
#endif
}

// False once another program has begun opening the file for writing (for a
// write lease: opening it at all).
bool ConcessaoIntacta(int fd, int tipo = F_RDLCK) {
#ifdef F_GETLEASE
    return ::fcntl(fd, F_GETLEASE) == tipo;
#else
    (void)fd, (void)tipo;
    return true;
#endif
}

// ---------------------------------------------------------------- temporary files

QByteArray Prefixo(const QByteArray& base) {
    return '.' + base + ".tmp-";
}

// Unnamed files do not work on this file system (or /proc is missing).
std::atomic<bool> gSemAnonimos{false};

// A temporary file in the INI's folder: unnamed until Nomear, and never left
// behind by this object (an unnamed one vanishes with its descriptor, a named
// one is removed unless it was handed over).
class TTemporario {
public:
    TTemporario(const QByteArray& pasta, const QByteArray& base) : FPasta(pasta), FBase(base) {
#ifdef O_TMPFILE
        if (!gSemAnonimos) {
            FFd = ::open(pasta.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (FFd >= 0)
                return;
            if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
                gSemAnonimos = true;
        }
#endif
        QByteArray nome = pasta + '/' + Prefixo(base) + QByteArray::number(::getpid()) + "-XXXXXX";
        FFd = ::mkostemp(nome.data(), O_CLOEXEC); // mode 0600
        if (FFd >= 0)
            FNome = nome;
    }
    TTemporario(const TTemporario&) = delete;
    TTemporario& operator=(const TTemporario&) = delete;
    ~TTemporario() {
        if (!FNome.isEmpty())
            ::unlink(FNome.constData());
        if (FFd >= 0)
            ::close(FFd);
    }

    int Fd() const { return FFd; }
    bool Valido() const { return FFd >= 0; }
    const QByteArray& Nome() const { return FNome; }
    // The name no longer belongs to this object (it became the INI).
    void Entregar() { FNome.clear(); }
    // Removes the name now (it holds the file an exchange displaced).
    void RemoverNome() {
        if (!FNome.isEmpty())
            ::unlink(FNome.constData());
        FNome.clear();
    }

    // Gives the file a name: `destino` when given (it must not exist), a
    // fresh temporary name otherwise. A file that already has one keeps it.
    // Sets errno on failure.
    bool Nomear(const QByteArray& destino = {}) {
        if (!FNome.isEmpty())
            return true;
        const QByteArray fonte = "/proc/self/fd/" + QByteArray::number(FFd);
        if (!destino.isEmpty())
            return Ligar(fonte, destino);
        for (int i = 0; i < 10; ++i) {
            const QByteArray nome = FPasta + '/' + Prefixo(FBase) + QByteArray::number(::getpid()) +
                                    '-' + Aleatorio();
            if (Ligar(fonte, nome)) {
                FNome = nome;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

private:
    static bool Ligar(const QByteArray& fonte, const QByteArray& destino) {
        if (::linkat(AT_FDCWD, fonte.constData(), AT_FDCWD, destino.constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            gSemAnonimos = true; // no /proc, or no links here: named files from now on
        return false;
    }

    static QByteArray Aleatorio() {
        static const char kLetras[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        QByteArray s(6, 'x');
        for (char& c : s)
            c = kLetras[QRandomGenerator::system()->bounded(int(sizeof kLetras - 1))];
        return s;
    }

    QByteArray FPasta;
    QByteArray FBase;
    QByteArray FNome;
    int FFd = -1;
};

// Leftovers of this program's naming beside the file, owned by this user:
// removed when their process has ended (the pid is in the name) or when they
// are older than kRestoVelhoSeg (the name of an earlier version has no pid).
void LimparRestos(const QByteArray& pasta, const QByteArray& base) {
    {
        static std::set<QByteArray> feitas;
        std::lock_guard<std::mutex> g(gMutex);
        if (!feitas.insert(pasta + '/' + base).second)
            return;
    }
    DIR* d = ::opendir(pasta.constData());
    if (!d)
        return;
    const QByteArray prefixo = Prefixo(base);
    const pid_t eu = ::getpid();
    while (const struct dirent* e = ::readdir(d)) {
        const QByteArray nome(e->d_name);
        if (!nome.startsWith(prefixo))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        bool remover = IdadeSeg(st.st_mtim, st.st_mtim) > double(kRestoVelhoSeg);
        // "<pid>-XXXXXX": the process that made it.
        const QByteArray resto = nome.mid(prefixo.size());
        const qsizetype traco = resto.indexOf('-');
        if (!remover && traco > 0 && resto.size() - traco - 1 == 6) {
            bool ok = false;
            const long pid = resto.left(traco).toLong(&ok);
            if (ok && pid > 0 && pid <= INT_MAX && pid != eu &&
                ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                remover = true;
        }
        if (remover)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

void SincronizarPasta(const QByteArray& pasta) {
    // Makes the rename itself durable; a failure here no longer loses anything.
    const int dfd = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

bool TrocarNomes(const QByteArray& a, const QByteArray& b, unsigned flags) {
#ifdef RENAME_EXCHANGE
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), flags) == 0;
#else
    (void)a, (void)b, (void)flags;
    errno = EINVAL;
    return false;
#endif
}

bool SemSuporte(int e) {
    return e == EINVAL || e == ENOSYS || e == EOPNOTSUPP;
}

// ---------------------------------------------------------------- one cycle

enum class TResultado { Feito, Repetir };

struct TEstado {
    int ocupado = 0;            // cycles that found the file open for writing
    bool semConcessao = false;  // leases do not work here, or waited too long
    bool noLugar = false;       // no file can be made or renamed in the folder
};

// Takes a lease of `tipo` on `fd` unless leases were given up: true with
// `concessao` set when taken, or given up now or before (the write goes on
// without one); false when another program has the file open (the cycle is
// repeated, until so many tries that leases are given up).
bool TomarConcessaoOuEsperar(int fd, int tipo, TEstado& estado, bool& concessao) {
    if (estado.semConcessao) return true;
    switch (TomarConcessao(fd, tipo)) {
    case TConcessao::Tomada:
        concessao = true;
        return true;
    case TConcessao::Ocupado:
        if (++estado.ocupado >= kTentativasConcessao) estado.semConcessao = true;
        return false;
    case TConcessao::Indisponivel:
        estado.semConcessao = true;
        return true;
    }
    return true;
}

// No temporary file can be made in the folder, or put in the file's place
// (a folder this user may not write, or a sticky one and another's file): the
// file itself is written in place, as the profile routines write it.
bool PastaRecusa(int erro) {
    return erro == EACCES || erro == EPERM;
}

// One cycle of a write in place: the file opened for reading and writing,
// under a write lease where possible (no one else has it open meanwhile, and
// anyone who opens it waits in open() until this cycle ends), read, checked
// unchanged just before the write, and given its new content in one write,
// cut to its new size and flushed to disk. Without a lease (a file of another
// owner, a network file system) the file must have been left alone for
// kSossego and read the same twice, as for the replacement.
TResultado TentarNoLugar(const QString& caminho, const TAlvo& a,
                         const std::function<QByteArray(const QByteArray&)>& mudar, TEstado& estado) {
    TFd fd(::open(a.caminho.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valido()) {
        if (errno == ENOENT)
            return TResultado::Repetir; // removed or replaced just now
        if (PastaRecusa(errno))
            RecusarSomenteLeitura(caminho, errno);
        Recusar(caminho);
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        Recusar(caminho);
    if (!S_ISREG(st.st_mode))
        Recusar(caminho, QStringLiteral("não é um arquivo comum"));
    bool concessao = false;
    if (!TomarConcessaoOuEsperar(fd.Get(), F_WRLCK, estado, concessao))
        return TResultado::Repetir; // someone has it open now
    QByteArray atual;
    TVersao versao;
    bool erro = false;
    if (!LerVersao(fd.Get(), atual, versao, erro)) {
        if (erro)
            Recusar(caminho);
        return TResultado::Repetir;
    }
    if (!concessao) {
        const double idade = IdadeSeg(versao.mtime, versao.ctime);
        if (!EhPropria(versao) && idade < std::chrono::duration<double>(kSossego).count())
            std::this_thread::sleep_for(kSossego);
        QByteArray denovo;
        TVersao outra;
        if (!LerVersao(fd.Get(), denovo, outra, erro) || denovo != atual || !MesmaVersao(outra, versao))
            return TResultado::Repetir;
    }

    const QByteArray novo = mudar(atual);
    if (novo == atual)
        return TResultado::Feito; // nothing to change

    // Still the file read, under its name, unchanged, and nobody opening it.
    struct stat agora {}, aberto {};
    if (::stat(a.caminho.constData(), &agora) != 0 || !MesmaVersao(VersaoDe(agora), versao) ||
        ::fstat(fd.Get(), &aberto) != 0 || !MesmaVersao(VersaoDe(aberto), versao) ||
        (concessao && !ConcessaoIntacta(fd.Get(), F_WRLCK)))
        return TResultado::Repetir;

    // The whole content in one write (a loop only for a short write), then
    // the length, then the disk.
    const char* p = novo.constData();
    qsizetype resta = novo.size();
    off_t pos = 0;
    while (resta > 0) {
        const ssize_t w = ::pwrite(fd.Get(), p, static_cast<size_t>(resta), pos);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            Recusar(caminho);
        }
        p += w;
        pos += w;
        resta -= w;
    }
    if ((novo.size() < atual.size() && ::ftruncate(fd.Get(), static_cast<off_t>(novo.size())) != 0) ||
        ::fsync(fd.Get()) != 0)
        Recusar(caminho);
    struct stat depois {};
    if (::fstat(fd.Get(), &depois) == 0)
        RegistrarPropria(VersaoDe(depois));
    return TResultado::Feito; // closing gives the lease back
}

TResultado Tentar(const QString& caminho, const std::function<QByteArray(const QByteArray&)>& mudar,
                  TEstado& estado) {
    const TAlvo a = VerificarAlvo(caminho);
    if (a.existe && (estado.noLugar || !PodeGravar(a.pasta)))
        return TentarNoLugar(caminho, a, mudar, estado);

    // 2. Read the file, under a lease where possible.
    TFd lido;
    QByteArray atual;
    TVersao versao;
    bool concessao = false;
    if (a.existe) {
        lido.Abrir(::open(a.caminho.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!lido.Valido()) {
            if (errno == ENOENT)
                return TResultado::Repetir; // removed or replaced just now
            Recusar(caminho);
        }
        if (!TomarConcessaoOuEsperar(lido.Get(), F_RDLCK, estado, concessao))
            return TResultado::Repetir; // someone is writing it now
        bool erro = false;
        if (!LerVersao(lido.Get(), atual, versao, erro)) {
            if (erro)
                Recusar(caminho);
            return TResultado::Repetir;
        }
        struct stat st {};
        if (::fstat(lido.Get(), &st) != 0 || !S_ISREG(st.st_mode))
            Recusar(caminho);
        if (!concessao) {
            // No way to see writers: the file must have been left alone for
            // kSossego (unless this process wrote it), and read the same
            // after that.
            const double idade = IdadeSeg(versao.mtime, versao.ctime);
            if (!EhPropria(versao) && idade < std::chrono::duration<double>(kSossego).count())
                std::this_thread::sleep_for(kSossego);
            QByteArray denovo;
            TVersao outra;
            if (!LerVersao(lido.Get(), denovo, outra, erro) || denovo != atual ||
                !MesmaVersao(outra, versao))
                return TResultado::Repetir;
        }
    }

    // 3. The new content, in a temporary file.
    const QByteArray novo = mudar(atual);
    if (novo == atual) {
        if (!a.existe)
            VerificarPasta(caminho, a);
        return TResultado::Feito; // nothing to change
    }
    TTemporario temp(a.pasta, a.base);
    if (!temp.Valido()) {
        if (a.existe && PastaRecusa(errno)) {
            estado.noLugar = true;
            return TResultado::Repetir;
        }
        RecusarPasta(caminho, a.pasta, errno);
    }
    mode_t modo;
    if (a.existe) {
        modo = a.st.st_mode & 07777;
        // Keep owner and group when allowed (root editing a user's file); not
        // being allowed is no reason to refuse.
        if ((a.st.st_uid != ::geteuid() || a.st.st_gid != ::getegid()) &&
            ::fchown(temp.Fd(), a.st.st_uid, a.st.st_gid) != 0) {
            // best effort
        }
    } else {
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    if (!GravarTudo(temp.Fd(), novo) || ::fsync(temp.Fd()) != 0)
        Recusar(caminho);

    if (!a.existe) {
        // A new file: never over one that another program created meanwhile.
        if (::fchmod(temp.Fd(), modo) != 0)
            Recusar(caminho);
        bool posto = false;
        if (temp.Nome().isEmpty()) {
            posto = temp.Nomear(a.caminho);
            if (!posto)
                return TResultado::Repetir; // it exists now, or name it the other way
        } else if (TrocarNomes(temp.Nome(), a.caminho, RENAME_NOREPLACE)) {
            posto = true;
        } else if (errno == EEXIST) {
            return TResultado::Repetir;
        } else if (SemSuporte(errno) && ::rename(temp.Nome().constData(), a.caminho.constData()) == 0) {
            posto = true;
        }
        if (!posto)
            Recusar(caminho);
        temp.Entregar();
        struct stat st {};
        if (::fstat(temp.Fd(), &st) == 0)
            RegistrarPropria(VersaoDe(st));
        SincronizarPasta(a.pasta);
        return TResultado::Feito;
    }

    // 4. Still the file that was read, and nobody opening it for writing.
    struct stat agora {};
    if (::stat(a.caminho.constData(), &agora) != 0 || !MesmaVersao(VersaoDe(agora), versao) ||
        (concessao && !ConcessaoIntacta(lido.Get())))
        return TResultado::Repetir;

    // 5. The final mode, a name, and the exchange.
    if (::fchmod(temp.Fd(), modo) != 0)
        Recusar(caminho);
    if (!temp.Nomear())
        return TResultado::Repetir; // the next cycle uses a named file
    if (TrocarNomes(temp.Nome(), a.caminho, RENAME_EXCHANGE)) {
        // The temporary name now holds the file that was displaced.
        struct stat fora {}, aberto {};
        QByteArray bytes;
        const bool intacto =
            ::lstat(temp.Nome().constData(), &fora) == 0 && fora.st_dev == versao.dev &&
            fora.st_ino == versao.ino && ::fstat(lido.Get(), &aberto) == 0 &&
            MesmaVersao(VersaoDe(aberto), versao, false) && LerTudo(lido.Get(), bytes) &&
            bytes == atual && (!concessao || ConcessaoIntacta(lido.Get()));
        if (!intacto) {
            // Put the other program's file back; then the temporary name holds
            // this cycle's content and goes with `temp`.
            if (!TrocarNomes(temp.Nome(), a.caminho, RENAME_EXCHANGE) &&
                ::rename(temp.Nome().constData(), a.caminho.constData()) == 0)
                temp.Entregar();
            return TResultado::Repetir;
        }
        temp.RemoverNome(); // the displaced file, at once: no copy lingers
    } else if (SemSuporte(errno)) {
        if (::rename(temp.Nome().constData(), a.caminho.constData()) != 0)
            Recusar(caminho);
        temp.Entregar();
    } else if (errno == ENOENT) {
        return TResultado::Repetir; // a name went away under the cycle
    } else if (PastaRecusa(errno)) {
        estado.noLugar = true; // e.g. a sticky folder and another user's file
        return TResultado::Repetir;
    } else {
        Recusar(caminho);
    }
    struct stat st {};
    if (::fstat(temp.Fd(), &st) == 0)
        RegistrarPropria(VersaoDe(st));
    SincronizarPasta(a.pasta);
    return TResultado::Feito; // leaving gives the lease back
}

} // namespace

TErroGravacaoIni::TErroGravacaoIni(const QString& caminho, QString causa, QString motivo)
    : TErroComCausa("Unable to write to " + Utf8(NomeLegivel(caminho)), std::move(causa)),
      FMotivo(std::move(motivo)) {}

void TrocarConteudoIni(const QString& caminho,
                       const std::function<QByteArray(const QByteArray&)>& mudar) {
    const TAlvo a = VerificarAlvo(caminho);
    TTravaPasta trava(a.pasta);
    LimparRestos(a.pasta, a.base);
    TEstado estado;
    for (int t = 0; t < kTentativas; ++t) {
        if (t > 0) // a short, growing pause: let the other writer finish
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(1 << std::min(t, 5), 20)));
        if (Tentar(caminho, mudar, estado) == TResultado::Feito)
            return;
    }
    Recusar(caminho, QStringLiteral("o arquivo seguiu em uso ou mudando por outro programa durante %1 tentativas").arg(kTentativas));
}

void LimparTemporariosIni(const QString& caminho) {
    if (caminho.isEmpty())
        return;
    const QByteArray real = CaminhoReal(NomeNativo(caminho));
    if (real.isEmpty())
        return;
    QByteArray pasta, base;
    Dividir(real, pasta, base);
    LimparRestos(pasta, base);
}
