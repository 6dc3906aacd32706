#pragma once
// The program's command-line options. Without arguments the program runs as
// usual; every option is listed in TextoAjuda().
#include <QString>
#include <QStringList>

struct OpcoesLinhaComando {
    enum class Acao { Executar, Ajuda, Versao, Erro };
    Acao acao = Acao::Executar;
    QString arquivoConfig;  // --config FILE; empty: the usual INI file
    QString erro;           // with Acao::Erro: what was wrong, in one line
    bool relatorio = false;  // --report: print what the gadget shows, no window
    bool json = false;       // --json (with --report): as one JSON object
    QString arquivoImagem;   // --snapshot FILE.png: picture of both views, no window
};

// `argumentos` without the program name. --help wins over --version, and both
// over errors in the other arguments.
OpcoesLinhaComando AnalisarLinhaComando(const QStringList& argumentos);

QString TextoAjuda(const QString& programa, const QString& arquivoIniPadrao);
QString TextoVersao();
