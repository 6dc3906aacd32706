// The INI file on Windows: reading it, replacing it safely, and the error log
// beside it. The rules of what is written are IniFile.cpp's, the same as on
// Linux; this file says how the bytes reach the disk.
//
// Other programs write the same file (the settings tool, other gadgets), with
// the profile routines, which rewrite it in place. One save is a cycle,
// repeated a bounded number of times:
//  1. The file is read whole, through a handle that lets others read but not
//     write (FILE_SHARE_READ): while someone has it open for writing the open
//     fails with a sharing violation, and the cycle waits and starts over. Its
//     identity (volume serial and file index), size and last write time are
//     noted.
//  2. The new content is built from those bytes and written to a temporary
//     file in the same folder, flushed to disk.
//  3. Just before the replace, the file is read again: the same identity,
//     size, time and bytes, or the cycle starts over (another program changed
//     it since step 1, and its change must not be undone).
//  4. The file is replaced atomically: ReplaceFileW, which keeps the file's
//     attributes and security (who may read and write it); where the file
//     system refuses that, MoveFileExW with MOVEFILE_REPLACE_EXISTING. A file
//     that was missing is created by MoveFileExW without replacing, so a file
//     another program created meanwhile is never overwritten.
// A crash leaves at worst the temporary file, never a half-written INI; the
// next run removes such leftovers of processes that are gone.
//
// Where the folder lets no file be made (a shop's locked settings folder) but
// the file itself may be written, step 2 cannot be done: the file is then
// written in place, as the profile routines write it. It is opened for
// reading and writing with others allowed to read only, so no other writer
// comes in between; read again through that handle and compared with step 1
// (or the cycle starts over); then the whole content in one write, cut to its
// length and flushed. The file keeps its identity, attributes and security.
// A crash in the middle of that one write can leave it half written: the
// accepted risk of writing in place.
//
// As with the profile routines, a file marked read-only is refused.
#include "config/IniFile.h"
#include "config/RegistroErros.h"
#include "config/SistemaWin32.h"
#include "config/ConfigPath.h"
#include "config/TrocaIni.h"
#include "config/Sistema.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <windows.h>

namespace {

// Cycles of a save before it is refused.
constexpr int kTentativas = 40;
// The log becomes rankvendedores.log.1 past this size.
constexpr qint64 kTamanhoRegistro = 256 * 1024;

std::wstring Largo(const QString& s) { return QDir::toNativeSeparators(s).toStdWString(); }

std::string Utf8(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// The refusal of a save, with the profile routines' own text; the cause for
// the error log names the file and the system's reason, the reason for the
// user names the file in Portuguese.
[[noreturn]] void Recusar(const QString& caminho, const QString& motivo) {
    const QString nome = QDir::toNativeSeparators(caminho);
    throw TErroGravacaoIni(caminho,
                           motivo.isEmpty() ? QStringLiteral("arquivo \"%1\"").arg(nome)
                                            : QStringLiteral("arquivo \"%1\": %2").arg(nome, motivo),
                           motivo.isEmpty() ? QStringLiteral("o arquivo \"%1\" não pode ser gravado").arg(nome)
                                            : QStringLiteral("o arquivo \"%1\" não pode ser gravado (%2)").arg(nome, motivo));
}

// The refusal of a save whose folder lets no file be made there.
[[noreturn]] void RecusarPasta(const QString& caminho, DWORD erro) {
    const QString nome = QDir::toNativeSeparators(caminho);
    const QString pasta = QDir::toNativeSeparators(QFileInfo(caminho).absolutePath());
    const QString sistema = MotivoDoSistemaWindows(erro);
    throw TErroGravacaoIni(caminho, QStringLiteral("pasta \"%1\" do arquivo \"%2\": %3").arg(pasta, nome, sistema),
                           erro == ERROR_ACCESS_DENIED
                               ? QStringLiteral("a pasta \"%1\" não permite gravação").arg(pasta)
                               : QStringLiteral("a pasta \"%1\" não pôde ser gravada (%2)").arg(pasta, sistema));
}

class THandle {
public:
    explicit THandle(HANDLE h = INVALID_HANDLE_VALUE) : FH(h) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { Fechar(); }
    HANDLE Get() const { return FH; }
    bool Valido() const { return FH != INVALID_HANDLE_VALUE; }
    void Fechar() {
        if (Valido()) CloseHandle(FH);
        FH = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE FH;
};

// What identifies one version of the file.
struct TVersao {
    bool existe = false;
    DWORD volume = 0, indiceAlto = 0, indiceBaixo = 0;
    ULONGLONG tamanho = 0;
    FILETIME escrita{};
    QByteArray bytes;
};

bool MesmaVersao(const TVersao& a, const TVersao& b) {
    if (a.existe != b.existe) return false;
    if (!a.existe) return true;
    return a.volume == b.volume && a.indiceAlto == b.indiceAlto && a.indiceBaixo == b.indiceBaixo &&
           a.tamanho == b.tamanho && CompareFileTime(&a.escrita, &b.escrita) == 0 && a.bytes == b.bytes;
}

enum class TLeitura { Lido, Ausente, Ocupado, Erro };

bool LerHandle(HANDLE h, QByteArray& bytes) {
    bytes.clear();
    char buf[65536];
    for (;;) {
        DWORD lidos = 0;
        if (!ReadFile(h, buf, sizeof buf, &lidos, nullptr)) return false;
        if (lidos == 0) return true;
        bytes.append(buf, qsizetype(lidos));
    }
}

bool EscreverHandle(HANDLE h, const QByteArray& conteudo) {
    const char* p = conteudo.constData();
    qsizetype falta = conteudo.size();
    while (falta > 0) {
        DWORD escritos = 0;
        if (!WriteFile(h, p, DWORD(std::min<qsizetype>(falta, 1 << 20)), &escritos, nullptr) || escritos == 0)
            return false;
        p += escritos;
        falta -= escritos;
    }
    return true;
}

// Reads the file open in `h`, from its start, and its identity.
TLeitura LerVersaoDoHandle(HANDLE h, TVersao& v, DWORD& erro) {
    v = TVersao();
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER inicio{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !SetFilePointerEx(h, inicio, nullptr, FILE_BEGIN)) {
        erro = GetLastError();
        return TLeitura::Erro;
    }
    if (!LerHandle(h, v.bytes)) {
        erro = GetLastError();
        return TLeitura::Erro;
    }
    v.existe = true;
    v.volume = info.dwVolumeSerialNumber;
    v.indiceAlto = info.nFileIndexHigh;
    v.indiceBaixo = info.nFileIndexLow;
    v.tamanho = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    v.escrita = info.ftLastWriteTime;
    return TLeitura::Lido;
}

TLeitura ErroDeAbertura(DWORD& erro) {
    erro = GetLastError();
    if (erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND) return TLeitura::Ausente;
    if (erro == ERROR_SHARING_VIOLATION || erro == ERROR_LOCK_VIOLATION) return TLeitura::Ocupado;
    return TLeitura::Erro;
}

// Reads the file and its identity. Ocupado: another program has it open for
// writing (or deleting) right now.
TLeitura LerVersao(const QString& caminho, TVersao& v, DWORD& erro) {
    v = TVersao();
    const std::wstring nome = Largo(caminho);
    THandle h(CreateFileW(nome.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valido()) return ErroDeAbertura(erro);
    return LerVersaoDoHandle(h.Get(), v, erro);
}

QString Prefixo(const QString& base) { return QStringLiteral(".") + base + QStringLiteral(".tmp-"); }

// Writes `conteudo` to a new temporary file beside the INI; its path, or
// empty with `erro` set.
QString GravarTemporario(const QString& pasta, const QString& base, const QByteArray& conteudo, DWORD& erro) {
    for (int i = 0; i < 16; ++i) {
        const QString nome = QStringLiteral("%1/%2%3-%4")
                                 .arg(pasta, Prefixo(base))
                                 .arg(GetCurrentProcessId())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const std::wstring n = Largo(nome);
        THandle h(CreateFileW(n.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h.Valido()) {
            erro = GetLastError();
            if (erro == ERROR_FILE_EXISTS || erro == ERROR_ALREADY_EXISTS) continue;
            return QString();
        }
        const bool ok = EscreverHandle(h.Get(), conteudo) && FlushFileBuffers(h.Get());
        if (!ok) erro = GetLastError();
        h.Fechar();
        if (!ok) {
            DeleteFileW(n.c_str());
            return QString();
        }
        return nome;
    }
    return QString();
}

bool ErroPassageiro(DWORD e) {
    // Another program has the file open right now (an editor, an antivirus
    // scan, a profile-routine write): worth another cycle.
    return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION || e == ERROR_ACCESS_DENIED ||
           e == ERROR_UNABLE_TO_REMOVE_REPLACED || e == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

// One process tidies the folder of a file once.
std::mutex g_limpos;
std::set<QString> g_pastasLimpas;

bool ProcessoVivo(DWORD pid) {
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;  // exists, another user's
    const bool vivo = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return vivo;
}

void LimparRestos(const QString& caminho) {
    const QFileInfo ini(caminho);
    const QString chave = ini.absoluteFilePath().toLower();
    {
        std::lock_guard<std::mutex> l(g_limpos);
        if (!g_pastasLimpas.insert(chave).second) return;
    }
    const QString prefixo = Prefixo(ini.fileName());
    const QDir pasta = ini.absoluteDir();
    const QFileInfoList restos = pasta.entryInfoList({prefixo + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    for (const QFileInfo& resto : restos) {
        // .<file>.tmp-<pid>-<random>
        const QString cauda = resto.fileName().mid(prefixo.size());
        bool ok = false;
        const DWORD pid = cauda.section(u'-', 0, 0).toULong(&ok);
        const bool velho = resto.lastModified().toUTC().secsTo(agora) > 60;
        // Old ones go whoever left them; newer ones only when their process is gone.
        const bool apagar = velho || (ok && pid != GetCurrentProcessId() && !ProcessoVivo(pid));
        if (apagar)
            DeleteFileW(Largo(resto.absoluteFilePath()).c_str());
    }
}

enum class TResultado { Feito, DeNovo };

// One write in place of a file whose folder lets no file be made: `lida` is
// the version `novo` was made from.
TResultado TentarNoLugar(const QString& caminho, const TVersao& lida, const QByteArray& novo,
                         DWORD& ultimoErro) {
    const std::wstring nome = Largo(caminho);
    THandle h(CreateFileW(nome.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD erro = 0;
    if (!h.Valido()) {
        switch (ErroDeAbertura(erro)) {
        case TLeitura::Ocupado: ultimoErro = erro; return TResultado::DeNovo;
        case TLeitura::Ausente: ultimoErro = erro; return TResultado::DeNovo;  // removed meanwhile
        default: Recusar(caminho, MotivoDoSistemaWindows(erro));
        }
    }
    // From here to the close no one else writes: the version on disk is the
    // one the new content was made from, or the cycle starts over.
    TVersao agora;
    if (LerVersaoDoHandle(h.Get(), agora, erro) != TLeitura::Lido) Recusar(caminho, MotivoDoSistemaWindows(erro));
    if (!MesmaVersao(lida, agora)) {
        ultimoErro = 0;
        return TResultado::DeNovo;
    }
    LARGE_INTEGER inicio{};
    if (!SetFilePointerEx(h.Get(), inicio, nullptr, FILE_BEGIN) || !EscreverHandle(h.Get(), novo) ||
        !SetEndOfFile(h.Get()) || !FlushFileBuffers(h.Get()))
        Recusar(caminho, MotivoDoSistemaWindows(GetLastError()));
    return TResultado::Feito;
}

TResultado Tentar(const QString& caminho, const std::function<QByteArray(const QByteArray&)>& mudar,
                  DWORD& ultimoErro) {
    TVersao lida;
    DWORD erro = 0;
    switch (LerVersao(caminho, lida, erro)) {
    case TLeitura::Ocupado: ultimoErro = erro; return TResultado::DeNovo;
    case TLeitura::Erro: Recusar(caminho, MotivoDoSistemaWindows(erro));
    case TLeitura::Ausente:
    case TLeitura::Lido: break;
    }
    const QByteArray novo = mudar(lida.bytes);
    if (lida.existe && novo == lida.bytes) return TResultado::Feito;

    const QFileInfo ini(caminho);
    const QString temporario = GravarTemporario(ini.absolutePath(), ini.fileName(), novo, erro);
    if (temporario.isEmpty()) {
        if (erro != ERROR_ACCESS_DENIED) Recusar(caminho, MotivoDoSistemaWindows(erro));
        // The folder lets no file be made: a file that is there is written
        // in place; a missing one cannot be made.
        if (!lida.existe) RecusarPasta(caminho, erro);
        return TentarNoLugar(caminho, lida, novo, ultimoErro);
    }
    const std::wstring tmp = Largo(temporario), alvo = Largo(ini.absoluteFilePath());
    auto desistir = [&](DWORD e) {
        DeleteFileW(tmp.c_str());
        ultimoErro = e;
        return TResultado::DeNovo;
    };

    // Unchanged since it was read?
    TVersao agora;
    const TLeitura l = LerVersao(caminho, agora, erro);
    if (l == TLeitura::Ocupado || l == TLeitura::Erro || !MesmaVersao(lida, agora)) return desistir(erro);

    if (lida.existe) {
        if (ReplaceFileW(alvo.c_str(), tmp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return TResultado::Feito;
        erro = GetLastError();
        if (ErroPassageiro(erro) && erro != ERROR_ACCESS_DENIED) return desistir(erro);
        // A file system without ReplaceFileW (some network shares).
        if (MoveFileExW(tmp.c_str(), alvo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return TResultado::Feito;
        erro = GetLastError();
        if (ErroPassageiro(erro)) return desistir(erro);
        DeleteFileW(tmp.c_str());
        Recusar(caminho, MotivoDoSistemaWindows(erro));
    }
    if (MoveFileExW(tmp.c_str(), alvo.c_str(), MOVEFILE_WRITE_THROUGH)) return TResultado::Feito;
    erro = GetLastError();
    if (erro == ERROR_ALREADY_EXISTS || erro == ERROR_FILE_EXISTS || ErroPassageiro(erro)) return desistir(erro);
    DeleteFileW(tmp.c_str());
    Recusar(caminho, MotivoDoSistemaWindows(erro));
}

}  // namespace

QString MotivoDoSistemaWindows(unsigned long codigo) {
    if (codigo == 0) return QString();
    wchar_t* texto = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    QString motivo = n ? QString::fromWCharArray(texto, int(n)).trimmed() : QString();
    if (texto) LocalFree(texto);
    const QString numero = QStringLiteral("erro %1 do sistema").arg(codigo);
    return motivo.isEmpty() ? numero : motivo + QStringLiteral(" (") + numero + u')';
}

TLeituraIni LerBytesArquivo(const QString& caminho, QByteArray& bytes) {
    bytes.clear();
    if (caminho.isEmpty()) return TLeituraIni::Ausente;
    const std::wstring nome = Largo(caminho);
    // Others may go on reading, writing and replacing the file meanwhile, as
    // the profile routines let them.
    THandle h(CreateFileW(nome.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valido()) {
        const DWORD e = GetLastError();
        return (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) ? TLeituraIni::Ausente : TLeituraIni::Erro;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h.Get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(h.Get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return TLeituraIni::Erro;
    if (!LerHandle(h.Get(), bytes)) {
        bytes.clear();
        return TLeituraIni::Erro;
    }
    return TLeituraIni::Lido;
}

void TrocarConteudoIni(const QString& caminho, const std::function<QByteArray(const QByteArray&)>& mudar) {
    const QFileInfo ini(caminho);
    const std::wstring alvo = Largo(ini.absoluteFilePath());
    const DWORD atributos = GetFileAttributesW(alvo.c_str());
    if (atributos != INVALID_FILE_ATTRIBUTES) {
        if (atributos & FILE_ATTRIBUTE_DIRECTORY) Recusar(caminho, QStringLiteral("é uma pasta"));
        if (atributos & FILE_ATTRIBUTE_READONLY) Recusar(caminho, QStringLiteral("arquivo somente leitura"));
    } else {
        const DWORD e = GetLastError();
        const DWORD pasta = GetFileAttributesW(Largo(ini.absolutePath()).c_str());
        if (pasta == INVALID_FILE_ATTRIBUTES || !(pasta & FILE_ATTRIBUTE_DIRECTORY))
            Recusar(caminho, MotivoDoSistemaWindows(e == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : e));
    }
    LimparRestos(caminho);
    DWORD ultimoErro = 0;
    for (int t = 0; t < kTentativas; ++t) {
        if (t > 0)  // a short, growing pause: let the other writer finish
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(1 << std::min(t, 5), 20)));
        if (Tentar(caminho, mudar, ultimoErro) == TResultado::Feito) return;
    }
    Recusar(caminho, QStringLiteral("o arquivo seguiu em uso ou mudando por outro programa durante %1 tentativas (%2)")
                         .arg(kTentativas)
                         .arg(MotivoDoSistemaWindows(ultimoErro)));
}

void LimparTemporariosIni(const QString& caminho) {
    if (caminho.isEmpty()) return;
    LimparRestos(caminho);
}

QString CaminhoRegistroArquivo(const QString& caminhoIni) {
    return QFileInfo(caminhoIni).absoluteDir().filePath(QStringLiteral("rankvendedores.log"));
}

void AcrescentarRegistroArquivo(const QByteArray& linha) {
    static std::mutex m;
    std::lock_guard<std::mutex> l(m);
    const QString caminho = CaminhoRegistroArquivo(CaminhoArqIni());
    const std::wstring nome = Largo(caminho);
    WIN32_FILE_ATTRIBUTE_DATA dados{};
    if (GetFileAttributesExW(nome.c_str(), GetFileExInfoStandard, &dados) &&
        ((qint64(dados.nFileSizeHigh) << 32) | dados.nFileSizeLow) > kTamanhoRegistro)
        MoveFileExW(nome.c_str(), Largo(caminho + QStringLiteral(".1")).c_str(), MOVEFILE_REPLACE_EXISTING);
    // FILE_APPEND_DATA only: every write goes to the end, whoever else writes.
    THandle h(CreateFileW(nome.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valido()) return;
    QByteArray texto = linha;
    if (texto.endsWith('\n') && !texto.endsWith("\r\n")) texto.insert(texto.size() - 1, '\r');
    DWORD escritos = 0;
    WriteFile(h.Get(), texto.constData(), DWORD(texto.size()), &escritos, nullptr);
}

TErroGravacaoIni::TErroGravacaoIni(const QString& caminho, QString causa, QString motivo)
    : TErroComCausa("Unable to write to " + Utf8(QDir::toNativeSeparators(caminho)), std::move(causa)),
      FMotivo(std::move(motivo)) {}

// ---------------------------------------------------------------- system

QString CaminhoArqIniPadrao() { return CAMINHO_ARQINI_WINDOWS; }

void EscreverLinhaRegistro(const QByteArray& linha) {
    // A Windows program without a console has no standard error: the log
    // is a file beside the INI.
    AcrescentarRegistroArquivo(linha);
}

qint64 IdProcesso() { return qint64(GetCurrentProcessId()); }

QByteArray QuebraDeLinhaDoSistema() { return QByteArrayLiteral("\r\n"); }

QString MotivoDoSistema(int numeroErro) {
    if (numeroErro == 0) return QString();
    char buffer[256];
    if (strerror_s(buffer, sizeof buffer, numeroErro) != 0) return QString::number(numeroErro);
    return QString::fromLocal8Bit(buffer);
}
