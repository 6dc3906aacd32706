// Loading the Firebird client library on Windows. The program is not linked
// to fbclient.dll: the retail system installs its own copy (of the server's
// version), and a program that cannot start without it could not even tell
// the user what is missing. The library is looked for where the shop has it,
// loaded once, and used through the same interfaces (firebird/Interface.h)
// as on Linux: its only entry point is fb_get_master_interface.
#include "db/ClienteFirebirdWin32.h"

#include "db/ErroBanco.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace fb {

namespace {

const wchar_t* const NOME_DLL = L"fbclient.dll";

// The default instance's folder of a Firebird installation (Firebird's
// installer writes it, 3.0 and later as 2.5), or empty.
QString PastaFirebirdRegistro() {
    wchar_t valor[1024];
    DWORD tamanho = sizeof valor;
    const LONG r = RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Firebird Project\\Firebird Server\\Instances",
                                L"DefaultInstance", RRF_RT_REG_SZ, nullptr, valor, &tamanho);
    if (r != ERROR_SUCCESS) return QString();
    return QDir::toNativeSeparators(QDir::cleanPath(QString::fromWCharArray(valor)));
}

QString PastaPrograma() {
    wchar_t caminho[32768];
    const DWORD n = GetModuleFileNameW(nullptr, caminho, DWORD(std::size(caminho)));
    if (n == 0 || n >= std::size(caminho)) return QString();
    return QDir::toNativeSeparators(QFileInfo(QString::fromWCharArray(caminho, int(n))).absolutePath());
}

using TFbGetMaster = Firebird::IMaster*(ISC_EXPORT*)();

}  // namespace

QStringList PastasClienteFirebird() {
    QStringList pastas;
    const QString programa = PastaPrograma();
    if (!programa.isEmpty()) pastas << programa;
    const QString firebird = PastaFirebirdRegistro();
    if (!firebird.isEmpty()) pastas << firebird << firebird + QStringLiteral("\\bin");
    return pastas;
}

QString TextoClienteAusente(const QStringList& pastas, const QString& detalhe) {
    // One short paragraph, the file first: the connection window shows its
    // beginning, the error log all of it.
    QStringList lugares = pastas;
    if (PastaFirebirdRegistro().isEmpty()) lugares << QStringLiteral("nenhum Firebird registrado no Windows");
    lugares << QStringLiteral("pastas do sistema (PATH)");
    QString texto = QStringLiteral("Falta a biblioteca do Firebird \"fbclient.dll\" (64 bits, versão 3 ou mais "
                                   "nova). Procurada em: %1.")
                        .arg(lugares.join(QStringLiteral("; ")));
    if (!detalhe.isEmpty()) texto += u' ' + detalhe;
    return texto;
}

Firebird::IMaster* CarregarMestreFirebird() {
    // No "cannot find the DLL" box from Windows itself: the program says it.
    const UINT modoAnterior = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const QStringList pastas = PastasClienteFirebird();
    HMODULE biblioteca = nullptr;
    for (const QString& pasta : pastas) {
        const std::wstring caminho = (pasta + QStringLiteral("\\fbclient.dll")).toStdWString();
        if (GetFileAttributesW(caminho.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        // Its own dependencies (the C runtime, ICU) are found beside it.
        biblioteca = LoadLibraryExW(caminho.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (biblioteca) break;
    }
    if (!biblioteca) biblioteca = LoadLibraryW(NOME_DLL);
    SetErrorMode(modoAnterior);
    if (!biblioteca) throw TErroBanco(TextoClienteAusente(pastas).toStdString());

    const auto obter = reinterpret_cast<TFbGetMaster>(
        reinterpret_cast<void*>(GetProcAddress(biblioteca, "fb_get_master_interface")));
    Firebird::IMaster* mestre = obter ? obter() : nullptr;
    if (!mestre) {
        wchar_t carregada[32768];
        const DWORD n = GetModuleFileNameW(biblioteca, carregada, DWORD(std::size(carregada)));
        const QString qual = n ? QString::fromWCharArray(carregada, int(n)) : QStringLiteral("fbclient.dll");
        FreeLibrary(biblioteca);
        throw TErroBanco(TextoClienteAusente(pastas, QStringLiteral("A biblioteca \"%1\" é de uma versão antiga do "
                                                                    "Firebird (sem fb_get_master_interface).")
                                                        .arg(qual))
                             .toStdString());
    }
    // Loaded for the rest of the process.
    return mestre;
}

// Not counted (no /proc): the shutdown call's own wait is relied on.
int ContaThreadsDoProcesso() { return -1; }

}  // namespace fb
