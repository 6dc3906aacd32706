// The connection and query objects against the embedded engine.
#include "BancoTeste.h"

#include "config/ConfigPath.h"
#include "config/TConfig.h"
#include "db/ErroBanco.h"
#include "db/TBancoDados.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "support/TestPaths.h"
#include "tools/FbSessao.h"
#include "tools/RetailGerador.h"

#include <firebird/Interface.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// One retail database is made per suite in SetUpTestSuite and shared by every test below. A test
// that changes its rows must put them back. It is held through a static pointer so that it is
// built when the suite starts and freed when it ends.
class Embarcado : public ::testing::Test {
protected:
    static void SetUpTestSuite() { caminho = new QString(bancoteste::CriarRetail("db-embarcado")); }
    static void TearDownTestSuite() { delete caminho; }

    // "L" with an empty protocol and server opens the file through the embedded engine. The ASSERT
    // here only leaves this helper, not the calling test.
    void Conectar(TConexao& con) {
        con.setConfiguracao("L", "", "", *caminho, "SYSDBA", "masterkey");
        ASSERT_TRUE(con.conectarBanco());
    }
    // The value is read from column "N", so the SQL must alias its figure as N.
    static qint64 Numero(TConexao& con, const QString& sql) {
        TQuery q(con.getBancoDados(), con.getTransaction());
        q.SQLAdd(sql);
        q.Open();
        return q.FieldAsInteger("N");
    }
    static QString* caminho;
};
QString* Embarcado::caminho = nullptr;

TEST_F(Embarcado, ConectaEmDialeto1ComTransacaoAtiva) {
    TConexao con;
    EXPECT_FALSE(con.conectado());
    Conectar(con);
    EXPECT_TRUE(con.conectado());
    EXPECT_EQ(con.getBancoDados()->SQLDialect(), 1);
    EXPECT_EQ(con.getBancoDados()->DBSQLDialect(), 1);
    EXPECT_TRUE(con.getTransaction()->InTransaction());
    // The attachment parameters are the user, the password and a fixed connect_timeout of 5, in
    // that order.
    EXPECT_EQ(con.getBancoDados()->Params(), (QStringList{"user_name=SYSDBA", "password=masterkey", "connect_timeout=5"}));
    // The shared transaction is read only.
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd("DELETE FROM FILIAIS");
    EXPECT_THROW(q.Open(), TErroBanco);
}

TEST_F(Embarcado, ParametroUsadoDuasVezesRecebeOMesmoValor) {
    TConexao con;
    Conectar(con);
    // dia is 2024-03-12, three days before the last order day.
    const QDate dia = bancoteste::Hoje().addDays(-3);
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd("SELECT COUNT(*) AS N FROM PEDIDOC");
    // Parameter names match in any letter case, so :PDATA/:pdata are one parameter and :Emp/:EMP
    // another. Seller codes are four digits such as "0002", so CODVENDEDOR = '01' finds nothing.
    // The count therefore equals the orders of branch 01 on one day.
    q.SQLAdd("WHERE PEDIDOC.DATAPEDIDO BETWEEN :PDATA AND :pdata AND (CODEMPRESA = :Emp OR CODVENDEDOR = :EMP)");
    q.ParamAsDate("PData", dia);
    q.ParamAsString("emp", "01");
    q.Open();
    const qint64 n = q.FieldAsInteger("n");
    EXPECT_GT(n, 0);
    EXPECT_EQ(n, Numero(con, QStringLiteral("SELECT COUNT(*) AS N FROM PEDIDOC WHERE DATAPEDIDO = '%1' AND CODEMPRESA = '01'")
                                 .arg(dia.toString("yyyy-MM-dd"))));
}

TEST_F(Embarcado, LinhasPercorridasDuasVezesComFirst) {
    TConexao con;
    Conectar(con);
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd("SELECT CODEMPRESA, NOMEEMPRESA FROM FILIAIS ORDER BY CODEMPRESA");
    q.Open();
    QStringList primeira, segunda;
    for (; !q.Eof(); q.Next()) primeira << q.FieldAsString("CODEMPRESA");
    // First rewinds the open result, so the rows can be read again without reopening; the second
    // pass also shows that field names match in any case.
    q.First();
    for (; !q.Eof(); q.Next()) segunda << q.FieldAsString("codempresa");
    EXPECT_EQ(primeira, (QStringList{"01", "02", "03", "04", "05", "06"}));
    EXPECT_EQ(segunda, primeira);
}

TEST_F(Embarcado, AcentosEmWindows1252SaemCertos) {
    TConexao con;
    Conectar(con);
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd("SELECT V.NOME, F.NOMEEMPRESA FROM VENDEND V, FILIAIS F");
    q.SQLAdd("WHERE V.CODVENDEDOR = :V AND F.CODEMPRESA = :F");
    q.ParamAsString("V", "0002");
    q.ParamAsString("F", "02");
    q.Open();
    // Seller "0002" is the one the generator names with NomeVendedor(1), and its accented name
    // must come back as the same Unicode text.
    EXPECT_EQ(q.FieldAsString("NOME"), retail::NomeVendedor(1));
    EXPECT_EQ(q.FieldAsString("Nome"), QString::fromUtf8("MARIA DA CONCEIÇÃO"));
    EXPECT_EQ(q.FieldAsString("nomeempresa"), QString::fromUtf8("FILIAL SÃO JOSÉ"));
    // A text parameter with accents finds the Windows-1252 row.
    q.SQLClear();
    q.SQLAdd("SELECT CODVENDEDOR FROM VENDEND WHERE NOME = :NOME");
    q.ParamAsString("NOME", QString::fromUtf8("JOSÉ DA SILVA"));
    q.Open();
    EXPECT_EQ(q.FieldAsString("CODVENDEDOR"), "0001");
}

TEST_F(Embarcado, ConectarDuasVezesTrocaATransacao) {
    TConexao con;
    Conectar(con);
    const qint64 antiga = Numero(con, "SELECT CURRENT_TRANSACTION AS N FROM RDB$DATABASE");
    TQuery aberta(con.getBancoDados(), con.getTransaction());
    aberta.SQLAdd("SELECT CODEMPRESA FROM FILIAIS");
    aberta.Open();
    ASSERT_TRUE(aberta.Active());

    // Connecting an already connected object rolls back the old transaction and starts a new one.
    // Queries opened on the old one are closed.
    EXPECT_TRUE(con.conectarBanco());
    EXPECT_TRUE(con.conectado());
    EXPECT_TRUE(con.getTransaction()->InTransaction());
    EXPECT_FALSE(aberta.Active());  // the reconnection closed it
    const qint64 nova = Numero(con, "SELECT CURRENT_TRANSACTION AS N FROM RDB$DATABASE");
    // Transaction ids only grow, so a larger CURRENT_TRANSACTION shows a new transaction rather
    // than the same one.
    EXPECT_GT(nova, antiga);
    // The old transaction is gone (rolled back), not merely forgotten.
    EXPECT_EQ(Numero(con, QStringLiteral("SELECT COUNT(*) AS N FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = %1").arg(antiga)), 0);
    // The closed query reopens on the same transaction object, now the new transaction.
    aberta.Open();
    EXPECT_FALSE(aberta.Eof());
}

TEST_F(Embarcado, ConsultaSemTransacaoAtivaIniciaATransacao) {
    TConexao con;
    Conectar(con);
    // After a rollback the shared transaction is inactive. Opening a query has to start it again
    // by itself.
    con.getTransaction()->Rollback();
    ASSERT_FALSE(con.getTransaction()->InTransaction());
    EXPECT_EQ(Numero(con, "SELECT COUNT(*) AS N FROM FILIAIS"), 6);
    EXPECT_TRUE(con.getTransaction()->InTransaction());
}

TEST_F(Embarcado, LinhaConfirmadaPorOutroAnexoApareceNaProximaConsulta) {
    TConexao con;
    Conectar(con);
    EXPECT_EQ(Numero(con, "SELECT COUNT(*) AS N FROM FILIAIS"), 6);
    {
        TFbSessao outro = TFbSessao::Anexar(*caminho, "SYSDBA");
        outro.Executar(QStringLiteral("INSERT INTO FILIAIS (CODEMPRESA, NOMEEMPRESA, FILIALATIVA) VALUES ('07', 'NOVA', 'S')"));
        outro.Fechar();
    }
    // The shared transaction must see a row committed by another attachment after it began, or the
    // count would stay 6.
    EXPECT_EQ(Numero(con, "SELECT COUNT(*) AS N FROM FILIAIS"), 7);
    // The database is shared by the tests of this suite: leave it as it was.
    TFbSessao outro = TFbSessao::Anexar(*caminho, "SYSDBA");
    outro.Executar(QStringLiteral("DELETE FROM FILIAIS WHERE CODEMPRESA = '07'"));
    outro.Fechar();
}

TEST_F(Embarcado, ParametrosDentroDeTextosEComentarios) {
    TConexao con;
    Conectar(con);
    TQuery q(con.getBancoDados(), con.getTransaction());
    // A name after a colon inside a single-quoted text, a double-quoted text, a block comment or a
    // line comment is not a parameter. Only :C is one.
    q.SQLAdd("SELECT ':X' AS A, \"a:Y\" AS B, /* :Z */ NOMEEMPRESA -- :W");
    q.SQLAdd("FROM FILIAIS WHERE CODEMPRESA = :C");
    // Setting any of the four names fails, because they are not parameters of the statement.
    for (const char* nome : {"X", "Y", "Z", "W"}) EXPECT_THROW(q.ParamAsString(nome, "01"), TErroBanco) << nome;
    q.ParamAsString("c", "03");
    q.Open();
    EXPECT_EQ(q.FieldAsString("A"), ":X");
    EXPECT_EQ(q.FieldAsString("B"), "a:Y");  // dialect 1: double quotes hold a string
    EXPECT_EQ(q.FieldAsString("NOMEEMPRESA"), "FILIAL SHOPPING IGUATEMI");
}

TEST_F(Embarcado, NomeDeParametroDesconhecidoDaErroClaro) {
    TConexao con;
    Conectar(con);
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd("SELECT 1 AS N FROM RDB$DATABASE WHERE 1 = :UM");
    try {
        q.ParamAsDate("PDATA1", QDate(2024, 1, 1));
        FAIL() << "no error";
    } catch (const TErroBanco& e) {
        // The error names the unknown parameter, so a wrong name in a report's SQL can be found
        // from the message.
        EXPECT_NE(std::string(e.what()).find("PDATA1"), std::string::npos) << e.what();
    }
    // A statement without any text has no parameters either.
    TQuery vazia(con.getBancoDados(), con.getTransaction());
    EXPECT_THROW(vazia.ParamAsDate("PDATA1", QDate(2024, 1, 1)), TErroBanco);
}

TEST_F(Embarcado, SemLinhaOsCamposSaoNulosEUmCampoInexistenteDaErro) {
    TConexao con;
    Conectar(con);
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd("SELECT NOMEEMPRESA, FILIALATIVA FROM FILIAIS WHERE CODEMPRESA = :C");
    q.ParamAsString("C", "99");
    q.Open();
    EXPECT_TRUE(q.Eof());
    // With no current row, every field reads as null and as an empty text. A name that is not
    // among the columns still fails.
    EXPECT_EQ(q.FieldAsString("NOMEEMPRESA"), "");
    EXPECT_TRUE(q.FieldIsNull("NOMEEMPRESA"));
    EXPECT_THROW(q.FieldAsString("NAOEXISTE"), TErroBanco);
    // A branch with a null FILIALATIVA.
    q.ParamAsString("C", "05");
    q.Open();
    EXPECT_TRUE(q.FieldIsNull("FILIALATIVA"));
    EXPECT_EQ(q.FieldAsString("FILIALATIVA"), "");
    // A null reads as 0.0 even from a text column.
    EXPECT_EQ(q.FieldAsFloat("FILIALATIVA"), 0.0);
}

TEST_F(Embarcado, ErroDeInstrucaoTrazOTextoDoFirebird) {
    TConexao con;
    Conectar(con);
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd("SELECT NADA FROM TABELA_QUE_NAO_EXISTE");
    try {
        q.Open();
        FAIL() << "no error";
    } catch (const TErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("TABELA_QUE_NAO_EXISTE"), std::string::npos) << e.what();
        // A statement error does not count as a lost connection. The query stays closed and the
        // connection stays usable.
        EXPECT_FALSE(ErroConexaoPerdida(e));
    }
    EXPECT_FALSE(q.Active());
    EXPECT_TRUE(con.conectado());
}

TEST_F(Embarcado, ProtocoloDesconhecidoMantemONomeAnterior) {
    TConexao con;
    Conectar(con);
    // "R" with protocol "5" is not a known protocol, so the previous database name is kept and the
    // reconnection below reaches the same file.
    con.setConfiguracao("R", "5", "servidor", "/outro.fdb", "SYSDBA", "masterkey");
    EXPECT_EQ(con.NomeBanco(), *caminho);
    EXPECT_TRUE(con.conectarBanco());
    EXPECT_EQ(Numero(con, "SELECT COUNT(*) AS N FROM FILIAIS"), 6);
}

TEST_F(Embarcado, DataDialeto1ComparaPeloDia) {
    TConexao con;
    Conectar(con);
    TQuery q(con.getBancoDados(), con.getTransaction());
    // Both ends of BETWEEN are the same day, and the test expects the orders of that whole day to
    // be counted, with 2024-03-15 as the earliest.
    q.SQLAdd("SELECT COUNT(*) AS N, MIN(DATAPEDIDO) AS PRIMEIRO FROM PEDIDOC WHERE DATAPEDIDO BETWEEN :D1 AND :D2");
    q.ParamAsDate("D1", bancoteste::Hoje());
    q.ParamAsDate("D2", bancoteste::Hoje());
    q.Open();
    EXPECT_GT(q.FieldAsInteger("N"), 0);  // the last day is included
    EXPECT_EQ(q.FieldAsString("PRIMEIRO"), "2024-03-15");
}

// --- every column kind, by name in any letter case ---------------------------

class Tipos : public ::testing::Test {
protected:
    // The dialect-3 database of CriarTipos, with row 1 holding values and row 2 holding nulls,
    // shared by this suite and only read.
    static void SetUpTestSuite() { caminho = new QString(bancoteste::CriarTipos("db-tipos")); }
    static void TearDownTestSuite() { delete caminho; }
    static QString* caminho;
};
QString* Tipos::caminho = nullptr;

TEST_F(Tipos, CadaTipoDeColunaComoNumeroETexto) {
    TConexao con;
    // The embedded engine accepts the empty password here.
    con.setConfiguracao("L", "", "", *caminho, "SYSDBA", "");
    ASSERT_TRUE(con.conectarBanco());
    EXPECT_EQ(con.getBancoDados()->SQLDialect(), 3);
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd("SELECT * FROM TIPOS ORDER BY ID");
    q.Open();

    struct Caso {
        const char* coluna;
        double real;
        qint64 inteiro;
        const char* texto;
    };
    // FieldAsInteger rounds half away from zero: 1234.567 gives 1235, -98765432109.87 gives
    // -98765432110, 2.5 gives 3 and 0.25 gives 0. FieldAsString keeps a NUMERIC's scale digits as
    // stored, e.g. "-12.3".
    const Caso casos[] = {
        {"pequeno", -12, -12, "-12"},
        {"Inteiro", 123456, 123456, "123456"},
        {"GRANDE", 9000000000123.0, 9000000000123LL, "9000000000123"},
        {"n41", -12.3, -12, "-12.3"},
        {"N93", 1234.567, 1235, "1234.567"},
        {"n152", -98765432109.87, -98765432110LL, "-98765432109.87"},
        {"Duplo", 2.5, 3, "2.5"},  // rounded half away from zero
        {"real_", 0.25, 0, "0.25"},
    };
    for (const auto& c : casos) {
        EXPECT_NEAR(q.FieldAsFloat(c.coluna), c.real, 1e-6) << c.coluna;
        EXPECT_EQ(q.FieldAsInteger(c.coluna), c.inteiro) << c.coluna;
        EXPECT_EQ(q.FieldAsString(c.coluna), c.texto) << c.coluna;
        EXPECT_FALSE(q.FieldIsNull(c.coluna)) << c.coluna;
    }
    EXPECT_EQ(q.FieldAsString("fixo"), "AB");  // CHAR without its padding
    EXPECT_EQ(q.FieldAsString("VARIAVEL"), "texto livre");
    // A DATE reads as yyyy-MM-dd and a TIMESTAMP as yyyy-MM-dd hh:mm:ss. A date is not a number,
    // so FieldAsFloat on it fails.
    EXPECT_EQ(q.FieldAsString("dia"), "2024-03-15");
    EXPECT_EQ(q.FieldAsString("Momento"), "2024-03-15 10:30:00");
    EXPECT_THROW(q.FieldAsFloat("DIA"), TErroBanco);

    q.Next();
    ASSERT_FALSE(q.Eof());
    // Every kind of column on the null row gives 0, 0.0 and an empty text. The next Next passes
    // the last row and sets Eof.
    for (const char* c : {"PEQUENO", "INTEIRO", "GRANDE", "N41", "N93", "N152", "DUPLO", "REAL_", "FIXO", "VARIAVEL", "DIA", "MOMENTO"}) {
        EXPECT_TRUE(q.FieldIsNull(c)) << c;
        EXPECT_EQ(q.FieldAsFloat(c), 0.0) << c;
        EXPECT_EQ(q.FieldAsInteger(c), 0) << c;
        EXPECT_EQ(q.FieldAsString(c), "") << c;
    }
    q.Next();
    EXPECT_TRUE(q.Eof());
}

TEST_F(Tipos, DataComoParametroDeDateEDeTimestamp) {
    TConexao con;
    con.setConfiguracao("L", "", "", *caminho, "SYSDBA", "");
    ASSERT_TRUE(con.conectarBanco());
    TQuery q(con.getBancoDados(), con.getTransaction());
    // :D is bound both to a DATE and to a TIMESTAMP. As a timestamp it stands for midnight of the
    // 15th, so 10:30 lies between :D and :AMANHA. FIXO is CHAR(10) and still equals 'AB'.
    q.SQLAdd("SELECT COUNT(*) AS N FROM TIPOS WHERE DIA = :D AND MOMENTO > :D AND MOMENTO < :AMANHA AND FIXO = :F");
    q.ParamAsDate("D", QDate(2024, 3, 15));
    q.ParamAsDate("AMANHA", QDate(2024, 3, 16));
    q.ParamAsString("F", "AB");
    q.Open();
    EXPECT_EQ(q.FieldAsInteger("N"), 1);
}

// --- failures ------------------------------------------------------------------

TEST(ConexaoFalha, ArquivoInexistenteDaOErroDoCliente) {
    TConexao con;
    con.setConfiguracao("L", "", "", bancoteste::PastaNova("db-falta") + "/nao-existe.fdb", "SYSDBA", "x");
    try {
        con.conectarBanco();
        FAIL() << "attached";
    } catch (const TErroBanco& e) {
        // The client's error names the missing file, and the object stays unconnected.
        EXPECT_NE(std::string(e.what()).find("nao-existe.fdb"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(con.conectado());
}

TEST(ConexaoFalha, ProtocoloDesconhecidoNumObjetoNovoNaoConecta) {
    TConexao con;
    con.setConfiguracao("R", "5", "127.0.0.1", "/tmp/x.fdb", "SYSDBA", "x");
    // On a new object an unknown protocol leaves the name empty, so connecting fails instead of
    // opening anything.
    EXPECT_EQ(con.NomeBanco(), "");
    EXPECT_THROW(con.conectarBanco(), TErroBanco);
    EXPECT_FALSE(con.conectado());
}

TEST(ConexaoFalha, ConsultaSemConexaoDaErro) {
    TConexao con;
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd("SELECT 1 AS N FROM RDB$DATABASE");
    // A query on a connection that never connected fails on Open and stays closed.
    EXPECT_THROW(q.Open(), TErroBanco);
    EXPECT_FALSE(q.Active());
}

TEST(ConexaoFalha, ConsultaSobreviveAConexao) {
    auto con = std::make_unique<TConexao>();
    TQuery q(con->getBancoDados(), con->getTransaction());
    // Destroying the connection first leaves the query with only its own state, and Open must then
    // report an error.
    con.reset();  // the query must not touch the released objects
    q.SQLAdd("SELECT 1 AS N FROM RDB$DATABASE");
    EXPECT_THROW(q.Open(), TErroBanco);
}

// --- the branch-name lookup with its own connection --------------------------

TEST_F(Embarcado, NomeFilialComConexaoPropria) {
    const TParametrosConexao banco{"L", "", "", *caminho, "SYSDBA", "masterkey"};
    // NomeFilial opens its own connection from the six values. An unknown or empty branch code
    // gives an empty name.
    EXPECT_EQ(NomeFilial(banco, "02"), QString::fromUtf8("FILIAL SÃO JOSÉ"));
    EXPECT_EQ(NomeFilial(banco, "99"), "");
    EXPECT_EQ(NomeFilial(banco, ""), "");
}

// As the ranking gadget calls it: with the database settings of the INI file.
TEST_F(Embarcado, NomeFilialComOsParametrosDoArquivo) {
    const QString ini = bancoteste::PastaNova("db-nomefilial") + "/ConfigGadGet.Ini";
    retail::EscreverIni(ini, *caminho);
    // DefinirCaminhoArqIni sets which INI file CarregarConfigBanco reads. It is reset at the end
    // so that later tests do not pick up this temporary file.
    DefinirCaminhoArqIni(ini);
    const TConfig cfg = CarregarConfigBanco();
    const TParametrosConexao banco{cfg.LocRem(), cfg.Protocolo(), cfg.Servidor(), cfg.CaminhoBanco(), cfg.Usuario(),
                                   cfg.Senha()};
    EXPECT_EQ(NomeFilial(banco, "02"), QString::fromUtf8("FILIAL SÃO JOSÉ"));
    DefinirCaminhoArqIni(QString());
}

}  // namespace
