// Program entry: options, the application object, the host form, the event loop.
#include "app/CommandLine.h"
#include "app/ExecucaoSemJanela.h"
#include "app/SaidaLimitada.h"
#include "app/SinaisDeTermino.h"
#include "app/TInicializacao.h"
#include "app/TfrmABCVend.h"
#include "assets/Recursos.h"
#include "desktop/DesktopPlatform.h"
#include "config/ConfigPath.h"
#include "db/FbApi.h"

#include <cstdio>
#include <exception>

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

void Escrever(std::FILE* saida, const QString& texto) {
    const QByteArray bytes = texto.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), saida);
    std::fflush(saida);
}

// Debian's fonts-wine ships a Tahoma-metric font outside fontconfig's folders.
// On Windows Tahoma and Segoe UI are the system's own.
void CarregarFontesTahoma() {
#ifndef _WIN32
    for (const char* arquivo : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
        if (QFileInfo::exists(QString::fromLatin1(arquivo)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(arquivo));
#endif
}

int Executar(int argc, char** argv) {
    // File names in the arguments keep every byte, UTF-8 or not (ConfigPath.h).
    QStringList argumentos;
    for (int i = 1; i < argc; ++i) argumentos << NomeDeArquivo(QByteArray(argv[i]));
    const QString programa = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "rankvendedores")).fileName();

    // Help and version need no display.
    const OpcoesLinhaComando antes = AnalisarLinhaComando(argumentos);
    if (antes.acao == OpcoesLinhaComando::Acao::Ajuda) {
        Escrever(stdout, TextoAjuda(programa, CaminhoArqIni()));
        return 0;
    }
    if (antes.acao == OpcoesLinhaComando::Acao::Versao) {
        Escrever(stdout, TextoVersao());
        return 0;
    }

    if (antes.relatorio || !antes.arquivoImagem.isEmpty()) {
        // No window is shown: no display is needed, whatever platform the
        // environment names (Qt for Windows has the minimal platform).
#ifdef _WIN32
        qputenv("QT_QPA_PLATFORM", "minimal");
#else
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    }
#ifndef _WIN32
    else if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        // The program places its own window, which Wayland does not allow:
        // run through XWayland unless the user chose a platform.
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
#endif

    try {
        QApplication app(argc, argv);
        // From here on a termination signal also leaves the event loops (a
        // message box of the start-up included).
        EncerrarAoReceberSinal();
        // Qt has taken its own options (-platform, -display...) out of argc
        // and argv by now. The arguments are read from argv again rather than
        // from app.arguments(), which decodes a name that is not UTF-8 lossily.
        argumentos.clear();
        for (int i = 1; i < argc; ++i) argumentos << NomeDeArquivo(QByteArray(argv[i]));
        const OpcoesLinhaComando opcoes = AnalisarLinhaComando(argumentos);
        if (opcoes.acao == OpcoesLinhaComando::Acao::Erro) {
            Escrever(stderr, QStringLiteral("%1: %2\nUse --help para ver as opções.\n").arg(programa, opcoes.erro));
            return 2;
        }
        if (!opcoes.arquivoConfig.isEmpty()) {
            const QString arquivo = CaminhoAbsoluto(opcoes.arquivoConfig);
            DefinirCaminhoArqIni(arquivo);
            // The next logon starts the gadget on the same file.
            plataforma::DefinirArgumentosInicio({QStringLiteral("--config"), arquivo});
        }

        CarregarFontesTahoma();
        QApplication::setWindowIcon(ImagemIconePrograma());

        if (opcoes.relatorio || !opcoes.arquivoImagem.isEmpty())
            return ExecutarSemJanela(opcoes, stdout, stderr);

        TfrmABCVend form;  // runs the start-up; may end the process (another instance)
        // Every way out from here on leaves through the destructors of the
        // form (the ranking's worker, the gadget) and of the start-up context
        // (the detach), which may wait on the database: each is bounded.
        // A termination signal during the start-up ends the program as one
        // in the event loop does.
        if (TerminoSolicitado()) {
            IniciarPrazoDeSaida(0);
            return 0;
        }
        if (form.getInicializacao()->FimSolicitado()) {
            IniciarPrazoDeSaida(1);
            return 1;
        }
        // The database is attached by now: from here on an exit() from inside
        // the toolkit must not be able to hang in the engine's shutdown.
        LimitarTempoDeSaidaNoExit();
        form.show();
        form.activateWindow();
        const int codigo = app.exec();
        // The window is gone (close button, signal, end of the session): the
        // process follows it within the bound, whatever the database is doing.
        IniciarPrazoDeSaida(codigo);
        return codigo;
    } catch (const std::exception& e) {
        Escrever(stderr, QStringLiteral("%1: %2\n").arg(programa, QString::fromUtf8(e.what())));
        return 1;
    }
}

#ifdef _WIN32
// A Windows GUI program has no console: what the options print (--help,
// --version, --report, a wrong option) goes to the console of the command
// prompt it was started from, unless its output was redirected.
void LigarConsoleDoPai(int argc) {
    if (argc < 2 || GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    LigarConsoleDoPai(argc);
#endif
    // Before anything else, and before any thread exists: SIGTERM, SIGINT
    // and SIGHUP end the program from here on.
    IniciarSinaisDeTermino();
    // The password the settings hold must never reach a core file.
    plataforma::ProtegerMemoriaDoProcesso();
    const int resultado = Executar(argc, argv);
    // The host form, its attachment and the application object are gone by
    // now; the engine's threads end here, before the process does.
    fb::EncerrarCliente();
    return resultado;
}
