#include "ranking/MaisVendidos.h"

#include "config/TConfig.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "ranking/Conversoes.h"

// The statements are written in SQL dialect 1: double quotes delimit string
// constants. Each constant below is one line of a statement; blanks inside
// them are insignificant but every other character is what the shop's other
// reports compute, odd spacing and case included.

namespace {

// ---- Filters shared by every statement -------------------------------------

// MostraPedidos "0": invoiced orders only; "1": recorded, not invoiced.
constexpr const char* FILTRO_FATURADOS =
    R"SQL(AND PEDIDOC.FATURADO = "S")SQL";
constexpr const char* FILTRO_GRAVADOS =
    R"SQL(AND PEDIDOC.FATURADO <> "S")SQL";
// One branch (Empresa not empty).
constexpr const char* FILTRO_EMPRESA =
    R"SQL(AND PEDIDOC.CODEMPRESA = :CodEmpresa)SQL";

// Listar 0, 1, 2: by profit, by quantity, by sale value.
constexpr const char* ORDEM_LUCRO =
    R"SQL(Order By TOTLUCRO Desc)SQL";
constexpr const char* ORDEM_QUANTIDADE =
    R"SQL(Order By QUANTIDADE Desc)SQL";
constexpr const char* ORDEM_VENDA =
    R"SQL(Order By TOTVENDA Desc)SQL";

// ---- CustoAtual: cost from the products' current data (types 0, 1, 4) -----
// Both statements are a union of the items of registered products, priced from
// COMPPROD or PRODUTO, and the items whose product code begins with "P",
// priced from PRDNCAD.

// Ranked statement. Each branch of the union yields a row per seller; the
// outer select adds a seller's two rows together, so every seller takes one
// place with all their sales, and the order and the first seven come from
// those sums.
constexpr const char* ATUAL_MVD_INICIO =
    R"SQL(SELECT FIRST 7 CODVENDEDOR, NOME, SUM(QUANTIDADE) AS QUANTIDADE, SUM(TOTLUCRO) AS TOTLUCRO, SUM(TOTCUSTO) AS TOTCUSTO, SUM(TOTVENDA) AS TOTVENDA From ( SELECT VENDEND.CODVENDEDOR, VENDEND.NOME, SUM(PEDIDOI.QUANTIDADE) AS QUANTIDADE,)SQL";
// Cost column, by price type 0 (average, else cost price), 1 (cost price),
// 4 (last entry price).
constexpr const char* ATUAL_CUSTO_0 =
    R"SQL(SUM(PEDIDOI.QUANTIDADE* IIF(COMPPROD.PRECOMEDIO = 0 OR COMPPROD.PRECOMEDIO IS NULL, COMPPROD.PRECOCUSTO, COMPPROD.PRECOMEDIO)) as TOTCUSTO,)SQL";
constexpr const char* ATUAL_CUSTO_1 =
    R"SQL(SUM(PEDIDOI.QUANTIDADE* COMPPROD.PRECOCUSTO) as TOTCUSTO,)SQL";
constexpr const char* ATUAL_CUSTO_4 =
    R"SQL(SUM(PEDIDOI.QUANTIDADE* PRODUTO.PR_ULT_ENT1) as TOTCUSTO,)SQL";
constexpr const char* ATUAL_TOTVENDA =
    R"SQL(SUM(PEDIDOI.TOTALRATEADO) AS TOTVENDA,)SQL";
// Profit column, by price type 0, 1, 4.
constexpr const char* ATUAL_LUCRO_0 =
    R"SQL((SUM(PEDIDOI.TOTALRATEADO)-SUM(PEDIDOI.QUANTIDADE* IIF(COMPPROD.PRECOMEDIO = 0 OR COMPPROD.PRECOMEDIO IS NULL, COMPPROD.PRECOCUSTO, COMPPROD.PRECOMEDIO))) as TOTLUCRO)SQL";
constexpr const char* ATUAL_LUCRO_1 =
    R"SQL((SUM(PEDIDOI.TOTALRATEADO)-SUM(PEDIDOI.QUANTIDADE* COMPPROD.PRECOCUSTO)) as TOTLUCRO)SQL";
constexpr const char* ATUAL_LUCRO_4 =
    R"SQL((SUM(PEDIDOI.TOTALRATEADO)-SUM(PEDIDOI.QUANTIDADE* PRODUTO.PR_ULT_ENT1)) as TOTLUCRO)SQL";
// Sellers joined on the first or the second seller of the order.
constexpr const char* ATUAL_MVD_FROM =
    R"SQL(FROM PEDIDOC INNER JOIN PEDIDOI ON (PEDIDOC.CODEMPRESA = PEDIDOI.CODEMPRESA) AND (PEDIDOC.TIPOPEDIDO = PEDIDOI.TIPOPEDIDO) AND (PEDIDOC.CODPEDIDO = PEDIDOI.CODPEDIDO) AND (PEDIDOC.CODCLIENTE = PEDIDOI.CODCLIENTE) LEFT JOIN PRODUTO ON (PEDIDOI.CODPROD = PRODUTO.CODPROD) INNER JOIN VENDEND ON (PEDIDOC.CODVENDEDOR = VENDEND.CODVENDEDOR OR PEDIDOC.CODVENDEDOR2 = VENDEND.CODVENDEDOR)INNER JOIN COMPPROD ON (COMPPROD.CODEMPRESA = PEDIDOI.CODEMPRESA) AND (COMPPROD.CODPROD = PEDIDOI.CODPROD) AND (COMPPROD.CODGRADE = IIF(PRODUTO.GRADE = 2, "0000", PEDIDOI.CODGRADE)) INNER JOIN CDOPERC ON (PEDIDOC.CODOPER = CDOPERC.CODOPER) AND ((CDOPERC.MAPAVENDA <> "N") OR (CDOPERC.MAPAVENDA IS NULL)) INNER JOIN CLIENTE ON (PEDIDOC.CODCLIENTE = CLIENTE.CODCLIENTE) WHERE (PEDIDOC.CODEMPRESA = PEDIDOC.CODEMPRESA) AND (PEDIDOC.datapedido BETWEEN :PDATA1 AND :PDATA2) AND COALESCE (PEDIDOC.FATURADO, "X") <> "X")SQL";
// End of the registered products' branch, the "P" products' branch.
constexpr const char* ATUAL_MVD_UNIAO =
    R"SQL(GROUP BY 1,2 Union All SELECT VENDEND.CODVENDEDOR, VENDEND.NOME, SUM(PEDIDOI.QUANTIDADE) AS QUANTIDADE, SUM(PEDIDOI.QUANTIDADE*PRDNCAD.PRECOCUSTO) as TOTCUSTO, SUM(PEDIDOI.TOTALRATEADO) AS TOTVENDA, (SUM(PEDIDOI.TOTALRATEADO)-SUM(PEDIDOI.QUANTIDADE* PRDNCAD.PRECOCUSTO)) as TOTLUCRO FROM PEDIDOC INNER JOIN PEDIDOI ON (PEDIDOC.CODEMPRESA = PEDIDOI.CODEMPRESA) AND (PEDIDOC.TIPOPEDIDO = PEDIDOI.TIPOPEDIDO) AND (PEDIDOC.CODPEDIDO = PEDIDOI.CODPEDIDO) AND (PEDIDOC.CODCLIENTE = PEDIDOI.CODCLIENTE) AND (SUBSTR(PEDIDOI.CODPROD,1,1) = "P") LEFT JOIN PRODUTO ON (PEDIDOI.CODPROD = PRODUTO.CODPROD) INNER JOIN VENDEND ON (PEDIDOC.CODVENDEDOR = VENDEND.CODVENDEDOR OR PEDIDOC.CODVENDEDOR2 = VENDEND.CODVENDEDOR)LEFT JOIN COMPPROD ON (PRODUTO.CODPROD = COMPPROD.CODPROD) INNER JOIN PRDNCAD ON (PRDNCAD.CODEMPRESA = PEDIDOC.CODEMPRESA) AND (PRDNCAD.TIPOPEDIDO = PEDIDOC.TIPOPEDIDO) AND (PRDNCAD.CODPEDIDO = PEDIDOC.CODPEDIDO) AND (PRDNCAD.CODPROD = PEDIDOI.CODPROD) INNER JOIN CDOPERC ON (PEDIDOC.CODOPER = CDOPERC.CODOPER) INNER JOIN CLIENTE ON (PEDIDOC.CODCLIENTE = CLIENTE.CODCLIENTE) AND (PEDIDOC.datapedido BETWEEN :PDATA1 AND :PDATA2) AND ((CDOPERC.MAPAVENDA <> "N") OR (CDOPERC.MAPAVENDA IS NULL)) WHERE COALESCE (PEDIDOC.FATURADO, "X") <> "X")SQL";
constexpr const char* ATUAL_MVD_FIM =
    R"SQL(GROUP BY 1,2 ) GROUP BY 1,2)SQL";

// Totals statement: the same two branches summed, first seller only.
constexpr const char* ATUAL_TOT_INICIO =
    R"SQL(Select SUM(TOTLUCRO) as TOTLUCRO, SUM(TOTVENDA) as TOTVENDA, SUM(TOTCUSTO) as TOTCUSTO, SUM(QUANTIDADE) AS QUANTIDADE From (SELECT SUM(PEDIDOI.QUANTIDADE) AS QUANTIDADE,)SQL";
constexpr const char* ATUAL_TOT_FROM =
    R"SQL(FROM PEDIDOC INNER JOIN PEDIDOI ON (PEDIDOC.CODEMPRESA = PEDIDOI.CODEMPRESA) AND (PEDIDOC.TIPOPEDIDO = PEDIDOI.TIPOPEDIDO) AND (PEDIDOC.CODPEDIDO = PEDIDOI.CODPEDIDO) AND (PEDIDOC.CODCLIENTE = PEDIDOI.CODCLIENTE) LEFT JOIN PRODUTO ON (PEDIDOI.CODPROD = PRODUTO.CODPROD) INNER JOIN VENDEND ON PEDIDOC.CODVENDEDOR = VENDEND.CODVENDEDOR INNER JOIN COMPPROD ON (COMPPROD.CODEMPRESA = PEDIDOI.CODEMPRESA) AND (COMPPROD.CODPROD = PEDIDOI.CODPROD) AND (COMPPROD.CODGRADE = IIF(PRODUTO.GRADE = 2, "0000", PEDIDOI.CODGRADE)) INNER JOIN CDOPERC ON (PEDIDOC.CODOPER = CDOPERC.CODOPER) AND ((CDOPERC.MAPAVENDA <> "N") OR (CDOPERC.MAPAVENDA IS NULL)) INNER JOIN CLIENTE ON (PEDIDOC.CODCLIENTE = CLIENTE.CODCLIENTE) WHERE (PEDIDOC.CODEMPRESA = PEDIDOC.CODEMPRESA) AND (PEDIDOC.datapedido BETWEEN :PDATA1 AND :PDATA2) AND COALESCE (PEDIDOC.FATURADO, "X") <> "X")SQL";
constexpr const char* ATUAL_TOT_UNIAO =
    R"SQL(Union All SELECT SUM(PEDIDOI.QUANTIDADE) AS QUANTIDADE, SUM(PEDIDOI.QUANTIDADE*PRDNCAD.PRECOCUSTO) as TOTCUSTO, SUM(PEDIDOI.TOTALRATEADO) AS TOTVENDA, (SUM(PEDIDOI.TOTALRATEADO)-SUM(PEDIDOI.QUANTIDADE* PRDNCAD.PRECOCUSTO)) as TOTLUCRO FROM PEDIDOC INNER JOIN PEDIDOI ON (PEDIDOC.CODEMPRESA = PEDIDOI.CODEMPRESA) AND (PEDIDOC.TIPOPEDIDO = PEDIDOI.TIPOPEDIDO) AND (PEDIDOC.CODPEDIDO = PEDIDOI.CODPEDIDO) AND (PEDIDOC.CODCLIENTE = PEDIDOI.CODCLIENTE) AND (SUBSTR(PEDIDOI.CODPROD,1,1) = "P") LEFT JOIN PRODUTO ON (PEDIDOI.CODPROD = PRODUTO.CODPROD) INNER JOIN VENDEND ON PEDIDOC.CODVENDEDOR = VENDEND.CODVENDEDOR LEFT JOIN COMPPROD ON (PRODUTO.CODPROD = COMPPROD.CODPROD) INNER JOIN PRDNCAD ON (PRDNCAD.CODEMPRESA = PEDIDOC.CODEMPRESA) AND (PRDNCAD.TIPOPEDIDO = PEDIDOC.TIPOPEDIDO) AND (PRDNCAD.CODPEDIDO = PEDIDOC.CODPEDIDO) AND (PRDNCAD.CODPROD = PEDIDOI.CODPROD) INNER JOIN CDOPERC ON (PEDIDOC.CODOPER = CDOPERC.CODOPER) INNER JOIN CLIENTE ON (PEDIDOC.CODCLIENTE = CLIENTE.CODCLIENTE) AND (PEDIDOC.datapedido BETWEEN :PDATA1 AND :PDATA2) AND ((CDOPERC.MAPAVENDA <> "N") OR (CDOPERC.MAPAVENDA IS NULL)) WHERE COALESCE (PEDIDOC.FATURADO, "X") <> "X")SQL";
constexpr const char* ATUAL_TOT_FIM =
    R"SQL())SQL";

// ---- CustoDia: cost from the day of the sale (types 2, 3, 5) ---------------

// Ranked statement.
constexpr const char* DIA_MVD_INICIO =
    R"SQL(SELECT FIRST 7 VENDEND.CODVENDEDOR, VENDEND.NOME, SUM(PEDIDOI.QTDEUNIDPADRAO) AS QUANTIDADE, SUM(PEDIDOI.TOTALRATEADO) AS TOTVENDA,)SQL";
// Cost and profit columns by price type: 2 the average price of the sale's
// stock movement, 3 its cost price, 5 the managerial cost of the day.
constexpr const char* DIA_CUSTO_2 =
    R"SQL(SUM(PEDIDOI.QTDEUNIDPADRAO * IIF((MVGERAL.PRECOMEDIO = 0) or MVGERAL.PRECOMEDIO IS NULL ,COMPPROD.PRECOMEDIO, MVGERAL.PRECOMEDIO)) AS TOTCUSTO,)SQL";
constexpr const char* DIA_LUCRO_2 =
    R"SQL(SUM(PEDIDOI.TOTALRATEADO - (PEDIDOI.QTDEUNIDPADRAO * IIF((MVGERAL.PRECOMEDIO = 0) or MVGERAL.PRECOMEDIO IS NULL ,COMPPROD.PRECOMEDIO, MVGERAL.PRECOMEDIO))) AS TOTLUCRO)SQL";
constexpr const char* DIA_CUSTO_3 =
    R"SQL(SUM(PEDIDOI.QTDEUNIDPADRAO * IIF((MVGERAL.PRECOCUSTO = 0) or MVGERAL.PRECOCUSTO IS NULL ,COMPPROD.PRECOCUSTO, MVGERAL.PRECOCUSTO)) AS TOTCUSTO,)SQL";
constexpr const char* DIA_LUCRO_3 =
    R"SQL(SUM(PEDIDOI.TOTALRATEADO - (PEDIDOI.QTDEUNIDPADRAO * IIF((MVGERAL.PRECOCUSTO = 0) or MVGERAL.PRECOCUSTO IS NULL ,COMPPROD.PRECOCUSTO, MVGERAL.PRECOCUSTO))) AS TOTLUCRO)SQL";
constexpr const char* DIA_CUSTO_5 =
    R"SQL(SUM(PEDIDOI.QTDEUNIDPADRAO * CUSTOGERENCIAL.PRECOCUSTO) AS TOTCUSTO,)SQL";
constexpr const char* DIA_LUCRO_5 =
    R"SQL(SUM(PEDIDOI.TOTALRATEADO - (PEDIDOI.QTDEUNIDPADRAO * CUSTOGERENCIAL.PRECOCUSTO)) AS TOTLUCRO)SQL";
constexpr const char* DIA_FROM =
    R"SQL(FROM PEDIDOC)SQL";
constexpr const char* DIA_JOIN_PEDIDOI_1 =
    R"SQL(INNER JOIN PEDIDOI ON PEDIDOC.CODEMPRESA = PEDIDOI.CODEMPRESA)SQL";
constexpr const char* DIA_JOIN_PEDIDOI_2 =
    R"SQL(AND PEDIDOC.TIPOPEDIDO = PEDIDOI.TIPOPEDIDO)SQL";
constexpr const char* DIA_JOIN_PEDIDOI_3 =
    R"SQL(AND PEDIDOC.CODPEDIDO = PEDIDOI.CODPEDIDO)SQL";
constexpr const char* DIA_MVD_VENDEND =
    R"SQL(INNER JOIN VENDEND ON (PEDIDOC.codvendedor = VENDEND.codvendedor OR PEDIDOC.CODVENDEDOR2 = VENDEND.CODVENDEDOR))SQL";
constexpr const char* DIA_MVD_PRODUTO =
    R"SQL(LEFT JOIN PRODUTO ON (PEDIDOI.CODPROD = PRODUTO.CODPROD))SQL";
// The sale's own stock movement (types 2 and 3): an inner join, so items
// without one are left out of the ranking.
constexpr const char* DIA_MVD_MVGERAL_1 =
    R"SQL(INNER JOIN MVGERAL ON PEDIDOI.CODEMPRESA = MVGERAL.CODEMPRESA)SQL";
constexpr const char* DIA_MVD_MVGERAL_2 =
    R"SQL(AND PEDIDOI.CODPROD = MVGERAL.CODPROD)SQL";
constexpr const char* DIA_MVD_MVGERAL_3 =
    R"SQL(AND PEDIDOC.CODPEDIDO = MVGERAL.DOCUMENTO)SQL";
constexpr const char* DIA_MVD_MVGERAL_4 =
    R"SQL(AND PEDIDOI.CODGRADE = MVGERAL.CODGRADE)SQL";
constexpr const char* DIA_MVD_MVGERAL_5 =
    R"SQL(AND MVGERAL.tipoagente = "C")SQL";
constexpr const char* DIA_MVD_MVGERAL_6 =
    R"SQL(AND PEDIDOC.datapedido = MVGERAL.dt_movimento)SQL";
constexpr const char* DIA_MVD_MVGERAL_7 =
    R"SQL(AND PEDIDOC.TIPOPEDIDO = MVGERAL.TIPOMOV)SQL";
// The managerial cost of the sale day (type 5).
constexpr const char* DIA_MVD_CUSTOGER_1 =
    R"SQL(INNER JOIN CUSTOGERENCIAL ON (PEDIDOC.CODEMPRESA = CUSTOGERENCIAL.CODEMPRESA)SQL";
constexpr const char* DIA_MVD_CUSTOGER_2 =
    R"SQL(AND PEDIDOI.CODPROD = CUSTOGERENCIAL.CODPROD)SQL";
constexpr const char* DIA_MVD_CUSTOGER_3 =
    R"SQL(AND PEDIDOI.CODGRADE = CUSTOGERENCIAL.CODGRADE)SQL";
constexpr const char* DIA_MVD_CUSTOGER_4 =
    R"SQL(AND PEDIDOC.DATAPEDIDO = CUSTOGERENCIAL.DATA))SQL";
// Prices of the item's own grade, operation, customer and the fixed filters
// (shared by the totals statement).
constexpr const char* DIA_COMPPROD_WHERE =
    R"SQL(INNER JOIN COMPPROD ON (COMPPROD.CODEMPRESA = PEDIDOI.CODEMPRESA) AND (COMPPROD.CODPROD = PEDIDOI.CODPROD) AND (COMPPROD.CODGRADE = PEDIDOI.CODGRADE) INNER JOIN CDOPERC ON (PEDIDOC.CODOPER = CDOPERC.CODOPER) LEFT JOIN CLIENTE ON (PEDIDOC.CODCLIENTE = CLIENTE.CODCLIENTE) WHERE (PEDIDOC.CODEMPRESA = PEDIDOC.CODEMPRESA) AND (PEDIDOC.datapedido BETWEEN :PDATA1 AND :PDATA2) AND ((CDOPERC.MAPAVENDA <> "N") OR (CDOPERC.MAPAVENDA IS NULL)) AND COALESCE (PEDIDOC.FATURADO, "X") <> "X")SQL";
constexpr const char* DIA_MVD_GROUP =
    R"SQL(Group By 1, 2)SQL";

// Totals statement, first seller only.
constexpr const char* DIA_TOT_QUANTIDADE =
    R"SQL(SELECT SUM(PEDIDOI.QTDEUNIDPADRAO) AS QUANTIDADE,)SQL";
constexpr const char* DIA_TOT_VENDA =
    R"SQL(SUM(PEDIDOI.TOTALRATEADO) AS TOTVENDA,)SQL";
// Price type 2 falls back once more, to the cost price, where the current
// average is 0; types 3 and 5 use the ranked statement's columns.
constexpr const char* DIA_TOT_CUSTO_2 =
    R"SQL(SUM(PEDIDOI.QTDEUNIDPADRAO * IIF((MVGERAL.PRECOMEDIO = 0) or MVGERAL.PRECOMEDIO IS NULL ,IIF(COMPPROD.PRECOMEDIO = 0, COMPPROD.PRECOCUSTO, COMPPROD.PRECOMEDIO), MVGERAL.PRECOMEDIO)) AS TOTCUSTO,)SQL";
constexpr const char* DIA_TOT_LUCRO_2 =
    R"SQL(SUM(PEDIDOI.TOTALRATEADO - (PEDIDOI.QTDEUNIDPADRAO * IIF((MVGERAL.PRECOMEDIO = 0) or MVGERAL.PRECOMEDIO IS NULL ,IIF(COMPPROD.PRECOMEDIO = 0, COMPPROD.PRECOCUSTO, COMPPROD.PRECOMEDIO), MVGERAL.PRECOMEDIO))) AS TOTLUCRO)SQL";
constexpr const char* DIA_TOT_VENDEND =
    R"SQL(INNER JOIN VENDEND ON PEDIDOC.codvendedor = VENDEND.codvendedor)SQL";
// The stock movement as an outer join: items without one still count, priced
// by the fallback.
constexpr const char* DIA_TOT_MVGERAL_1 =
    R"SQL(LEFT JOIN MVGERAL ON (PEDIDOC.CODEMPRESA = MVGERAL.CODEMPRESA)SQL";
constexpr const char* DIA_TOT_MVGERAL_2 =
    R"SQL(AND MVGERAL.TIPOAGENTE = 'C')SQL";
constexpr const char* DIA_TOT_MVGERAL_3 =
    R"SQL(AND PEDIDOC.CODPEDIDO = MVGERAL.DOCUMENTO)SQL";
constexpr const char* DIA_TOT_MVGERAL_4 =
    R"SQL(AND PEDIDOI.CODPROD = MVGERAL.CODPROD)SQL";
constexpr const char* DIA_TOT_MVGERAL_5 =
    R"SQL(AND PEDIDOI.CODGRADE = MVGERAL.CODGRADE)SQL";
constexpr const char* DIA_TOT_MVGERAL_6 =
    R"SQL(AND PEDIDOC.DATAPEDIDO = MVGERAL.DT_MOVIMENTO)SQL";
constexpr const char* DIA_TOT_MVGERAL_7 =
    R"SQL(AND PEDIDOC.TIPOPEDIDO = MVGERAL.TIPOMOV))SQL";
constexpr const char* DIA_TOT_CUSTOGER_1 =
    R"SQL(INNER JOIN CUSTOGERENCIAL ON ( PEDIDOC.codempresa = CUSTOGERENCIAL.CODEMPRESA)SQL";
constexpr const char* DIA_TOT_CUSTOGER_2 =
    R"SQL(AND PEDIDOI.CODPROD = CUSTOGERENCIAL.CODPROD)SQL";
constexpr const char* DIA_TOT_CUSTOGER_3 =
    R"SQL(AND PEDIDOI.CODGRADE = CUSTOGERENCIAL.CODGRADE)SQL";
constexpr const char* DIA_TOT_CUSTOGER_4 =
    R"SQL(AND PEDIDOC.DATAPEDIDO = CUSTOGERENCIAL.DATA))SQL";

void Linha(TQuery& q, const char* texto) { q.SQLAdd(QString::fromLatin1(texto)); }

// The invoicing filter: MostraPedidos compared as text; any other value
// counts every order.
void FiltroFaturamento(const TConfig& config, TQuery& q) {
    if (config.MostraPedidos() == QLatin1String("0"))
        Linha(q, FILTRO_FATURADOS);
    else if (config.MostraPedidos() == QLatin1String("1"))
        Linha(q, FILTRO_GRAVADOS);
}

void FiltroEmpresa(const TConfig& config, TQuery& q) {
    if (!config.Empresa().isEmpty()) Linha(q, FILTRO_EMPRESA);
}

// The order of the ranking; a Listar outside 0..2 leaves the rows in the order
// the database yields them.
void Ordem(const TConfig& config, TQuery& q) {
    // Any whole number is a valid order; only other text is refused.
    switch (LeInteiroConfig(QStringLiteral("Listar"), config.Listar(), UsoIntervalo(0, 2))) {
    case 0: Linha(q, ORDEM_LUCRO); break;
    case 1: Linha(q, ORDEM_QUANTIDADE); break;
    case 2: Linha(q, ORDEM_VENDA); break;
    default: break;
    }
}

void CustoAtualColunas(int TipoDeLucro, TQuery& q) {
    switch (TipoDeLucro) {
    case 0: Linha(q, ATUAL_CUSTO_0); break;
    case 1: Linha(q, ATUAL_CUSTO_1); break;
    case 4: Linha(q, ATUAL_CUSTO_4); break;
    default: break;
    }
    Linha(q, ATUAL_TOTVENDA);
    switch (TipoDeLucro) {
    case 0: Linha(q, ATUAL_LUCRO_0); break;
    case 1: Linha(q, ATUAL_LUCRO_1); break;
    case 4: Linha(q, ATUAL_LUCRO_4); break;
    default: break;
    }
}

void CustoDiaJuncaoPedidoi(TQuery& q) {
    Linha(q, DIA_FROM);
    Linha(q, DIA_JOIN_PEDIDOI_1);
    Linha(q, DIA_JOIN_PEDIDOI_2);
    Linha(q, DIA_JOIN_PEDIDOI_3);
}

// Binds the period (dates without time of day, so both ends are included)
// and, with a branch, the branch code as text.
void VinculaParametros(const TConfig& config, TQuery& q) {
    const QDate inicial = TextoParaData(QStringLiteral("DataInicial"), config.DataInicial());
    q.ParamAsDate(QStringLiteral("PDATA1"), inicial);
    const QDate final_ = TextoParaData(QStringLiteral("DataFinal"), config.DataFinal());
    q.ParamAsDate(QStringLiteral("PDATA2"), final_);
    if (!config.Empresa().isEmpty()) q.ParamAsString(QStringLiteral("CodEmpresa"), config.Empresa());
}

std::unique_ptr<TQuery> NovaQuery(TConexao& conexao) {
    auto q = std::make_unique<TQuery>(conexao.getBancoDados(), conexao.getTransaction());
    q->Close();
    q->SQLClear();
    return q;
}

bool ServidoPorCustoAtual(int TipoDeLucro) { return TipoDeLucro == 0 || TipoDeLucro == 1 || TipoDeLucro == 4; }
bool ServidoPorCustoDia(int TipoDeLucro) { return TipoDeLucro == 2 || TipoDeLucro == 3 || TipoDeLucro == 5; }

}  // namespace

void CustoAtual(const TConfig& config, int TipoDeLucro, TQuery& QryMVd, TQuery& QryTotMVd) {
    // Ranked: registered products, then "P" products, grouped per seller in
    // each branch of the union and added together per seller.
    Linha(QryMVd, ATUAL_MVD_INICIO);
    CustoAtualColunas(TipoDeLucro, QryMVd);
    Linha(QryMVd, ATUAL_MVD_FROM);
    FiltroFaturamento(config, QryMVd);
    FiltroEmpresa(config, QryMVd);
    Linha(QryMVd, ATUAL_MVD_UNIAO);
    FiltroFaturamento(config, QryMVd);
    FiltroEmpresa(config, QryMVd);
    Linha(QryMVd, ATUAL_MVD_FIM);
    Ordem(config, QryMVd);

    // Totals: one row of sums per branch of the union, added by the outer select.
    Linha(QryTotMVd, ATUAL_TOT_INICIO);
    CustoAtualColunas(TipoDeLucro, QryTotMVd);
    Linha(QryTotMVd, ATUAL_TOT_FROM);
    FiltroFaturamento(config, QryTotMVd);
    FiltroEmpresa(config, QryTotMVd);
    Linha(QryTotMVd, ATUAL_TOT_UNIAO);
    FiltroFaturamento(config, QryTotMVd);
    FiltroEmpresa(config, QryTotMVd);
    Linha(QryTotMVd, ATUAL_TOT_FIM);
}

void CustoDia(const TConfig& config, int TipoDeLucro, TQuery& QryMVd, TQuery& QryTotMVd) {
    // Ranked.
    Linha(QryMVd, DIA_MVD_INICIO);
    switch (TipoDeLucro) {
    case 2: Linha(QryMVd, DIA_CUSTO_2); Linha(QryMVd, DIA_LUCRO_2); break;
    case 3: Linha(QryMVd, DIA_CUSTO_3); Linha(QryMVd, DIA_LUCRO_3); break;
    case 5: Linha(QryMVd, DIA_CUSTO_5); Linha(QryMVd, DIA_LUCRO_5); break;
    default: break;
    }
    CustoDiaJuncaoPedidoi(QryMVd);
    Linha(QryMVd, DIA_MVD_VENDEND);
    Linha(QryMVd, DIA_MVD_PRODUTO);
    if (TipoDeLucro == 2 || TipoDeLucro == 3) {
        for (const char* l : {DIA_MVD_MVGERAL_1, DIA_MVD_MVGERAL_2, DIA_MVD_MVGERAL_3, DIA_MVD_MVGERAL_4,
                              DIA_MVD_MVGERAL_5, DIA_MVD_MVGERAL_6, DIA_MVD_MVGERAL_7})
            Linha(QryMVd, l);
    } else if (TipoDeLucro == 5) {
        for (const char* l : {DIA_MVD_CUSTOGER_1, DIA_MVD_CUSTOGER_2, DIA_MVD_CUSTOGER_3, DIA_MVD_CUSTOGER_4})
            Linha(QryMVd, l);
    }
    Linha(QryMVd, DIA_COMPPROD_WHERE);
    FiltroFaturamento(config, QryMVd);
    FiltroEmpresa(config, QryMVd);
    Linha(QryMVd, DIA_MVD_GROUP);
    Ordem(config, QryMVd);

    // Totals.
    Linha(QryTotMVd, DIA_TOT_QUANTIDADE);
    Linha(QryTotMVd, DIA_TOT_VENDA);
    switch (TipoDeLucro) {
    case 2: Linha(QryTotMVd, DIA_TOT_CUSTO_2); Linha(QryTotMVd, DIA_TOT_LUCRO_2); break;
    case 3: Linha(QryTotMVd, DIA_CUSTO_3); Linha(QryTotMVd, DIA_LUCRO_3); break;
    case 5: Linha(QryTotMVd, DIA_CUSTO_5); Linha(QryTotMVd, DIA_LUCRO_5); break;
    default: break;
    }
    CustoDiaJuncaoPedidoi(QryTotMVd);
    Linha(QryTotMVd, DIA_TOT_VENDEND);
    if (TipoDeLucro == 2 || TipoDeLucro == 3) {
        for (const char* l : {DIA_TOT_MVGERAL_1, DIA_TOT_MVGERAL_2, DIA_TOT_MVGERAL_3, DIA_TOT_MVGERAL_4,
                              DIA_TOT_MVGERAL_5, DIA_TOT_MVGERAL_6, DIA_TOT_MVGERAL_7})
            Linha(QryTotMVd, l);
    } else if (TipoDeLucro == 5) {
        for (const char* l : {DIA_TOT_CUSTOGER_1, DIA_TOT_CUSTOGER_2, DIA_TOT_CUSTOGER_3, DIA_TOT_CUSTOGER_4})
            Linha(QryTotMVd, l);
    }
    Linha(QryTotMVd, DIA_COMPPROD_WHERE);
    FiltroFaturamento(config, QryTotMVd);
    FiltroEmpresa(config, QryTotMVd);
}

void MaisVendidos(const TConfig& config, TConexao& conexao, std::unique_ptr<TQuery>& QryMVd,
                  std::unique_ptr<TQuery>& QryTotMVd) {
    // Every refresh builds its own statements; the previous ones go first.
    QryTotMVd.reset();
    QryMVd.reset();
    try {
        // A price type outside 0..5 would leave both statements without text
        // (and the error would be about a missing parameter): it is refused
        // by name before anything is built or run.
        const int TipoDeLucro =
            LeInteiroConfig(QStringLiteral("TipoDeLucro"), config.TipoDeLucro(), UsoIntervalo(0, 5));
        const bool atual = ServidoPorCustoAtual(TipoDeLucro);
        if (!atual && !ServidoPorCustoDia(TipoDeLucro))
            throw TValorInvalido(QStringLiteral("TipoDeLucro"), config.TipoDeLucro(), UsoIntervalo(0, 5));
        QryMVd = NovaQuery(conexao);
        auto totais = NovaQuery(conexao);
        if (atual)
            CustoAtual(config, TipoDeLucro, *QryMVd, *totais);
        else
            CustoDia(config, TipoDeLucro, *QryMVd, *totais);
        QryTotMVd = std::move(totais);
        try {
            // The totals run first.
            VinculaParametros(config, *QryTotMVd);
            QryTotMVd->Open();
            VinculaParametros(config, *QryMVd);
            QryMVd->Open();
        } catch (const std::exception& erro) {
            // A branch code longer than the column is refused by the engine.
            ConfereEmpresaRecusada(config.Empresa(), erro, conexao.DescreverErro(erro));
            throw;
        }
    } catch (...) {
        // A failed refresh keeps nothing: an opened totals statement is closed
        // and both statements released before the error goes on.
        QryMVd.reset();
        QryTotMVd.reset();
        throw;
    }
}
