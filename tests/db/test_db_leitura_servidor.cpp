// A local database while the Firebird server of the test command runs on
// this machine (scripts/test starts it and creates the test user): the
// connection goes through the server, so the server's other clients reach
// the same file; and a connection that had to fall back to the embedded
// engine moves to the server at its next reading.
#include "BancoTeste.h"
#include "LeituraTeste.h"

#include "db/TBancoDados.h"
#include "db/TConexao.h"

#include <gtest/gtest.h>

namespace {

using leituras::LerComIsql;

constexpr int FILIAIS = 6;

class ServidorNestaMaquina : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("RANK_FB_SERVER").isEmpty())
            GTEST_SKIP() << "RANK_FB_SERVER not set (no Firebird server)";
        usuario = qEnvironmentVariable("RANK_FB_TEST_USER", "RANKTEST");
        senha = qEnvironmentVariable("RANK_FB_TEST_PASSWORD", "rankpw");
        caminho = bancoteste::CriarRetail("db-leitura-servidor", 50);
    }
    void Configurar(TConexao& con) { con.setConfiguracao("L", "", "", caminho, usuario, senha); }
    leituras::ResultadoIsql OutroClienteDoServidor() {
        return LerComIsql("localhost:" + caminho, usuario, senha, FILIAIS);
    }
    QString usuario, senha, caminho;
};

TEST_F(ServidorNestaMaquina, OutroClienteLeEnquantoAConexaoEstaAnexada) {
    leituras::ServidorLocal padrao{QString()};  // unset: the server on "localhost"
    TConexao con;
    Configurar(con);
    ASSERT_TRUE(con.conectarBanco());
    con.LiberarArquivo();  // as after the start-up: an attachment through the server stays
    EXPECT_TRUE(con.conectado());
    EXPECT_FALSE(con.Embarcado());
    EXPECT_EQ(con.NomeBanco(), caminho);
    {
        auto leitura = con.IniciarLeitura();
        EXPECT_TRUE(leituras::Protocolo(con).startsWith("TCP"));
        EXPECT_EQ(leituras::Numero(con, "SELECT COUNT(*) AS N FROM FILIAIS"), FILIAIS);
        const auto outro = OutroClienteDoServidor();
        EXPECT_TRUE(outro.leu) << outro.saida.toStdString();
    }
    EXPECT_TRUE(con.conectado());
    const auto depois = OutroClienteDoServidor();
    EXPECT_TRUE(depois.leu) << depois.saida.toStdString();
}

TEST_F(ServidorNestaMaquina, UmAnexoEmbarcadoDeixariaOServidorDeFora) {
    // What the way through the server avoids, shown on this machine: while an
    // embedded attachment holds the file, the server's clients are refused.
    leituras::ServidorLocal soEmbarcado{QStringLiteral("")};
    TConexao con;
    Configurar(con);
    auto leitura = con.IniciarLeitura();
    ASSERT_TRUE(con.Embarcado());
    const auto outro = OutroClienteDoServidor();
    EXPECT_FALSE(outro.leu) << outro.saida.toStdString();
    EXPECT_TRUE(outro.saida.contains("engine instance")) << outro.saida.toStdString();
}

TEST_F(ServidorNestaMaquina, PassaAoServidorQuandoEleRespondeComOsMesmosNumeros) {
    leituras::PortaSemServidor porta;
    ASSERT_GT(porta.Porta(), 0);
    leituras::ServidorLocal local{porta.Servidor()};
    TConexao con;
    Configurar(con);
    QStringList embarcado, servidor;
    {
        auto leitura = con.IniciarLeitura();
        EXPECT_TRUE(con.Embarcado());
        EXPECT_EQ(leituras::Protocolo(con), "");
        embarcado = leituras::Figuras(con);
    }
    EXPECT_FALSE(con.conectado());

    local.Definir(QString());  // now a server answers where the connection looks
    {
        auto leitura = con.IniciarLeitura();
        EXPECT_FALSE(con.Embarcado());
        EXPECT_TRUE(leituras::Protocolo(con).startsWith("TCP"));
        servidor = leituras::Figuras(con);
    }
    EXPECT_TRUE(con.conectado());
    EXPECT_GT(embarcado.size(), 1);
    EXPECT_EQ(embarcado, servidor);
}

}  // namespace
