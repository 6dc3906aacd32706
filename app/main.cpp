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

namespace {

void Escrever(std::FILE* saida, const QString& texto) {
    const QByteArray bytes = texto.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), saida);
    std::fflush(saida);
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

    // The platform the toolkit runs on: none that needs a display when no
    // window is shown.
    plataforma::EscolherPlataformaQt(antes.relatorio || !antes.arquivoImagem.isEmpty());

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

        plataforma::CarregarFontesDoSistema();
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

}  // namespace

int main(int argc, char** argv) {
    // What the options print reaches the terminal the program was started from.
    plataforma::LigarSaidasAoTerminal(argc);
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
