// The program's options.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Acao = OpcoesLinhaComando::Acao;

// Each case passes its arguments to AnalisarLinhaComando and checks the action and config file it
// expects. With --version then --help the table expects Ajuda, and an unknown option followed by
// --version expects Versao rather than Erro.
TEST(LinhaComando, RecognisesEachOptionAndRejectsTheRest) {
    struct Caso {
        QStringList args;
        Acao acao;
        QString config;
    };
    // A path with a space stays one argument. --config with no value, or with an empty value after
    // '=', is an Erro with no config file.
    const Caso casos[] = {
        {{}, Acao::Executar, ""},
        {{"--config", "/tmp/a b.ini"}, Acao::Executar, "/tmp/a b.ini"},
        {{"--config=/tmp/c.ini"}, Acao::Executar, "/tmp/c.ini"},
        {{"--help"}, Acao::Ajuda, ""},
        {{"--version"}, Acao::Versao, ""},
        {{"--version", "--help"}, Acao::Ajuda, ""},
        {{"--bogus", "--version"}, Acao::Versao, ""},
        {{"--config"}, Acao::Erro, ""},
        {{"--config="}, Acao::Erro, ""},
        {{"--relatorio"}, Acao::Erro, ""},
        {{"solto"}, Acao::Erro, ""},
    };
    for (const Caso& c : casos) {
        const OpcoesLinhaComando r = AnalisarLinhaComando(c.args);
        EXPECT_EQ(r.acao, c.acao) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.arquivoConfig, c.config) << c.args.join(' ').toStdString();
        // An error text must be present exactly when the action is Erro.
        EXPECT_EQ(r.erro.isEmpty(), c.acao != Acao::Erro) << c.args.join(' ').toStdString();
    }
}

TEST(LinhaComando, HelpListsTheOptionsAndTheDefaultFile) {
    // The help must name each option and the default file given as the second argument.
    const QString ajuda = TextoAjuda("rankvendedores", "/home/u/.config/TempBrix/ConfigGadGet.Ini");
    for (const char* s : {"--config ARQUIVO", "--help", "--version", "/home/u/.config/TempBrix/ConfigGadGet.Ini"})
        EXPECT_TRUE(ajuda.contains(QString::fromUtf8(s))) << s;
    // Compared whole, including the final newline.
    EXPECT_EQ(TextoVersao(), QStringLiteral("rankvendedores 21.08de\n"));
}

}  // namespace
