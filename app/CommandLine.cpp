/*
 * Turns the argument list into one OpcoesLinhaComando in a single pass, records only the first
 * problem found, and then picks the action: help before version, version before error, otherwise a
 * normal run. It also builds the help and version texts. Callers read `acao` first; `erro` is
 * filled only when the action is Erro.
 */
#include "app/CommandLine.h"

#include "gadgets/TGadget.h"

// A bad argument does not stop the scan, so "--x --help" still yields Ajuda rather than Erro.
OpcoesLinhaComando AnalisarLinhaComando(const QStringList& argumentos) {
    OpcoesLinhaComando r;
    bool ajuda = false, versao = false;
    QString erro;
    // Only the first error is kept: "--a --b" reports "opção desconhecida: --a".
    auto anotarErro = [&](const QString& e) {
        if (erro.isEmpty()) erro = e;
    };
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            ajuda = true;
        } else if (a == QLatin1String("--version")) {
            versao = true;
        } else if (a == QLatin1String("--config")) {
            // The next argument is taken as the file whatever it looks like, so "--config
            // --report" makes "--report" the file; a trailing or empty value records the error
            // instead.
            if (i + 1 >= argumentos.size() || argumentos.at(i + 1).isEmpty())
                anotarErro(QStringLiteral("a opção --config precisa de um arquivo"));
            else
                r.arquivoConfig = argumentos.at(++i);
        } else if (a.startsWith(QLatin1String("--config="))) {
            // 9 is the length of "--config=": "--config=a.ini" gives "a.ini".
            r.arquivoConfig = a.mid(9);
            if (r.arquivoConfig.isEmpty()) anotarErro(QStringLiteral("a opção --config precisa de um arquivo"));
        } else if (a == QLatin1String("--report")) {
            r.relatorio = true;
        } else if (a == QLatin1String("--json")) {
            r.json = true;
        } else if (a == QLatin1String("--snapshot")) {
            if (i + 1 >= argumentos.size() || argumentos.at(i + 1).isEmpty())
                anotarErro(QStringLiteral("a opção --snapshot precisa de um arquivo"));
            else
                r.arquivoImagem = argumentos.at(++i);
        } else if (a.startsWith(QLatin1String("--snapshot="))) {
            // 11 is the length of "--snapshot=".
            r.arquivoImagem = a.mid(11);
            if (r.arquivoImagem.isEmpty()) anotarErro(QStringLiteral("a opção --snapshot precisa de um arquivo"));
        } else if (a.startsWith(QLatin1Char('-'))) {
            anotarErro(QStringLiteral("opção desconhecida: %1").arg(a));
        } else {
            anotarErro(QStringLiteral("argumento inesperado: %1").arg(a));
        }
    }
    // Checked after the loop, so "--json --report" in either order is accepted.
    if (r.json && !r.relatorio) anotarErro(QStringLiteral("a opção --json só vale com --report"));
    // When help or version wins, `erro` stays empty even though an error was noted.
    if (ajuda) r.acao = OpcoesLinhaComando::Acao::Ajuda;
    else if (versao) r.acao = OpcoesLinhaComando::Acao::Versao;
    else if (!erro.isEmpty()) {
        r.acao = OpcoesLinhaComando::Acao::Erro;
        r.erro = erro;
    }
    return r;
}

// %1 is the program name shown in the usage line, %2 the default settings file.
QString TextoAjuda(const QString& programa, const QString& arquivoIniPadrao) {
    return QStringLiteral(
               "Uso: %1 [opções]\n"
               "\n"
               "Mostra na área de trabalho o ranking dos melhores vendedores.\n"
               "\n"
               "Opções:\n"
               "  --config ARQUIVO  usa ARQUIVO como arquivo de configuração em vez de\n"
               "                    %2\n"
               "  --report          carrega o ranking uma vez, sem mostrar janela, escreve\n"
               "                    o que o gadget mostra (período, filial, vendedores,\n"
               "                    totais) e termina\n"
               "  --json            com --report: escreve um objeto JSON com o texto de\n"
               "                    cada elemento do gadget, pelo nome do elemento\n"
               "  --snapshot ARQUIVO.png\n"
               "                    como --report, mas grava uma imagem das duas visões\n"
               "                    do gadget (resumo e detalhe) lado a lado\n"
               "  --help            mostra esta ajuda e termina\n"
               "  --version         mostra a versão e termina\n")
        .arg(programa, arquivoIniPadrao);
}

// The gadget's own version, the one its about box shows.
QString TextoVersao() { return QStringLiteral("rankvendedores ") + VERSAO_GADGET + u'\n'; }
