// The Windows side of the desktop services (DesktopPlatform.h), with the
// system's own calls:
// - single instance: a named kernel mutex (CreateMutexW), owned from the first
//   call until the process ends;
// - start with Windows: a REG_SZ value in the machine-wide Run key, holding
//   the executable's path; when the machine-wide key refuses the write (a
//   user without administrator rights), the user's own Run key takes it and
//   the error log says so;
// - no taskbar button: hide, wait 125 ms, add WS_EX_TOOLWINDOW, show;
// - stay on top: the window's place in the topmost band (SetWindowPos);
// - screen size and cursor: GetSystemMetrics and GetCursorPos.
// The host window needs no shape here: Qt makes a frameless translucent
// window a layered window, and Windows sends the pointer through its fully
// transparent pixels by itself.
#include "desktop/DesktopPlatform.h"
#include "desktop/DesktopPlatformWin32.h"

#include "config/RegistroErros.h"
#include "config/SistemaWin32.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

#include <windows.h>

namespace {

QStringList g_argumentosInicio;

// Mutexes this process holds, by name: asking again for one of them is no
// second instance.
QHash<QString, HANDLE>& MutexesObtidos() {
    static QHash<QString, HANDLE> obtidos;
    return obtidos;
}

const wchar_t* const CHAVE_EXECUTAR = L"SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN";

std::wstring Largo(const QString& s) { return s.toStdWString(); }

HWND JanelaNativa(QWidget* janela) {
    if (!janela) return nullptr;
    QWidget* topo = janela->window();
    return reinterpret_cast<HWND>(topo->winId());
}

// Writes the value `nome` = `dados` (REG_SZ, terminating NUL included) in the
// Run key of `raiz`; the system's error code, ERROR_SUCCESS when written.
LONG GravarValorExecutar(HKEY raiz, bool criarChave, const QString& nome, const QString& dados) {
    HKEY chave = nullptr;
    LONG r = criarChave ? RegCreateKeyExW(raiz, CHAVE_EXECUTAR, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &chave, nullptr)
                        : RegOpenKeyExW(raiz, CHAVE_EXECUTAR, 0, KEY_ALL_ACCESS, &chave);
    if (r != ERROR_SUCCESS) return r;
    const std::wstring n = Largo(nome), d = Largo(dados);
    r = RegSetValueExW(chave, n.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(d.c_str()),
                       DWORD((d.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(chave);
    return r;
}

void ApagarValorExecutar(HKEY raiz, const QString& nome) {
    HKEY chave = nullptr;
    if (RegOpenKeyExW(raiz, CHAVE_EXECUTAR, 0, KEY_ALL_ACCESS, &chave) != ERROR_SUCCESS) return;
    const std::wstring n = Largo(nome);
    RegDeleteValueW(chave, n.c_str());
    RegCloseKey(chave);
}

// Takes the WM_SHOWWINDOW messages of one window away from Qt (DefWindowProc
// does nothing with them for a window without owned pop-ups).
class FiltroMostrarJanela final : public QAbstractNativeEventFilter {
public:
    explicit FiltroMostrarJanela(HWND janela) : FJanela(janela) {}
    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr* resultado) override {
        const MSG* m = static_cast<const MSG*>(mensagem);
        if (tipo != "windows_generic_MSG" || m->hwnd != FJanela || m->message != WM_SHOWWINDOW) return false;
        *resultado = 0;
        return true;
    }

private:
    HWND FJanela;
};

// The scale Qt applies to the primary screen: the system's calls give device
// pixels, the program's positions are in Qt's units (equal at 100 %).
qreal EscalaTela() {
    const QScreen* tela = QGuiApplication::primaryScreen();
    const qreal escala = tela ? tela->devicePixelRatio() : 1.0;
    return escala > 0 ? escala : 1.0;
}

}  // namespace

void DefineSempreVisivel(QWidget* janela, bool acima) {
    HWND h = JanelaNativa(janela);
    if (!h) return;
    SetWindowPos(h, acima ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

namespace plataforma {

void EscolherPlataformaQt(bool semJanela) {
    // Qt for Windows has no offscreen platform; the minimal one needs no
    // window either.
    if (semJanela) qputenv("QT_QPA_PLATFORM", "minimal");
}

void CarregarFontesDoSistema() {
    // Tahoma and Segoe UI are the system's own.
}

void LigarSaidasAoTerminal(int argc) {
    // A GUI program has no console: what the options print goes to the
    // console of the command prompt it was started from, unless its output
    // was redirected.
    if (argc < 2 || GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}

void ProtegerMemoriaDoProcesso() {
    // Windows writes no core file of a crashed process on its own, and the
    // process's memory is open only to the same user (as under Linux once
    // the process is not dumpable): nothing to change.
}

ResultadoTrava ObterTravaInstancia(const QString& nome) {
    if (MutexesObtidos().contains(nome)) return ResultadoTrava::Obtida;
    const std::wstring n = Largo(nome);
    HANDLE h = CreateMutexW(nullptr, TRUE, n.c_str());
    if (!h) return ResultadoTrava::Indisponivel;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        return ResultadoTrava::Ocupada;
    }
    // Kept open, and owned, until the process ends.
    MutexesObtidos().insert(nome, h);
    return ResultadoTrava::Obtida;
}

QString CaminhoTravaInstancia(const QString& nome) {
    // A kernel object, not a file: its name is all there is.
    return nome;
}

QString CaminhoEntradaAutostart(const QString& nome) {
    return QStringLiteral("HKEY_LOCAL_MACHINE\\") + QString::fromWCharArray(CHAVE_EXECUTAR) + u'\\' + nome;
}

QString TextoEntradaAutostart(const QString&, const QString& executavel, const QStringList&) {
    return DadosValorExecutar(executavel);
}

void GravarEntradaAutostart(const QString& nome, const QString& executavel, const QStringList&) {
    // The value holds the path alone: Windows starts the program with no
    // arguments (the settings are at their fixed place).
    const QString dados = DadosValorExecutar(executavel);
    const LONG maquina = GravarValorExecutar(HKEY_LOCAL_MACHINE, false, nome, dados);
    if (maquina == ERROR_SUCCESS) return;
    const LONG usuario = GravarValorExecutar(HKEY_CURRENT_USER, true, nome, dados);
    const QString causaMaquina = QStringLiteral("HKEY_LOCAL_MACHINE\\%1: %2")
                                     .arg(QString::fromWCharArray(CHAVE_EXECUTAR), MotivoDoSistemaWindows(DWORD(maquina)));
    if (usuario == ERROR_SUCCESS) {
        RegistrarErro(QStringLiteral("O programa iniciará com o Windows somente para este usuário."),
                      causaMaquina + QStringLiteral("; valor gravado em HKEY_CURRENT_USER"));
        return;
    }
    throw TErroComCausa(
        "Não foi possível gravar a inicialização com o Windows.",
        causaMaquina + QStringLiteral("; HKEY_CURRENT_USER: %1").arg(MotivoDoSistemaWindows(DWORD(usuario))));
}

void DefinirArgumentosInicio(const QStringList& argumentos) { g_argumentosInicio = argumentos; }
QStringList ArgumentosInicio() { return g_argumentosInicio; }

void ApagarEntradaAutostart(const QString& nome) {
    // Both keys: a write the machine-wide key refused went to the user's own.
    ApagarValorExecutar(HKEY_LOCAL_MACHINE, nome);
    ApagarValorExecutar(HKEY_CURRENT_USER, nome);
}

QString CaminhoExecutavel() {
    wchar_t caminho[32768];
    const DWORD n = GetModuleFileNameW(nullptr, caminho, DWORD(std::size(caminho)));
    if (n == 0 || n >= std::size(caminho)) return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    return QString::fromWCharArray(caminho, int(n));
}

void OcultarDaBarraTarefas(QWidget* janela) {
    HWND h = JanelaNativa(janela);
    if (!h) return;
    // Qt takes the window for hidden on the hide's WM_SHOWWINDOW and draws
    // nothing more until it is told the window shows again; a layered window
    // (the translucent host form) gets no WM_PAINT to tell it, so the panel
    // would keep the picture of before the hide for good. The window's own
    // hide and show are kept from Qt for the length of the sequence.
    FiltroMostrarJanela filtro(h);
    QCoreApplication::instance()->installNativeEventFilter(&filtro);
    // Every call runs the whole sequence, also when the style is already set.
    ShowWindow(h, SW_HIDE);
    Sleep(125);
    SetWindowLongW(h, GWL_EXSTYLE, GetWindowLongW(h, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    ShowWindow(h, SW_SHOW);
    QCoreApplication::instance()->removeNativeEventFilter(&filtro);
}

void DefineTituloNativo(QWidget* janela, const QString& titulo) {
    HWND h = JanelaNativa(janela);
    if (!h) return;
    const std::wstring t = Largo(titulo);
    SetWindowTextW(h, t.c_str());
}

void DefineFormaNativa(QWidget*, const QRegion&) {
    // A layered window takes the pointer only over its drawn pixels, and
    // shows nothing where it draws nothing: no shape is needed.
}

void MostrarEmTodasAreasDeTrabalho(QWidget*) {
    // Windows keeps a window on the desktop it was opened on; the gadget is
    // the Windows desktop's own, nothing to ask.
}

bool HaCompositor() {
    // The desktop window manager composes every window (always, since
    // Windows 8): per-pixel transparency is drawn as drawn.
    return true;
}

void AoMudarCompositor(QObject*, const std::function<void()>&) {}

QRegion RegiaoEntrada(QWidget*) { return QRegion(); }

bool SobXWayland() { return false; }
void AcomodaNoXWayland(QWidget*) {}
void DialogoSobreJanela(QWidget*, QWidget*) {}

bool TemEstadoJanela(QWidget* janela, const char* estado) {
    // The window-manager states the program sets, read back from the window's
    // own styles.
    HWND h = janela && janela->window()->internalWinId() ? JanelaNativa(janela) : nullptr;
    if (!h || !estado) return false;
    const LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
    const QByteArray e(estado);
    if (e == "_NET_WM_STATE_ABOVE") return (ex & WS_EX_TOPMOST) != 0;
    if (e == "_NET_WM_STATE_SKIP_TASKBAR" || e == "_NET_WM_STATE_SKIP_PAGER") return (ex & WS_EX_TOOLWINDOW) != 0;
    return false;
}

QRect GeometriaTelaPrincipal() {
    const qreal escala = EscalaTela();
    return QRect(0, 0, qRound(GetSystemMetrics(SM_CXSCREEN) / escala), qRound(GetSystemMetrics(SM_CYSCREEN) / escala));
}

QPoint PosicaoCursorTela() {
    POINT p{};
    if (!GetCursorPos(&p)) return QCursor::pos();
    const qreal escala = EscalaTela();
    return QPoint(qRound(p.x / escala), qRound(p.y / escala));
}

QString DadosValorExecutar(const QString& executavel) {
    const QFileInfo arquivo(executavel);
    QString pasta = QDir::toNativeSeparators(arquivo.absolutePath());
    if (!pasta.endsWith(u'\\')) pasta += u'\\';
    const QString caminho = pasta + arquivo.completeBaseName() + QStringLiteral(".exe");
    // Windows reads the value as a command line: unquoted, a path with a
    // space ("C:\Program Files\...") would first start C:\Program.exe,
    // should such a file exist. Such a path is quoted; any other is written
    // bare, as it always was.
    return caminho.contains(u' ') ? u'"' + caminho + u'"' : caminho;
}

}  // namespace plataforma
