#pragma once
// The development retail database: creation at a scale and from a seed, and
// the INI file that points the gadget at it.
#include <QDate>
#include <QString>
#include <cstdint>

namespace retail {

struct TOpcoes {
    int pedidos = 10000;        // orders (about five items each)
    std::uint64_t semente = 1;  // same seed and same day: same data
    QDate hoje;                 // the last order day; invalid: today
};

struct TResumo {
    long long filiais = 0, vendedores = 0, clientes = 0, produtos = 0, precos = 0;
    long long pedidos = 0, itens = 0, itensNaoCadastrados = 0, movimentos = 0, custosGerenciais = 0;
    double segundosCarga = 0, segundosIndices = 0;
};

// Creates (or replaces) the database file `caminho`, a local path opened with
// the embedded engine. The file is built under a temporary name next to it and
// renamed at the end, so a failure leaves any earlier file as it was.
TResumo GerarBanco(const QString& caminho, const TOpcoes& opcoes);

// Writes `ini` (replacing it) with the database section pointing at the
// absolute path of `caminhoBanco`, user SYSDBA, branch "01", no gadget section.
void EscreverIni(const QString& ini, const QString& caminhoBanco);

// The seller names and branch names the generator uses (as the user reads
// them), for tests that look for them.
QString NomeVendedor(int indice);  // 0-based, 0 <= indice < QuantidadeVendedores()
int QuantidadeVendedores();

}  // namespace retail
