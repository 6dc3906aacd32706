// Pure text rules of the database layer: the database name, the named
// parameters and the decoding of 8-bit text.
#include "db/ErroBanco.h"
#include "db/ParametrosSql.h"
#include "db/TConexao.h"
#include "db/TextoBanco.h"

#include <firebird/Interface.h>
#include <gtest/gtest.h>

namespace {

struct CasoNome {
    const char *locRem, *protocolo, *servidor, *caminho, *esperado;
};

class NomeBanco : public ::testing::TestWithParam<CasoNome> {};

TEST_P(NomeBanco, SegueATabelaDeFormas) {
    const CasoNome& c = GetParam();
    TConexao con;
    con.setConfiguracao(c.locRem, c.protocolo, c.servidor, c.caminho, "SYSDBA", "x");
    EXPECT_EQ(con.NomeBanco(), QString::fromUtf8(c.esperado));
    // The same settings as one struct, in the same order.
    TConexao porStruct;
    porStruct.setConfiguracao(TParametrosConexao{c.locRem, c.protocolo, c.servidor, c.caminho, "SYSDBA", "x"});
    EXPECT_EQ(porStruct.NomeBanco(), QString::fromUtf8(c.esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Formas, NomeBanco,
    ::testing::Values(CasoNome{"L", "0", "srv", "/dados/retail.fdb", "/dados/retail.fdb"},
                      CasoNome{"", "1", "srv", "C:\\dados\\r.fdb", "C:\\dados\\r.fdb"},
                      CasoNome{"r", "0", "srv", "/a.fdb", "/a.fdb"},  // only upper-case "R" is remote
                      CasoNome{"R", "0", "srv", "/a.fdb", "srv:/a.fdb"},
                      CasoNome{"R", "0", "10.0.0.5/3051", "/a.fdb", "10.0.0.5/3051:/a.fdb"},
                      CasoNome{"R", "1", "srv", "C:\\dados\\r.fdb", "\\\\srv\\C:\\dados\\r.fdb"},
                      CasoNome{"R", "2", "srv", "vol:r.fdb", "srv@vol:r.fdb"},
                      CasoNome{"R", "5", "srv", "/a.fdb", ""},  // unknown protocol, new object: empty
                      CasoNome{"R", "", "srv", "/a.fdb", ""}));

TEST(ParametrosSql, TraduzCadaOcorrenciaEmOrdem) {
    const auto r = TraduzirParametros("SELECT * FROM T WHERE D BETWEEN :PDATA1 AND :pdata2\nAND E = :CodEmpresa OR F = :PData1");
    EXPECT_EQ(r.Texto, "SELECT * FROM T WHERE D BETWEEN ? AND ?\nAND E = ? OR F = ?");
    EXPECT_EQ(r.Nomes, (QStringList{"PDATA1", "PDATA2", "CODEMPRESA", "PDATA1"}));
    EXPECT_TRUE(r.Tem("codempresa"));
    EXPECT_FALSE(r.Tem("CODEMP"));
}

TEST(ParametrosSql, DoisPontosEmTextosEComentariosNaoSaoParametros) {
    struct Caso {
        const char *sql, *texto;
        QStringList nomes;
    };
    const Caso casos[] = {
        {"SELECT ':A' FROM T WHERE X = :B", "SELECT ':A' FROM T WHERE X = ?", {"B"}},
        {"SELECT \":A\" FROM T WHERE X = :B", "SELECT \":A\" FROM T WHERE X = ?", {"B"}},
        {"SELECT 'it''s :A' FROM T WHERE X = :B", "SELECT 'it''s :A' FROM T WHERE X = ?", {"B"}},
        {"SELECT 1 -- :A comentário\nFROM T WHERE X = :B", "SELECT 1 -- :A comentário\nFROM T WHERE X = ?", {"B"}},
        {"SELECT /* :A\n :C */ 1 FROM T WHERE X = :B", "SELECT /* :A\n :C */ 1 FROM T WHERE X = ?", {"B"}},
        {"SELECT '12:30' FROM T", "SELECT '12:30' FROM T", {}},
        {"SELECT 1 FROM T WHERE X = ':B", "SELECT 1 FROM T WHERE X = ':B", {}},  // unterminated string
        {"SELECT a : b FROM T", "SELECT a : b FROM T", {}},                      // lone colon
        {"SELECT 1 FROM T WHERE X=:P_1$ AND Y=:P2", "SELECT 1 FROM T WHERE X=? AND Y=?", {"P_1$", "P2"}},
    };
    for (const auto& c : casos) {
        const auto r = TraduzirParametros(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.Texto, QString::fromUtf8(c.texto)) << c.sql;
        EXPECT_EQ(r.Nomes, c.nomes) << c.sql;
    }
}

TEST(TextoBanco, Utf8ValidoOuWindows1252) {
    struct Caso {
        QByteArray bytes;
        const char* esperado;
    };
    const Caso casos[] = {
        {"JOSE", "JOSE"},
        {"JOS\xC9", "JOSÉ"},                                // Windows-1252
        {"CONCEI\xC7\xC3O", "CONCEIÇÃO"},                   // Windows-1252
        {"CONCEI\xC3\x87\xC3\x83O", "CONCEIÇÃO"},           // valid UTF-8
        {"\x80 \x93x\x94 \x81", "€ “x” \xC2\x81"},          // 0x80-0x9F, and an undefined byte kept
        {"S\xC3O JOS\xC9", "SÃO JOSÉ"},                     // looks like a UTF-8 lead byte, is not
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(DecodificarTextoBanco(c.bytes), QString::fromUtf8(c.esperado)) << c.esperado;
}

TEST(TextoBanco, CodificaEmWindows1252QuandoCabe) {
    EXPECT_EQ(CodificarTextoBanco(QString::fromUtf8("SÃO JOSÉ €")), QByteArray("S\xC3O JOS\xC9 \x80"));
    EXPECT_EQ(CodificarTextoBanco(QString::fromUtf8("ŁÓDŹ")), QString::fromUtf8("ŁÓDŹ").toUtf8());
    EXPECT_EQ(CodificarTextoBanco(QString::fromUtf8("a😀")), QString::fromUtf8("a😀").toUtf8());
}

// A value read from a Windows-1252 column goes back as the same bytes when it
// is bound as a parameter, so "WHERE X = :valor" finds the row it came from -
// also with the five bytes Windows-1252 leaves undefined.
TEST(TextoBanco, ValorLidoVoltaComOsMesmosBytes) {
    for (int b = 0x80; b < 0x100; ++b) {
        const QByteArray bytes = QByteArray("X") + char(b);  // never valid UTF-8
        EXPECT_EQ(CodificarTextoBanco(DecodificarTextoBanco(bytes)), bytes) << b;
    }
    const QByteArray utf8("CONCEI\xC3\x87\xC3\x83O");
    EXPECT_EQ(DecodificarTextoBanco(utf8), QString::fromUtf8("CONCEIÇÃO"));
}

TEST(ErroBanco, ReconheceConexaoPerdida) {
    EXPECT_TRUE(ErroConexaoPerdida(TConexaoPerdida("x")));
    EXPECT_TRUE(ErroConexaoPerdida(TErroBanco("x", {isc_network_error})));
    EXPECT_TRUE(ErroConexaoPerdida(TErroBanco("x", {isc_att_shutdown})));
    EXPECT_FALSE(ErroConexaoPerdida(TErroBanco("x", {isc_dsql_error, isc_dsql_relation_err})));
    EXPECT_FALSE(ErroConexaoPerdida(std::runtime_error("x")));
}

}  // namespace
