#pragma once
// The reading of one ranking: the branch name, then the two ranking
// statements (MaisVendidos: the totals statement, then the ranked one) on the
// shared connection, their rows taken into a TRanking. No widget: it runs on
// the ranking's worker thread, and tests call it directly.
#include "ranking/TRanking.h"

class TConfig;
class TConexao;

// Reads the ranking the settings `config` describe (a copy the caller no
// longer changes) through `conexao`, within one reading of the connection
// (IniciarLeitura: the connection is this thread's until the rows are read).
//
// The branch name, when Empresa is set, is read first with a short-lived
// connection of its own made from the INI file's database section.
//
// `reconectar` is the caller's state between readings: set when a reading
// failed because the connection was lost, so the next one reconnects
// (conectarBanco) before running the statements. A loss found only when a
// statement runs is retried once, after reconnecting, unless this reading
// has just reconnected.
//
// Errors (conversions of the settings, the database's) leave with their own
// text; the statements of a failed reading are released at once.
TRanking LerRanking(const TConfig& config, TConexao& conexao, bool& reconectar);
