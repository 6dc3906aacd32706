// The texts the user reads for database failures: status vectors as the
// client library hands them over, raised the way the connection raises them
// (fb::Lancar), and the Portuguese text each gives; then real failures of the
// embedded engine.
#include "BancoTeste.h"

#include "db/ErroBanco.h"
#include "db/FalhaBanco.h"
#include "db/FbApi.h"
#include "db/TConexao.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

// Both parameter sets carry the same password text, so the check that "segredo" never appears in
// the user's text covers local and remote cases alike. The first field is compared with LocRem,
// where "L" means local and "R" means remote.
const TParametrosConexao LOCAL{"L", "", "", "/srv/loja.fdb", "VENDAS", "segredo-42"};
// The server name "srv01" must appear quoted in every remote text, and "/dados/loja.fdb" equals
// ARQ_REMOTO, so the path in the status vector and the configured path are the same.
const TParametrosConexao REMOTO{"R", "0", "srv01", "/dados/loja.fdb", "VENDAS", "segredo-42"};

// The error fb::Lancar raises for the status vector `vetor` (ending with
// isc_arg_end); `aberta`: raised by a statement on an open connection.
template <class F>
void ComErroDoStatus(const std::vector<intptr_t>& vetor, bool aberta, F&& usa) {
    // The status is loaded with the same codes and arguments that the client library leaves after
    // a failed call. Classification and text therefore run on the input the connection really
    // meets.
    fb::Status st;
    st.get()->setErrors(vetor.data());
    // Only an exception derived from std::exception reaches `usa`; any other exception leaves the
    // test as an error.
    try {
        fb::Lancar(st.get(), aberta);
    } catch (const std::exception& e) {
        usa(e);
    }
}

// The status-vector format mixes codes with pointers to text, so a string argument is stored as
// its address. The pointed-to text must still exist when fb::Lancar reads it, which literals and
// the constants below guarantee.
intptr_t S(const char* texto) { return reinterpret_cast<intptr_t>(texto); }

// One row of the table: the vector to raise, whether a statement on an open connection raised it,
// the connection settings the text must name, the expected class and the fragments the text must
// contain.
struct CasoFalha {
    const char* nome;
    std::vector<intptr_t> vetor;
    bool aberta;
    TParametrosConexao parametros;
    TFalhaBanco falha;
    std::vector<const char*> trechos;  // each must be in the text
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoFalha& c, std::ostream* os) { *os << c.nome; }

class TabelaFalhas : public ::testing::TestWithParam<CasoFalha> {};

TEST_P(TabelaFalhas, TextoEmPortuguesComOBancoEOQueVerificar) {
    const CasoFalha& c = GetParam();
    ComErroDoStatus(c.vetor, c.aberta, [&](const std::exception& e) {
        // The class is checked on its own, apart from the wording, so a text that reads right but
        // was reached through the wrong class still fails. e.what() shows the client's original
        // text.
        EXPECT_EQ(ClassificarFalhaBanco(e), c.falha) << e.what();
        // The text names the database from the parameters, not from the vector, so the database is
        // always named even when the vector carries no path, as in senha_recusada.
        const QString texto = TextoFalhaBanco(e, c.parametros);
        for (const char* trecho : c.trechos)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << "missing: " << trecho << "\n" << texto.toStdString();
        // Never the password; always the database's path.
        EXPECT_FALSE(texto.contains(QStringLiteral("segredo"))) << texto.toStdString();
        // Every case, including the Outra fallback, must quote the configured path, e.g.
        // "/srv/loja.fdb" for LOCAL.
        EXPECT_TRUE(texto.contains(QStringLiteral("\"%1\"").arg(c.parametros.CaminhoBanco))) << texto.toStdString();
        // A remote text must also quote the server, e.g. "\"srv01\"", so the user knows which
        // machine to check.
        if (c.parametros.LocRem == QLatin1String("R")) {
            EXPECT_TRUE(texto.contains(QStringLiteral("\"srv01\""))) << texto.toStdString();
        }
        // One line of what failed, one of what to check (the other's
        // fallback keeps the client's text after its lead).
        if (c.falha != TFalhaBanco::Outra) {
            // Exactly one newline means exactly two lines: what failed, then what to check.
            EXPECT_EQ(texto.count(u'\n'), 1) << texto.toStdString();
            // section(u'\n', 1) is the text after the first newline. The second line must open
            // with an instruction to check something or to wait.
            EXPECT_TRUE(texto.section(u'\n', 1).startsWith(QStringLiteral("Verifique")) ||
                        texto.section(u'\n', 1).startsWith(QStringLiteral("Aguarde")))
                << texto.toStdString();
            // A classified text must not mention a server version.
            EXPECT_FALSE(texto.contains(QStringLiteral("Firebird 3"))) << texto.toStdString();
        }
    });
}

// Named constants give S() addresses that stay valid for the whole run, and they keep the paths in
// the vectors equal to LOCAL's and REMOTO's CaminhoBanco.
const char* const ABRIR = "open";
const char* const ARQ_LOCAL = "/srv/loja.fdb";
const char* const ARQ_REMOTO = "/dados/loja.fdb";

// The cases show which codes decide the class. Both servidor_mudo_no_anexo and
// rede_caiu_durante_a_leitura carry isc_net_read_err: raised while attaching (aberta false) it
// expects ServidorNaoResponde, and on an open connection it expects ConexaoPerdida.
// isc_att_shutdown alone expects ConexaoPerdida, but followed by isc_shutdown it expects
// BancoDesligado. The same isc_io_open_err shape expects ArquivoNaoEncontrado with ENOENT and
// Outra with EIO. The last lambda names each test after nome, so every nome must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    CodigosFirebird, TabelaFalhas,
    ::testing::Values(
        CasoFalha{"arquivo_inexistente_local",
                  {isc_arg_gds, isc_io_error, isc_arg_string, S(ABRIR), isc_arg_string, S(ARQ_LOCAL), isc_arg_gds,
                   isc_io_open_err, isc_arg_unix, ENOENT, isc_arg_end},
                  false, LOCAL, TFalhaBanco::ArquivoNaoEncontrado,
                  {"não foi encontrado neste computador", "Verifique o caminho do banco"}},
        CasoFalha{"arquivo_inexistente_no_servidor",
                  {isc_arg_gds, isc_io_error, isc_arg_string, S(ABRIR), isc_arg_string, S(ARQ_REMOTO), isc_arg_gds,
                   isc_io_open_err, isc_arg_unix, ENOENT, isc_arg_end},
                  false, REMOTO, TFalhaBanco::ArquivoNaoEncontrado,
                  {"não foi encontrado no servidor \"srv01\"", "caminho do arquivo no próprio servidor"}},
        // A server sends the system's reason as its text.
        CasoFalha{"arquivo_inexistente_dito_pelo_servidor",
                  {isc_arg_gds, isc_io_error, isc_arg_string, S(ABRIR), isc_arg_string, S(ARQ_REMOTO), isc_arg_gds,
                   isc_io_open_err, isc_arg_interpreted, S("No such file or directory"), isc_arg_end},
                  false, REMOTO, TFalhaBanco::ArquivoNaoEncontrado, {"não foi encontrado no servidor \"srv01\""}},
        CasoFalha{"acesso_negado_dito_pelo_servidor_windows",
                  {isc_arg_gds, isc_io_error, isc_arg_string, S(ABRIR), isc_arg_string, S(ARQ_REMOTO), isc_arg_gds,
                   isc_io_open_err, isc_arg_interpreted, S("Access is denied."), isc_arg_end},
                  false, REMOTO, TFalhaBanco::AcessoNegado, {"Sem permissão", "no servidor"}},
        CasoFalha{"arquivo_inexistente_dito_pelo_windows_em_portugues",
                  {isc_arg_gds, isc_io_error, isc_arg_string, S(ABRIR), isc_arg_string, S(ARQ_REMOTO), isc_arg_gds,
                   isc_io_open_err, isc_arg_interpreted,
                   S("O sistema n\xE3o pode encontrar o arquivo especificado.\r\n"), isc_arg_end},
                  false, REMOTO, TFalhaBanco::ArquivoNaoEncontrado, {"não foi encontrado no servidor"}},
        CasoFalha{"pasta_do_caminho_e_um_arquivo",
                  {isc_arg_gds, isc_io_error, isc_arg_string, S(ABRIR), isc_arg_string, S(ARQ_LOCAL), isc_arg_gds,
                   isc_io_open_err, isc_arg_unix, ENOTDIR, isc_arg_end},
                  false, LOCAL, TFalhaBanco::ArquivoNaoEncontrado, {"não foi encontrado"}},
        CasoFalha{"arquivo_inexistente_windows",
                  {isc_arg_gds, isc_io_error, isc_arg_string, S(ABRIR), isc_arg_string, S(ARQ_REMOTO), isc_arg_gds,
                   isc_io_open_err, isc_arg_win32, 2, isc_arg_end},
                  false, REMOTO, TFalhaBanco::ArquivoNaoEncontrado, {"não foi encontrado no servidor"}},
        CasoFalha{"acesso_negado_ao_arquivo",
                  {isc_arg_gds, isc_io_error, isc_arg_string, S(ABRIR), isc_arg_string, S(ARQ_LOCAL), isc_arg_gds,
                   isc_io_open_err, isc_arg_unix, EACCES, isc_arg_end},
                  false, LOCAL, TFalhaBanco::AcessoNegado,
                  {"Sem permissão para abrir o banco de dados \"/srv/loja.fdb\"", "permissões do arquivo",
                   "serviço do Firebird precisa ler e gravar"}},
        CasoFalha{"acesso_negado_no_servidor_windows",
                  {isc_arg_gds, isc_io_error, isc_arg_string, S(ABRIR), isc_arg_string, S(ARQ_REMOTO), isc_arg_gds,
                   isc_io_open_err, isc_arg_win32, 5, isc_arg_end},
                  false, REMOTO, TFalhaBanco::AcessoNegado, {"Sem permissão", "no servidor \"srv01\"", "permissões"}},
        CasoFalha{"caminho_proibido_pelo_servidor",
                  {isc_arg_gds, isc_conf_access_denied, isc_arg_string, S("database"), isc_arg_string, S(ARQ_REMOTO),
                   isc_arg_end},
                  false, REMOTO, TFalhaBanco::AcessoNegado, {"não permite abrir", "DatabaseAccess"}},
        CasoFalha{"usuario_sem_permissao_de_leitura",
                  {isc_arg_gds, isc_no_priv, isc_arg_string, S("SELECT"), isc_arg_string, S("TABLE"), isc_arg_string,
                   S("VENDEND"), isc_arg_end},
                  true, REMOTO, TFalhaBanco::SemPermissao,
                  {"O usuário \"VENDAS\" não tem permissão", "permissão de leitura"}},
        CasoFalha{"senha_recusada",
                  {isc_arg_gds, isc_login, isc_arg_end},
                  false, REMOTO, TFalhaBanco::LoginRecusado,
                  {"recusou o usuário \"VENDAS\" ou a senha", "Verifique o usuário e a senha"}},
        CasoFalha{"senha_recusada_pelo_servidor_local",
                  {isc_arg_gds, isc_login, isc_arg_end},
                  false, LOCAL, TFalhaBanco::LoginRecusado, {"O Firebird recusou o usuário \"VENDAS\""}},
        CasoFalha{"porta_fechada",
                  {isc_arg_gds, isc_network_error, isc_arg_string, S("srv01"), isc_arg_gds, isc_net_connect_err,
                   isc_arg_unix, ECONNREFUSED, isc_arg_end},
                  false, REMOTO, TFalhaBanco::ServidorNaoResponde,
                  {"O servidor \"srv01\" não respondeu", "está ligado e na rede", "serviço do Firebird",
                   "firewall", "3050"}},
        CasoFalha{"nome_do_servidor_desconhecido",
                  {isc_arg_gds, isc_network_error, isc_arg_string, S("srv01"), isc_arg_gds, isc_net_lookup_err,
                   isc_arg_end},
                  false, REMOTO, TFalhaBanco::ServidorNaoResponde, {"Verifique o nome do servidor"}},
        CasoFalha{"servidor_mudo_no_anexo",
                  {isc_arg_gds, isc_network_error, isc_arg_string, S("srv01"), isc_arg_gds, isc_net_read_err,
                   isc_arg_end},
                  false, REMOTO, TFalhaBanco::ServidorNaoResponde, {"não respondeu"}},
        CasoFalha{"servidor_local_parado",
                  {isc_arg_gds, isc_network_error, isc_arg_string, S("localhost"), isc_arg_end},
                  false, LOCAL, TFalhaBanco::ServidorNaoResponde,
                  {"O Firebird deste computador não respondeu", "em execução neste computador"}},
        CasoFalha{"rede_caiu_durante_a_leitura",
                  {isc_arg_gds, isc_network_error, isc_arg_string, S("srv01"), isc_arg_gds, isc_net_read_err,
                   isc_arg_unix, ECONNRESET, isc_arg_end},
                  true, REMOTO, TFalhaBanco::ConexaoPerdida,
                  {"A conexão com o banco de dados \"/dados/loja.fdb\" no servidor \"srv01\" foi interrompida",
                   "Verifique a rede"}},
        CasoFalha{"erro_ao_escrever_na_conexao",
                  {isc_arg_gds, isc_net_write_err, isc_arg_end},
                  true, REMOTO, TFalhaBanco::ConexaoPerdida, {"foi interrompida"}},
        CasoFalha{"conexao_perdida",
                  {isc_arg_gds, isc_lost_db_connection, isc_arg_end},
                  true, LOCAL, TFalhaBanco::ConexaoPerdida,
                  {"foi interrompida", "continua em execução neste computador"}},
        CasoFalha{"conexao_com_o_pipe_perdida",
                  {isc_arg_gds, isc_conn_lost, isc_arg_end},
                  true, REMOTO, TFalhaBanco::ConexaoPerdida, {"foi interrompida"}},
        CasoFalha{"anexo_encerrado_pelo_servidor",
                  {isc_arg_gds, isc_att_shutdown, isc_arg_end},
                  true, REMOTO, TFalhaBanco::ConexaoPerdida, {"foi interrompida"}},
        CasoFalha{"banco_desligado",
                  {isc_arg_gds, isc_shutdown, isc_arg_string, S(ARQ_REMOTO), isc_arg_end},
                  false, REMOTO, TFalhaBanco::BancoDesligado,
                  {"está desligado para manutenção", "coloque de volta em uso"}},
        CasoFalha{"banco_desligado_durante_a_leitura",
                  {isc_arg_gds, isc_att_shutdown, isc_arg_gds, isc_shutdown, isc_arg_string, S(ARQ_LOCAL), isc_arg_end},
                  true, LOCAL, TFalhaBanco::BancoDesligado, {"desligado para manutenção"}},
        CasoFalha{"desligamento_em_andamento",
                  {isc_arg_gds, isc_shutinprog, isc_arg_string, S(ARQ_REMOTO), isc_arg_end},
                  false, REMOTO, TFalhaBanco::BancoDesligado, {"desligado"}},
        CasoFalha{"arquivo_que_nao_e_banco",
                  {isc_arg_gds, isc_bad_db_format, isc_arg_string, S(ARQ_LOCAL), isc_arg_end},
                  false, LOCAL, TFalhaBanco::ArquivoInvalido, {"não é um banco de dados", "Verifique se o caminho"}},
        CasoFalha{"versao_de_arquivo_desconhecida",
                  {isc_arg_gds, isc_wrong_ods, isc_arg_string, S(ARQ_REMOTO), isc_arg_number, 13, isc_arg_number, 0,
                   isc_arg_number, 12, isc_arg_end},
                  false, REMOTO, TFalhaBanco::ArquivoInvalido, {"não é um banco de dados"}},
        // Anything else: a short Portuguese lead and the client's own text.
        CasoFalha{"erro_de_disco_na_abertura",
                  {isc_arg_gds, isc_io_error, isc_arg_string, S(ABRIR), isc_arg_string, S(ARQ_LOCAL), isc_arg_gds,
                   isc_io_open_err, isc_arg_unix, EIO, isc_arg_end},
                  false, LOCAL, TFalhaBanco::Outra,
                  {"Erro no banco de dados \"/srv/loja.fdb\":\n", "I/O error during \"open\""}},
        CasoFalha{"tabela_desconhecida",
                  {isc_arg_gds, isc_dsql_error, isc_arg_gds, isc_dsql_relation_err, isc_arg_gds, isc_random,
                   isc_arg_string, S("CUSTOGERENCIAL"), isc_arg_end},
                  true, REMOTO, TFalhaBanco::Outra,
                  {"Erro no banco de dados \"/dados/loja.fdb\" no servidor \"srv01\":\n", "CUSTOGERENCIAL"}}),
    [](const ::testing::TestParamInfo<CasoFalha>& info) { return std::string(info.param.nome); });

// An error that carries no database codes is passed through unchanged, and it is classified as
// Outra.
TEST(TextoFalhaBanco, ErroQueNaoEDoBancoFicaComoEsta) {
    // A plain runtime_error keeps its message word for word, with no lead and no path.
    const std::runtime_error erro("Conexão com o banco de dados não definida.");
    EXPECT_EQ(TextoFalhaBanco(erro, LOCAL), QString::fromUtf8(erro.what()));
    EXPECT_EQ(ClassificarFalhaBanco(erro), TFalhaBanco::Outra);
    // Our own database-layer error (no codes): the lead and the text.
    const TErroBanco nosso("A transação já está ativa.");
    EXPECT_EQ(TextoFalhaBanco(nosso, LOCAL),
              QStringLiteral("Erro no banco de dados \"/srv/loja.fdb\":\nA transação já está ativa."));
}

// --- real failures of the embedded engine -------------------------------------

// The error conectarBanco raises for `caminho` (a local database, the embedded
// engine), with the connection's own text for the user.
struct FalhaReal {
    // Stays Outra, with empty texts, when the attachment unexpectedly succeeds, so every later
    // expectation in the test also fails.
    TFalhaBanco falha = TFalhaBanco::Outra;
    // The connection's own explanation, built by ExplicarErro from its stored configuration.
    QString texto;
    // The client's raw text, printed when a class check fails so the real codes can be seen.
    std::string cliente;
};
FalhaReal ConectaLocal(const QString& caminho) {
    // Local mode with an empty server goes through the embedded engine.
    TConexao con;
    con.setConfiguracao("L", "", "", caminho, "SYSDBA", "segredo-42");
    FalhaReal r;
    try {
        // Expected to throw. If it returns, ADD_FAILURE records a non-fatal failure and the
        // defaults above are returned.
        con.conectarBanco();
        ADD_FAILURE() << "attached " << caminho.toStdString();
    } catch (const std::exception& e) {
        r.falha = ClassificarFalhaBanco(e);
        // Asks the connection itself, which knows its configured path, rather than calling
        // TextoFalhaBanco with separate parameters.
        r.texto = con.ExplicarErro(e);
        r.cliente = e.what();
    }
    // Runs on every path. When nothing was thrown, the text is empty and this check passes
    // trivially.
    EXPECT_FALSE(r.texto.contains(QStringLiteral("segredo"))) << r.texto.toStdString();
    return r;
}

TEST(FalhaBancoEmbarcado, ArquivoInexistente) {
    // The folder is new and the file is never created, so the engine finds no file at this path.
    const QString caminho = bancoteste::PastaNova("falha-inexistente") + "/loja.fdb";
    const FalhaReal r = ConectaLocal(caminho);
    EXPECT_EQ(r.falha, TFalhaBanco::ArquivoNaoEncontrado) << r.cliente;
    // The whole first line and the opening of the second are fixed for a local missing file.
    EXPECT_TRUE(r.texto.startsWith(QStringLiteral("O banco de dados \"%1\" não foi encontrado neste computador.\n"
                                                  "Verifique o caminho do banco")
                                       .arg(caminho)))
        << r.texto.toStdString();
}

TEST(FalhaBancoEmbarcado, CaminhoAtravesDeUmArquivo) {
    // A folder of the path is a file: the system says "not a directory".
    const QString pasta = bancoteste::PastaNova("falha-naopasta");
    // Opening for writing creates an empty regular file named "arquivo". The path below then
    // passes through it as if it were a folder.
    QFile arquivo(pasta + "/arquivo");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // The system reports "not a directory", the same case as pasta_do_caminho_e_um_arquivo in the
    // table, and it must read as a missing file.
    const FalhaReal r = ConectaLocal(pasta + "/arquivo/loja.fdb");
    EXPECT_EQ(r.falha, TFalhaBanco::ArquivoNaoEncontrado) << r.cliente;
}

TEST(FalhaBancoEmbarcado, ArquivoQueNaoEBanco) {
    const QString caminho = bancoteste::PastaNova("falha-invalido") + "/loja.fdb";
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The file is filled with filler bytes and carries no database header, so the engine rejects
    // its format.
    arquivo.write(QByteArray(16384, 'x'));
    arquivo.close();
    const FalhaReal r = ConectaLocal(caminho);
    EXPECT_EQ(r.falha, TFalhaBanco::ArquivoInvalido) << r.cliente;
    // The text must say that this exact quoted path is not a database.
    EXPECT_TRUE(r.texto.contains(QStringLiteral("\"%1\" não é um banco de dados").arg(caminho))) << r.texto.toStdString();
}

TEST(FalhaBancoEmbarcado, BancoDesligado) {
    // gfix is looked up on PATH; without it the test is skipped, not failed.
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty()) GTEST_SKIP() << "gfix not installed";
    // A real database is needed here, since only an existing database can be shut down.
    const QString caminho = bancoteste::CriarTipos("falha-desligado");
    // gfix with the embedded engine (no server in the name), as the
    // database's owner.
    QProcess p;
    // Shuts the database down fully and forces attachments out without waiting. The bare path,
    // with no server, makes gfix use the embedded engine too.
    p.start(gfix, {"-user", "SYSDBA", "-shut", "full", "-force", "0", caminho});
    // Waits up to 60000 ms for gfix to finish.
    ASSERT_TRUE(p.waitForFinished(60000));
    // A non-zero exit prints both of gfix's outputs, because the attempt below means nothing
    // unless the shutdown took effect.
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString() << p.readAllStandardOutput().toStdString();
    const FalhaReal r = ConectaLocal(caminho);
    EXPECT_EQ(r.falha, TFalhaBanco::BancoDesligado) << r.cliente;
    EXPECT_TRUE(r.texto.startsWith(QStringLiteral("O banco de dados \"%1\" está desligado para manutenção").arg(caminho)))
        << r.texto.toStdString();
}

TEST(FalhaBancoEmbarcado, ArquivoSemPermissao) {
    // Root ignores permission bits, so the denied open cannot be produced.
    if (::geteuid() == 0) GTEST_SKIP() << "root opens any file";
    const QString caminho = bancoteste::CriarTipos("falha-permissao");
    // Clears every permission bit, so the engine, running as this user, cannot open the file.
    ASSERT_TRUE(QFile::setPermissions(caminho, QFileDevice::Permissions()));
    const FalhaReal r = ConectaLocal(caminho);
    // Restored before any check, so the file can be read or removed again whatever the
    // expectations report.
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(r.falha, TFalhaBanco::AcessoNegado) << r.cliente;
    // The text must name the exact quoted path that was denied.
    EXPECT_TRUE(r.texto.contains(QStringLiteral("Sem permissão para abrir o banco de dados \"%1\"").arg(caminho)))
        << r.texto.toStdString();
}

}  // namespace
