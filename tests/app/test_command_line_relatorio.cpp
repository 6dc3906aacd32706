// The options of the runs without a window: --report [--json], --snapshot FILE.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Acao = OpcoesLinhaComando::Acao;

// Checks the report and JSON flags and the snapshot path alongside the action, for each argument
// list.
TEST(LinhaComandoRelatorio, ReconheceRelatorioJsonEImagem) {
    struct Caso {
        QStringList args;
        Acao acao;
        bool relatorio, json;
        QString imagem;
    };
    // --json without --report is an Erro, yet the table still expects json set. --help after
    // --report gives Ajuda with relatorio kept true. --report and --snapshot can be combined, and
    // --config may follow them.
    const Caso casos[] = {
        {{"--report"}, Acao::Executar, true, false, ""},
        {{"--report", "--json"}, Acao::Executar, true, true, ""},
        {{"--json", "--report", "--config", "x.ini"}, Acao::Executar, true, true, ""},
        {{"--snapshot", "/tmp/a b.png"}, Acao::Executar, false, false, "/tmp/a b.png"},
        {{"--snapshot=/tmp/c.png"}, Acao::Executar, false, false, "/tmp/c.png"},
        {{"--report", "--snapshot", "d.png"}, Acao::Executar, true, false, "d.png"},
        {{"--json"}, Acao::Erro, false, true, ""},  // only with --report
        {{"--snapshot"}, Acao::Erro, false, false, ""},
        {{"--snapshot="}, Acao::Erro, false, false, ""},
        {{"--report", "--help"}, Acao::Ajuda, true, false, ""},
    };
    for (const Caso& c : casos) {
        const OpcoesLinhaComando r = AnalisarLinhaComando(c.args);
        // Built once so every failure message names the case's arguments.
        const std::string args = c.args.join(' ').toStdString();
        EXPECT_EQ(r.acao, c.acao) << args;
        EXPECT_EQ(r.relatorio, c.relatorio) << args;
        EXPECT_EQ(r.json, c.json) << args;
        EXPECT_EQ(r.arquivoImagem, c.imagem) << args;
        // As in the other option tests, an error text appears only for Erro.
        EXPECT_EQ(r.erro.isEmpty(), c.acao != Acao::Erro) << args;
    }
}

TEST(LinhaComandoRelatorio, AjudaListaAsOpcoes) {
    // The default file's path is irrelevant here; only the new options' lines are looked for.
    const QString ajuda = TextoAjuda("rankvendedores", "/x/ConfigGadGet.Ini");
    for (const char* s : {"--report", "--json", "--snapshot ARQUIVO.png"})
        EXPECT_TRUE(ajuda.contains(QString::fromUtf8(s))) << s;
}

}  // namespace
