// A local database when no Firebird server answers on this machine: the
// connection falls back to the embedded engine and holds the file only while
// a reading runs. "No server" is a port of 127.0.0.1 that this test has taken
// and never listens on, named through RANK_FB_SERVIDOR_LOCAL, so a server that
// runs on the usual port meanwhile changes nothing.
#include "BancoTeste.h"
#include "LeituraTeste.h"

#include "db/ErroBanco.h"
#include "db/TBancoDados.h"
#include "db/TConexao.h"
#include "db/TQuery.h"

#include <gtest/gtest.h>

namespace {

using leituras::LerComIsql;
using leituras::Numero;

constexpr int FILIAIS = 6;

class SemServidor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { caminho = new QString(bancoteste::CriarRetail("db-leitura")); }
    static void TearDownTestSuite() { delete caminho; }
    void SetUp() override { ASSERT_GT(porta.Porta(), 0); }
    void Configurar(TConexao& con, const QString& arquivo) {
        con.setConfiguracao("L", "0", "servidor-ignorado", arquivo, "SYSDBA", "masterkey");
    }
    leituras::PortaSemServidor porta;
    leituras::ServidorLocal local{porta.Servidor()};
    static QString* caminho;
};
QString* SemServidor::caminho = nullptr;

TEST_F(SemServidor, OEmbarcadoSoSeguraOArquivoDuranteCadaLeitura) {
    TConexao con;
    Configurar(con, *caminho);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        {
            auto leitura = con.IniciarLeitura();
            EXPECT_TRUE(con.Embarcado());
            EXPECT_EQ(leituras::Protocolo(con), "");
            EXPECT_EQ(Numero(con, "SELECT COUNT(*) AS N FROM FILIAIS"), FILIAIS);
            // While it reads, the engine has the file: another one is kept out.
            const auto durante = LerComIsql(*caminho, "SYSDBA", "masterkey", FILIAIS);
            EXPECT_FALSE(durante.leu) << durante.saida.toStdString();
        }
        EXPECT_FALSE(con.conectado());
        EXPECT_FALSE(con.Embarcado());
        // Between two readings the file is free for another program.
        const auto entre = LerComIsql(*caminho, "SYSDBA", "masterkey", FILIAIS);
        EXPECT_TRUE(entre.leu) << entre.saida.toStdString();
    }
}

TEST_F(SemServidor, SoAUltimaLeituraAninhadaDesanexa) {
    TConexao con;
    Configurar(con, *caminho);
    auto externa = con.IniciarLeitura();
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd("SELECT CODEMPRESA FROM FILIAIS ORDER BY CODEMPRESA");
    q.Open();
    {
        auto interna = con.IniciarLeitura();
        con.LiberarArquivo();  // a reading runs: nothing happens
    }
    EXPECT_TRUE(con.conectado());
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(q.FieldAsString("CODEMPRESA"), "01");

    // A reading handed over is still one reading.
    TConexao::TLeitura outra = std::move(externa);
    externa = TConexao::TLeitura();
    EXPECT_TRUE(con.conectado());
    outra = TConexao::TLeitura();
    EXPECT_FALSE(con.conectado());
    EXPECT_FALSE(q.Active());
}

TEST_F(SemServidor, ConectarForaDeUmaLeituraEDepoisLiberarDeixaOArquivo) {
    // The start-up (and the dialog after saving) connect, then let go.
    TConexao con;
    Configurar(con, *caminho);
    ASSERT_TRUE(con.conectarBanco());
    EXPECT_TRUE(con.Embarcado());
    con.LiberarArquivo();
    EXPECT_FALSE(con.conectado());
    const auto depois = LerComIsql(*caminho, "SYSDBA", "masterkey", FILIAIS);
    EXPECT_TRUE(depois.leu) << depois.saida.toStdString();
    auto leitura = con.IniciarLeitura();
    EXPECT_EQ(Numero(con, "SELECT COUNT(*) AS N FROM FILIAIS"), FILIAIS);
}

TEST_F(SemServidor, OErroDoArquivoChegaAoChamadorEnaoODaRede) {
    TConexao con;
    const QString falta = bancoteste::PastaNova("db-leitura-falta") + "/nao-existe.fdb";
    Configurar(con, falta);
    try {
        auto leitura = con.IniciarLeitura();
        FAIL() << "attached";
    } catch (const TErroBanco& e) {
        const std::string texto = e.what();
        EXPECT_NE(texto.find("nao-existe.fdb"), std::string::npos) << texto;
        EXPECT_EQ(texto.find("network request"), std::string::npos) << texto;
    }
    EXPECT_FALSE(con.conectado());
    // The failed reading left nothing counted: the next one, on a file that
    // exists, detaches when it ends.
    Configurar(con, *caminho);
    {
        auto leitura = con.IniciarLeitura();
        EXPECT_TRUE(con.conectado());
    }
    EXPECT_FALSE(con.conectado());
}

}  // namespace
