/*
 * Builds the databases the db/ tests run against, each in a fresh folder under a path chosen by
 * the test's tag. CriarRetail fills a generated retail database. CriarTipos makes a small
 * dialect-3 database by hand with one row of values and one row of nulls.
 */
#include "BancoTeste.h"
#include "support/TestPaths.h"

#include "tools/FbSessao.h"
#include "tools/RetailGerador.h"

namespace bancoteste {

QString PastaNova(const QString& tag) { return testpaths::freshDir(tag); }

QString CriarRetail(const QString& tag, int pedidos) {
    const QString caminho = PastaNova(tag) + QStringLiteral("/retail.fdb");
    retail::TOpcoes op;
    op.pedidos = pedidos;
    // The fixed semente and hoje keep the generated data the same on every run, which the tests'
    // exact figures rely on, such as the last order falling on Hoje().
    op.semente = 7;
    op.hoje = Hoje();
    retail::GerarBanco(caminho, op);
    return caminho;
}

QString CriarTipos(const QString& tag) {
    const QString caminho = PastaNova(tag) + QStringLiteral("/tipos.fdb");
    TFbSessao s = TFbSessao::Criar(caminho, 3);
    s.Executar(QStringLiteral(
        "CREATE TABLE TIPOS (ID INTEGER NOT NULL PRIMARY KEY, PEQUENO SMALLINT, INTEIRO INTEGER, GRANDE BIGINT,"
        " N41 NUMERIC(4,1), N93 NUMERIC(9,3), N152 NUMERIC(15,2), DUPLO DOUBLE PRECISION, REAL_ FLOAT,"
        " FIXO CHAR(10), VARIAVEL VARCHAR(20), DIA DATE, MOMENTO TIMESTAMP)"));
    // In Firebird a table can only take rows once its CREATE TABLE is committed.
    s.Commit();
    s.Executar(QStringLiteral(
        "INSERT INTO TIPOS VALUES (1, -12, 123456, 9000000000123, -12.3, 1234.567, -98765432109.87, 2.5, 0.25,"
        " 'AB', 'texto livre', DATE '2024-03-15', TIMESTAMP '2024-03-15 10:30:00')"));
    // Row 2 sets only the key, so every other column is null; the Tipos tests read it as the
    // all-null row.
    s.Executar(QStringLiteral("INSERT INTO TIPOS (ID) VALUES (2)"));
    s.Fechar();
    return caminho;
}

}  // namespace bancoteste
