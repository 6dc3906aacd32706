// The connection against the Firebird server on 127.0.0.1 (scripts/test
// starts it and creates the test user). Each test uses its own database file:
// the server opens a file exclusively, so the embedded engine that generated
// it must have let it go.
#include "BancoTeste.h"

#include "db/ErroBanco.h"
#include "db/TBancoDados.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "support/TestPaths.h"
#include "tools/RetailGerador.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class Servidor : public ::testing::Test {
protected:
    void SetUp() override {
        servidor = qEnvironmentVariable("RANK_FB_SERVER");
        if (servidor.isEmpty()) GTEST_SKIP() << "RANK_FB_SERVER not set (no Firebird server)";
        usuario = qEnvironmentVariable("RANK_FB_TEST_USER", "RANKTEST");
        senha = qEnvironmentVariable("RANK_FB_TEST_PASSWORD", "rankpw");
        caminho = bancoteste::CriarRetail("db-servidor", 50);
    }
    qint64 Numero(TConexao& con, const QString& sql) {
        TQuery q(con.getBancoDados(), con.getTransaction());
        q.SQLAdd(sql);
        q.Open();
        return q.FieldAsInteger("N");
    }
    QString servidor, usuario, senha, caminho;
};

TEST_F(Servidor, ConectaPeloTcpComOUsuarioDeTeste) {
    TConexao con;
    con.setConfiguracao("R", "0", servidor, caminho, usuario, senha);
    EXPECT_EQ(con.NomeBanco(), servidor + ":" + caminho);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(con.conectarBanco());
    RecordProperty("attach_ms", int(t.elapsed()));
    EXPECT_TRUE(con.conectado());
    EXPECT_EQ(con.getBancoDados()->SQLDialect(), 1);
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd("SELECT CURRENT_USER AS U, MON$REMOTE_PROTOCOL AS P FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    q.Open();
    EXPECT_EQ(q.FieldAsString("U"), usuario.toUpper());
    EXPECT_EQ(q.FieldAsString("p"), "TCPv4");
    q.SQLClear();
    q.SQLAdd("SELECT NOME FROM VENDEND WHERE CODVENDEDOR = :C");
    q.ParamAsString("C", "0003");
    q.Open();
    EXPECT_EQ(q.FieldAsString("NOME"), QString::fromUtf8("JOÃO PEDRO ALVES"));
}

TEST_F(Servidor, NomeFilialNaoDeixaAnexoParaTras) {
    const TParametrosConexao banco{"R", "0", servidor, caminho, usuario, senha};
    EXPECT_EQ(NomeFilial(banco, "02"), QString::fromUtf8("FILIAL SÃO JOSÉ"));
    EXPECT_EQ(NomeFilial(banco, "42"), "");

    // From another attachment: no other attachment of the test user remains.
    TConexao con;
    con.setConfiguracao("R", "0", servidor, caminho, usuario, senha);
    ASSERT_TRUE(con.conectarBanco());
    EXPECT_EQ(Numero(con, "SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                          " AND MON$REMOTE_PROTOCOL IS NOT NULL"),
              0);
}

TEST_F(Servidor, NomeFilialComErroDeConsultaTambemDesanexa) {
    // A database without the branch table: the lookup attaches, fails on the
    // statement, and must still detach before the error reaches the caller.
    const QString semFiliais = bancoteste::CriarTipos("db-servidor-semfiliais");
    try {
        NomeFilial({"R", "0", servidor, semFiliais, usuario, senha}, "01");
        ADD_FAILURE() << "no error";
    } catch (const TErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("FILIAIS"), std::string::npos) << e.what();
    }
    TConexao con;
    con.setConfiguracao("R", "0", servidor, semFiliais, usuario, senha);
    ASSERT_TRUE(con.conectarBanco());
    EXPECT_EQ(Numero(con, "SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                          " AND MON$REMOTE_PROTOCOL IS NOT NULL"),
              0);
}

TEST_F(Servidor, PortaInativaFalhaComOTextoDoCliente) {
    TConexao con;
    con.setConfiguracao("R", "0", "127.0.0.1/3999", caminho, usuario, senha);
    try {
        con.conectarBanco();
        FAIL() << "attached";
    } catch (const TErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("network request"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(con.conectado());
}

TEST_F(Servidor, SenhaErradaFalhaComOTextoDoServidor) {
    TConexao con;
    con.setConfiguracao("R", "0", servidor, caminho, usuario, senha + "-errada");
    try {
        con.conectarBanco();
        FAIL() << "attached";
    } catch (const TErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("user name and password"), std::string::npos) << e.what();
        EXPECT_FALSE(ErroConexaoPerdida(e));
    }
    EXPECT_FALSE(con.conectado());
}

TEST_F(Servidor, ArquivoInexistenteNoServidor) {
    TConexao con;
    con.setConfiguracao("R", "0", servidor, caminho + ".nao-existe", usuario, senha);
    try {
        con.conectarBanco();
        FAIL() << "attached";
    } catch (const TErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find(".nao-existe"), std::string::npos) << e.what();
    }
}

}  // namespace
