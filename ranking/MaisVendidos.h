#pragma once
// The two statements of the sellers' ranking, built from the settings and
// opened on the shared connection at every refresh:
//   QryMVd    - the ranked statement: at most seven rows, one per seller, with
//               CODVENDEDOR, NOME, QUANTIDADE, TOTVENDA, TOTCUSTO, TOTLUCRO;
//   QryTotMVd - the totals statement: one row with QUANTIDADE, TOTVENDA,
//               TOTCUSTO, TOTLUCRO over every order that passes the filters.
// Settings read: TipoDeLucro (price type the cost is taken from), Listar (order
// of the ranking), MostraPedidos (invoiced, recorded or all orders), Empresa
// (one branch, or all when empty), DataInicial and DataFinal (the period, both
// days included).
#include <memory>

class TConfig;
class TConexao;
class TQuery;

// Builds both statements, binds PDATA1, PDATA2 (and CodEmpresa when a branch
// is chosen) and opens them, the totals first. On return both stand on their
// first row. Whatever the slots held before is released first.
//
// Errors reach the caller: a setting that cannot be used (TipoDeLucro not 0..5,
// Listar not a whole number, a date that is not one, a branch code the
// database refuses as longer than its column) as TValorInvalido naming the
// key, its value and the INI file, raised before any statement runs except
// for the branch code; the database's own errors with their text. After an
// error both slots are empty, so nothing of the failed refresh stays open on
// the connection.
void MaisVendidos(const TConfig& config, TConexao& conexao, std::unique_ptr<TQuery>& QryMVd,
                  std::unique_ptr<TQuery>& QryTotMVd);

// The builders: each appends the lines of the ranked statement to QryMVd,
// then the lines of the totals statement to QryTotMVd; neither binds nor opens.
// CustoAtual serves the price types taken from the products' current data
// (0, 1, 4), CustoDia those taken from the day of the sale (2, 3, 5). Listar is
// converted here and raises TValorInvalido when it is not a whole number.
void CustoAtual(const TConfig& config, int TipoDeLucro, TQuery& QryMVd, TQuery& QryTotMVd);
void CustoDia(const TConfig& config, int TipoDeLucro, TQuery& QryMVd, TQuery& QryTotMVd);
