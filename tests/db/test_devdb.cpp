// The development database generator: the data it promises and the INI file.
#include "BancoTeste.h"

#include "db/TConexao.h"
#include "db/TQuery.h"
#include "support/TestPaths.h"
#include "tools/RetailGerador.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The suite generates one retail database of 400 orders in SetUpTestSuite and shares its path
// through this static pointer; each test then opens its own local attachment as SYSDBA with an
// empty password, and the tests here only run SELECTs on the shared file.
class Gerador : public ::testing::Test {
protected:
    static void SetUpTestSuite() { caminho = new QString(bancoteste::CriarRetail("devdb", 400)); }
    static void TearDownTestSuite() { delete caminho; }
    void SetUp() override {
        con.setConfiguracao("L", "", "", *caminho, "SYSDBA", "");
        // ASSERT inside SetUp stops the test before any query runs when the local attachment
        // fails.
        ASSERT_TRUE(con.conectarBanco());
    }
    // Runs the statement on the connection's own transaction and returns the integer column named
    // N of the first row, so every counting query must alias its result AS N.
    qint64 Numero(const QString& sql) {
        TQuery q(con.getBancoDados(), con.getTransaction());
        q.SQLAdd(sql);
        q.Open();
        return q.FieldAsInteger("N");
    }
    static QString* caminho;
    TConexao con;
};
QString* Gerador::caminho = nullptr;

TEST_F(Gerador, TemOsCasosQueAsConsultasDistinguem) {
    struct Caso {
        const char* oque;
        const char* sql;
    };
    // Each case names a shape of data the generator must produce at least once; the description is
    // printed when a count comes back zero, for example if no order has FATURADO 'X'.
    const Caso casos[] = {
        {"inactive branch", "SELECT COUNT(*) AS N FROM FILIAIS WHERE FILIALATIVA = 'N'"},
        {"branch with null FILIALATIVA", "SELECT COUNT(*) AS N FROM FILIAIS WHERE FILIALATIVA IS NULL"},
        {"second seller", "SELECT COUNT(*) AS N FROM PEDIDOC WHERE CODVENDEDOR2 IS NOT NULL AND CODVENDEDOR2 <> CODVENDEDOR"},
        {"FATURADO S", "SELECT COUNT(*) AS N FROM PEDIDOC WHERE FATURADO = 'S'"},
        {"FATURADO N", "SELECT COUNT(*) AS N FROM PEDIDOC WHERE FATURADO = 'N'"},
        {"FATURADO X", "SELECT COUNT(*) AS N FROM PEDIDOC WHERE FATURADO = 'X'"},
        {"FATURADO null", "SELECT COUNT(*) AS N FROM PEDIDOC WHERE FATURADO IS NULL"},
        {"MAPAVENDA N", "SELECT COUNT(*) AS N FROM PEDIDOC P JOIN CDOPERC O ON O.CODOPER = P.CODOPER WHERE O.MAPAVENDA = 'N'"},
        {"MAPAVENDA null", "SELECT COUNT(*) AS N FROM PEDIDOC P JOIN CDOPERC O ON O.CODOPER = P.CODOPER WHERE O.MAPAVENDA IS NULL"},
        {"grade 2 products sold", "SELECT COUNT(*) AS N FROM PEDIDOI I JOIN PRODUTO P ON P.CODPROD = I.CODPROD WHERE P.GRADE = 2 AND I.CODGRADE <> '0000'"},
        {"products without grade", "SELECT COUNT(*) AS N FROM PRODUTO WHERE GRADE = 0"},
        {"P items priced in PRDNCAD", "SELECT COUNT(*) AS N FROM PEDIDOI I JOIN PRDNCAD N ON N.CODEMPRESA = I.CODEMPRESA AND N.TIPOPEDIDO = I.TIPOPEDIDO AND N.CODPEDIDO = I.CODPEDIDO AND N.CODPROD = I.CODPROD WHERE SUBSTR(I.CODPROD, 1, 1) = 'P'"},
        {"sales with a movement", "SELECT COUNT(*) AS N FROM PEDIDOI I JOIN PEDIDOC C ON C.CODEMPRESA = I.CODEMPRESA AND C.TIPOPEDIDO = I.TIPOPEDIDO AND C.CODPEDIDO = I.CODPEDIDO WHERE EXISTS (SELECT 1 FROM MVGERAL M WHERE M.CODEMPRESA = I.CODEMPRESA AND M.CODPROD = I.CODPROD AND M.DOCUMENTO = C.CODPEDIDO AND M.CODGRADE = I.CODGRADE AND M.TIPOAGENTE = 'C' AND M.DT_MOVIMENTO = C.DATAPEDIDO AND M.TIPOMOV = C.TIPOPEDIDO)"},
        {"sales without a movement", "SELECT COUNT(*) AS N FROM PEDIDOI I WHERE I.CODPROD NOT STARTING 'P' AND NOT EXISTS (SELECT 1 FROM MVGERAL M WHERE M.CODEMPRESA = I.CODEMPRESA AND M.CODPROD = I.CODPROD AND M.DOCUMENTO = I.CODPEDIDO AND M.CODGRADE = I.CODGRADE)"},
        {"sales with a managerial cost", "SELECT COUNT(*) AS N FROM PEDIDOI I JOIN PEDIDOC C ON C.CODEMPRESA = I.CODEMPRESA AND C.TIPOPEDIDO = I.TIPOPEDIDO AND C.CODPEDIDO = I.CODPEDIDO JOIN CUSTOGERENCIAL G ON G.CODEMPRESA = C.CODEMPRESA AND G.CODPROD = I.CODPROD AND G.CODGRADE = I.CODGRADE AND G.DATA = C.DATAPEDIDO"},
        {"sales without a managerial cost", "SELECT COUNT(*) AS N FROM PEDIDOI I JOIN PEDIDOC C ON C.CODEMPRESA = I.CODEMPRESA AND C.TIPOPEDIDO = I.TIPOPEDIDO AND C.CODPEDIDO = I.CODPEDIDO WHERE I.CODPROD NOT STARTING 'P' AND NOT EXISTS (SELECT 1 FROM CUSTOGERENCIAL G WHERE G.CODEMPRESA = C.CODEMPRESA AND G.CODPROD = I.CODPROD AND G.CODGRADE = I.CODGRADE AND G.DATA = C.DATAPEDIDO)"},
        {"average price 0", "SELECT COUNT(*) AS N FROM COMPPROD WHERE PRECOMEDIO = 0"},
        {"average price null", "SELECT COUNT(*) AS N FROM COMPPROD WHERE PRECOMEDIO IS NULL"},
        {"orders today", "SELECT COUNT(*) AS N FROM PEDIDOC WHERE DATAPEDIDO = '2024-03-15'"},
    };
    for (const auto& c : casos) EXPECT_GT(Numero(c.sql), 0) << c.oque;
    // 400 matches the order count given to CriarRetail in SetUpTestSuite.
    EXPECT_EQ(Numero("SELECT COUNT(*) AS N FROM PEDIDOC"), 400);
    // Every order date lies between 2023-11-17 and 2024-03-15 inclusive; the upper end is the same
    // date the "orders today" case counts.
    EXPECT_EQ(Numero("SELECT COUNT(*) AS N FROM PEDIDOC WHERE DATAPEDIDO > '2024-03-15' OR DATAPEDIDO < '2023-11-17'"), 0);
    // Seconds since a midnight date, modulo 86400, are zero only for dates without a time of day;
    // an order at 12:00 would leave 43200.
    EXPECT_EQ(Numero("SELECT COUNT(*) AS N FROM PEDIDOC WHERE MOD(DATEDIFF(SECOND FROM CAST('2024-01-01' AS DATE) TO DATAPEDIDO), 86400) <> 0"), 0);
}

// Pins SUBSTR(s, m, n) as characters m through n, not n characters from m: 'ABCDEF' 2..4 gives
// BCD, an end past the string stops at its end, an end before the start gives an empty string, and
// NULL stays NULL.
TEST_F(Gerador, SubstrDevolveOsCaracteresDeMAteN) {
    TQuery q(con.getBancoDados(), con.getTransaction());
    // The two SQLAdd calls build one statement, which is why the first piece ends with a comma.
    q.SQLAdd("SELECT SUBSTR('P12345', 1, 1) AS A, SUBSTR('ABCDEF', 2, 4) AS B, SUBSTR('ABC', 3, 9) AS C,");
    q.SQLAdd("SUBSTR('ABC', 3, 2) AS D, SUBSTR(NULL, 1, 1) AS E FROM RDB$DATABASE");
    q.Open();
    EXPECT_EQ(q.FieldAsString("A"), "P");
    EXPECT_EQ(q.FieldAsString("B"), "BCD");
    EXPECT_EQ(q.FieldAsString("C"), "C");
    EXPECT_EQ(q.FieldAsString("D"), "");
    EXPECT_TRUE(q.FieldIsNull("E"));
}

TEST_F(Gerador, TemChavesEIndices) {
    // Each named primary key or index must exist exactly once in the catalogue.
    for (const char* indice : {"PK_PEDIDOC", "PK_PEDIDOI", "PK_COMPPROD", "PK_CUSTOGERENCIAL", "PK_PRDNCAD",
                               "IX_PEDIDOC_DATAPEDIDO", "IX_MVGERAL_DOCUMENTO"})
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'").arg(indice)), 1) << indice;
    // Foreign keys give indexes on both seller columns and on the item's header key.
    for (const char* tabelaCampo : {"PEDIDOC.CODVENDEDOR", "PEDIDOC.CODVENDEDOR2", "PEDIDOI.CODPEDIDO"}) {
        // Splits "PEDIDOC.CODVENDEDOR" into tc[0] = "PEDIDOC" and tc[1] = "CODVENDEDOR".
        const QStringList tc = QString(tabelaCampo).split('.');
        // Counts indexes backing a FOREIGN KEY constraint on that table with that column as a
        // segment; at least one must exist.
        EXPECT_GE(Numero(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME"
                                        " JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME AND C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"
                                        " WHERE I.RDB$RELATION_NAME = '%1' AND S.RDB$FIELD_NAME = '%2'").arg(tc[0], tc[1])), 1) << tabelaCampo;
    }
}

// Generation depends only on the options: the same seed gives the same counts, another seed gives
// other data, and writing over an existing file replaces it.
TEST(GeradorArquivos, MesmaSementeMesmosDadosEIniCompleto) {
    const QString dir = bancoteste::PastaNova("devdb-semente");
    retail::TOpcoes op;
    op.pedidos = 120;
    op.semente = 42;
    op.hoje = QDate(2024, 1, 31);
    const auto a = retail::GerarBanco(dir + "/a.fdb", op);
    const auto b = retail::GerarBanco(dir + "/b.fdb", op);
    EXPECT_EQ(a.itens, b.itens);
    EXPECT_EQ(a.movimentos, b.movimentos);
    EXPECT_EQ(a.custosGerenciais, b.custosGerenciais);
    op.semente = 43;
    const auto c = retail::GerarBanco(dir + "/a.fdb", op);  // replaces the file
    // Folds items and movements into one number, e.g. 350 items and 900 movements give 350000900,
    // so the check fails only when both counts repeat while movements stay under a million.
    EXPECT_NE(c.itens * 1000000 + c.movimentos, a.itens * 1000000 + a.movimentos);
    // The temporary file, named after the target with this process id, must be gone once the
    // replacement is done.
    EXPECT_FALSE(QFile::exists(dir + "/a.fdb.tmp-" + QString::number(QCoreApplication::applicationPid())));

    // Opens its own local attachment per call and returns the sum as text, so the comparisons
    // below are exact rather than floating-point.
    auto soma = [](const QString& f) {
        TConexao con;
        con.setConfiguracao("L", "", "", f, "SYSDBA", "");
        con.conectarBanco();
        TQuery q(con.getBancoDados(), con.getTransaction());
        q.SQLAdd("SELECT SUM(TOTALRATEADO) AS T FROM PEDIDOI");
        q.Open();
        return q.FieldAsString("T");
    };
    // Two reads of the same file must agree; then seed 43 in a.fdb must differ from seed 42 in
    // b.fdb.
    EXPECT_EQ(soma(dir + "/b.fdb"), soma(dir + "/b.fdb"));
    EXPECT_NE(soma(dir + "/a.fdb"), soma(dir + "/b.fdb"));

    retail::EscreverIni(dir + "/c.ini", dir + "/b.fdb");
    QFile f(dir + "/c.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file is compared, including the trailing newline: local access, empty server and
    // protocol, SYSDBA with masterkey and branch 01.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "[Configuracoes]\nLocRem=L\nServidor=\nProtocolo=\nCaminhoBanco=" + dir +
                  "/b.fdb\nUsuario=SYSDBA\nSenha=masterkey\nFilial=01\n");
}

}  // namespace
