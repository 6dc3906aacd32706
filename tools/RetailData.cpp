/*
 * Generates a reproducible retail database for tests and tools. A small seeded generator drives
 * every choice, so the same seed and date give the same rows. Carregar fills branches, sellers,
 * customers, operations, products and per-branch prices first, then supplier entries, then orders
 * with their items, unregistered products, stock movements and managerial costs, committing every
 * 200000 order rows. GerarBanco builds the file under a temporary name: tables, load, keys,
 * indices and permissions, in that order. Only then is it renamed over the destination, and any
 * failure removes the temporary file. EscreverIni writes an INI pointing at a database path.
 */
#include "config/Windows1252.h"
#include "tools/FbSessao.h"
#include "tools/RetailGerador.h"
#include "tools/RetailSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <unordered_set>

namespace retail {
namespace {

// splitmix64: small, fast, and the same sequence on every platform (the
// standard distributions are not).
class TAleatorio {
public:
    explicit TAleatorio(std::uint64_t semente) : s(semente) {}
    std::uint64_t Proximo() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // n must be positive; Ate(0) would divide by zero.
    int Ate(int n) { return int(Proximo() % std::uint64_t(n)); }  // 0 .. n-1
    // The top 53 bits scaled by 2^-53 fill a double's mantissa exactly, giving values from 0 up to
    // but never reaching 1.
    double Real() { return double(Proximo() >> 11) * 0x1.0p-53; }   // [0, 1)
    double Entre(double a, double b) { return a + (b - a) * Real(); }
    bool Chance(double p) { return Real() < p; }

private:
    std::uint64_t s;
};

// For example, Arred(2.34567, 2) gives 234.567 → 235 → 2.35.
double Arred(double v, int casas) {
    const double f = std::pow(10.0, casas);
    return std::round(v * f) / f;
}

// Turns the UTF-8 source literals into the Windows-1252 bytes stored in the 8-bit columns.
QByteArray W(const char* utf8) { return CodificarWindows1252(QString::fromUtf8(utf8)); }
// Zero-pads on the left, e.g. Num(7, 4) → "0007". Wider numbers are kept whole: Num(123456, 4) →
// "123456".
QByteArray Num(int v, int digitos) { return QByteArray::number(v).rightJustified(digitos, '0'); }

struct TFilial {
    const char* codigo;
    const char* nome;
    const char* ativa;  // null: unknown
    // A relative weight for choosing an order's branch. The weights sum to 100, and a weight of 0
    // means the branch is never chosen.
    int pesoPedidos;
};
const TFilial FILIAIS[] = {
    {"01", "MATRIZ - CENTRO", "S", 35},
    {"02", "FILIAL SÃO JOSÉ", "S", 25},
    {"03", "FILIAL SHOPPING IGUATEMI", "S", 20},
    {"04", "FILIAL PRAÇA DA CONCEIÇÃO", "N", 10},
    {"05", "DEPÓSITO CENTRAL", nullptr, 10},
    {"06", "FILIAL AEROPORTO", "S", 0},  // a branch without orders
};
constexpr int N_FILIAIS = int(std::size(FILIAIS));

const char* const VENDEDORES[] = {
    "JOSÉ DA SILVA",       "MARIA DA CONCEIÇÃO", "JOÃO PEDRO ALVES",    "ANDRÉ LUÍS SOUZA",
    "ANA PAULA GONÇALVES", "CARLOS EDUARDO LIMA", "FERNANDA ARAÚJO",    "LUCIANA MELO",
    "MÁRCIO ROGÉRIO",      "PATRÍCIA GOMES",      "RAFAEL BARBOSA",     "SÉRGIO CAVALCANTI",
    "TÂNIA REGINA",        "VINÍCIUS COSTA",      "ROSÂNGELA FERREIRA", "PAULO CÉSAR",
    "CLÁUDIA MORAES",      "JÚLIO CÉSAR ROCHA",   "ÉRICA NASCIMENTO",   "FÁBIO LOURENÇO",
    "HELENA BRAGA",        "IVONE DE ASSUNÇÃO",   "OTÁVIO RIBEIRO",     "ZULMIRA SANTOS",
    "BEATRIZ LEMOS",  // the last one never sells
};
constexpr int N_VENDEDORES = int(std::size(VENDEDORES));
// Order sellers are drawn only from the first 24 indices, which is what keeps the last seller
// without sales.
constexpr int N_VENDEDORES_ATIVOS = N_VENDEDORES - 1;

struct TOperacao {
    const char* codigo;
    const char* descricao;
    // Null leaves MAPAVENDA null in CDOPERC.
    const char* mapaVenda;
    // These weights sum to 100, which SortearOperacao depends on.
    int peso;
};
const TOperacao OPERACOES[] = {
    {"5102", "VENDA DE MERCADORIA", "S", 68},
    {"5405", "VENDA C/ SUBSTITUIÇÃO TRIBUTÁRIA", "S", 12},
    {"5101", "VENDA DE PRODUÇÃO", nullptr, 8},
    {"5949", "REMESSA PARA CONSERTO", "N", 7},
    {"5910", "BONIFICAÇÃO", "N", 5},
};

// A weighted pick: x is drawn from 0 to total-1, then weights are subtracted until x goes
// negative. For example, x=70 over FILIAIS gives 35, then 10, then -10, which is index 2. A zero
// weight never turns x negative.
template <typename T>
int Sortear(TAleatorio& r, const T& lista) {
    int total = 0;
    for (const auto& e : lista) total += e.pesoPedidos;
    int x = r.Ate(total);
    for (int i = 0;; ++i) {
        x -= lista[i].pesoPedidos;
        if (x < 0) return i;
    }
}

// The same walk as Sortear, with a fixed total of 100. For example, x=85 gives 17, then 5, then
// -3, which is index 2, "5101".
int SortearOperacao(TAleatorio& r) {
    int x = r.Ate(100);
    for (int i = 0;; ++i) {
        x -= OPERACOES[i].peso;
        if (x < 0) return i;
    }
}

constexpr int N_PRODUTOS = 600;
constexpr int N_NAO_CADASTRADOS = 60;
constexpr int N_GRADES = 4;  // "0000" .. "0003"
constexpr int DIAS = 120;    // orders over the last 120 days, today included

struct TProduto {
    QByteArray codigo;
    // 0 means a single grade "0000"; otherwise each sale picks one of grades 1 to 3.
    int grade;      // 0, 1, 2
    double fator;   // standard units per sold unit
    double preco;   // selling price
};

// Current prices per branch, product and grade; NaN is null.
struct TPrecos {
    // Flat arrays laid out by I(). Both start as NaN, and NaN is later written as SQL null.
    std::vector<double> medio, custo;
    TPrecos() : medio(N_FILIAIS * N_PRODUTOS * N_GRADES, NAN), custo(N_FILIAIS * N_PRODUTOS * N_GRADES, NAN) {}
    // For example, branch 1, product 2, grade 3 gives (1·600+2)·4+3 = 2411.
    static int I(int f, int p, int g) { return (f * N_PRODUTOS + p) * N_GRADES + g; }
};

void NumeroOuNulo(TInsercao& ins, unsigned i, double v) {
    if (std::isnan(v))
        ins.Nulo(i);
    else
        ins.Numero(i, v);
}

// Loads every table; returns the counts.
TResumo Carregar(TFbSessao& s, const TOpcoes& op) {
    TResumo res;
    TAleatorio r(op.semente);
    // A fixed date in the options makes every date in the output repeatable.
    const QDate hoje = op.hoje.isValid() ? op.hoje : QDate::currentDate();
    long long desdeCommit = 0;
    // Commits whenever 200000 rows have been written since the last commit. Only rows in the order
    // phase are counted, with n=2 for an item plus its PRDNCAD row.
    auto contar = [&](long long n = 1) {
        desdeCommit += n;
        if (desdeCommit >= 200000) {
            s.Commit();
            desdeCommit = 0;
        }
    };

    {
        TInsercao ins(s, "INSERT INTO FILIAIS (CODEMPRESA, NOMEEMPRESA, FANTASIA, CIDADE, UF, FILIALATIVA)"
                         " VALUES (?, ?, ?, ?, ?, ?)");
        for (const auto& f : FILIAIS) {
            ins.Texto(0, f.codigo).Texto(1, W(f.nome)).Texto(2, W(f.nome)).Texto(3, W("FLORIANÓPOLIS")).Texto(4, "SC");
            // FILIALATIVA is set only when known. Executar resets it to null, so branch 05 gets
            // NULL.
            if (f.ativa) ins.Texto(5, f.ativa);
            ins.Executar();
            ++res.filiais;
        }
    }
    {
        TInsercao ins(s, "INSERT INTO VENDEND (CODVENDEDOR, NOME, COMISSAO, ATIVO) VALUES (?, ?, ?, ?)");
        for (int i = 0; i < N_VENDEDORES; ++i) {
            // The commission steps from 1.5 to 4.0 by 0.5.
            ins.Texto(0, Num(i + 1, 4)).Texto(1, W(VENDEDORES[i])).Numero(2, 1.5 + r.Ate(6) * 0.5).Texto(3, "S");
            ins.Executar();
            ++res.vendedores;
        }
    }
    // One customer per ten orders, kept between 200 and 20000. For example, 50000 orders give 5000
    // customers, and 100 orders give 200.
    const int nClientes = std::clamp(op.pedidos / 10, 200, 20000);
    {
        TInsercao ins(s, "INSERT INTO CLIENTE (CODCLIENTE, NOME, CIDADE, DATACADASTRO) VALUES (?, ?, ?, ?)");
        // Customer "00000000" is the walk-in consumer. Its city stays null, and its registration
        // date is 2000 days before today.
        ins.Texto(0, Num(0, 8)).Texto(1, "CONSUMIDOR FINAL").Data(3, hoje.addDays(-2000)).Executar();
        for (int i = 1; i < nClientes; ++i) {
            ins.Texto(0, Num(i, 8)).Texto(1, "CLIENTE " + Num(i, 6)).Texto(2, W("SÃO JOSÉ"));
            ins.Data(3, hoje.addDays(-r.Ate(3000))).Executar();
        }
        res.clientes = nClientes;
    }
    {
        TInsercao ins(s, "INSERT INTO CDOPERC (CODOPER, DESCRICAO, MAPAVENDA) VALUES (?, ?, ?)");
        for (const auto& o : OPERACOES) {
            ins.Texto(0, o.codigo).Texto(1, W(o.descricao));
            if (o.mapaVenda) ins.Texto(2, o.mapaVenda);
            ins.Executar();
        }
    }

    std::vector<TProduto> produtos;
    TPrecos precos;
    {
        TInsercao ins(s, "INSERT INTO PRODUTO (CODPROD, DESCRICAO, UNIDADE, GRADE, PR_ULT_ENT1, PRECOVENDA)"
                         " VALUES (?, ?, ?, ?, ?, ?)");
        TInsercao comp(s, "INSERT INTO COMPPROD (CODEMPRESA, CODPROD, CODGRADE, PRECOMEDIO, PRECOCUSTO, ESTOQUE)"
                          " VALUES (?, ?, ?, ?, ?, ?)");
        for (int p = 0; p < N_PRODUTOS; ++p) {
            TProduto prod;
            prod.codigo = Num(100001 + p, 6);
            const double x = r.Real();
            // About 60 % of products have a single grade, 20 % grade type 1 and 20 % type 2.
            prod.grade = x < 0.6 ? 0 : x < 0.8 ? 1 : 2;
            const bool caixa = r.Chance(0.1);
            prod.fator = caixa ? 12 : 1;
            // Squaring the draw skews costs toward the low end of 2 to 402.
            const double custo = Arred(2 + std::pow(r.Real(), 2) * 400, 2);
            prod.preco = Arred(custo * r.Entre(1.35, 2.1), 2);
            ins.Texto(0, prod.codigo).Texto(1, "PRODUTO " + Num(p + 1, 4)).Texto(2, caixa ? "CX" : "UN");
            ins.Numero(3, prod.grade).Numero(5, prod.preco);
            // About 3 % of products leave PR_ULT_ENT1 null.
            if (!r.Chance(0.03)) ins.Numero(4, Arred(custo * r.Entre(0.9, 1.1), 4));
            ins.Executar();
            for (int f = 0; f < N_FILIAIS; ++f) {
                // Products with grade 0 get one price row per branch. The others get rows for
                // "0000" to "0003" in every branch.
                for (int g = 0; g < (prod.grade == 0 ? 1 : N_GRADES); ++g) {
                    const double c = Arred(custo * r.Entre(0.95, 1.05), 4);
                    const double y = r.Real();
                    // About 8 % of average prices are zero and 4 % are null; the rest lie near
                    // cost.
                    const double m = y < 0.08 ? 0.0 : y < 0.12 ? NAN : Arred(custo * r.Entre(0.9, 1.1), 4);
                    precos.custo[TPrecos::I(f, p, g)] = c;
                    precos.medio[TPrecos::I(f, p, g)] = m;
                    comp.Texto(0, FILIAIS[f].codigo).Texto(1, prod.codigo).Texto(2, Num(g, 4));
                    NumeroOuNulo(comp, 3, m);
                    comp.Numero(4, c).Numero(5, r.Ate(500)).Executar();
                    ++res.precos;
                }
            }
            produtos.push_back(prod);
            ++res.produtos;
        }
    }

    TInsercao cab(s, "INSERT INTO PEDIDOC (CODEMPRESA, TIPOPEDIDO, CODPEDIDO, CODCLIENTE, CODVENDEDOR, CODVENDEDOR2,"
                     " CODOPER, DATAPEDIDO, FATURADO, TOTALPEDIDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    TInsercao item(s, "INSERT INTO PEDIDOI (CODEMPRESA, TIPOPEDIDO, CODPEDIDO, ITEM, CODCLIENTE, CODPROD, CODGRADE,"
                      " QUANTIDADE, QTDEUNIDPADRAO, PRECOUNITARIO, TOTALRATEADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    TInsercao ncad(s, "INSERT INTO PRDNCAD (CODEMPRESA, TIPOPEDIDO, CODPEDIDO, CODPROD, DESCRICAO, PRECOCUSTO)"
                      " VALUES (?, ?, ?, ?, ?, ?)");
    TInsercao mov(s, "INSERT INTO MVGERAL (CODMOV, CODEMPRESA, CODPROD, CODGRADE, DOCUMENTO, TIPOAGENTE, DT_MOVIMENTO,"
                     " TIPOMOV, ENTRADASAIDA, QUANTIDADE, PRECOMEDIO, PRECOCUSTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    TInsercao cger(s, "INSERT INTO CUSTOGERENCIAL (CODEMPRESA, CODPROD, CODGRADE, DATA, PRECOCUSTO) VALUES (?, ?, ?, ?, ?)");

    // Supplier entries: the stock movements that are not sales.
    int codMov = 0;
    // Every third product gets a 100-unit entry in branch 01, grade "0000". It is dated DIAS+10
    // days back, before any order, and priced from branch 0's grade-0 prices.
    for (int p = 0; p < N_PRODUTOS; p += 3) {
        mov.Numero(0, ++codMov).Texto(1, "01").Texto(2, produtos[p].codigo).Texto(3, "0000");
        mov.Texto(4, "NF" + Num(p + 1, 6)).Texto(5, "F").Data(6, hoje.addDays(-DIAS - 10)).Texto(7, "EN");
        mov.Texto(8, "E").Numero(9, 100).Numero(10, precos.medio[TPrecos::I(0, p, 0)]).Numero(11, precos.custo[TPrecos::I(0, p, 0)]);
        mov.Executar();
        ++res.movimentos;
    }

    // A running number per branch and order type (PV/VB). The first PV of a branch is "00000001",
    // and so is its first VB.
    std::array<std::array<int, 2>, N_FILIAIS> sequencia{};
    std::unordered_set<std::uint64_t> custosFeitos;
    std::vector<int> usados;
    for (int k = 0; k < op.pedidos; ++k) {
        const int f = Sortear(r, FILIAIS);
        const int t = r.Chance(0.85) ? 0 : 1;
        const QByteArray emp = FILIAIS[f].codigo;
        const QByteArray tipo = t == 0 ? "PV" : "VB";
        const QByteArray codPedido = Num(++sequencia[f][t], 8);
        const int dia = r.Ate(DIAS);
        const QDate data = hoje.addDays(-dia);
        // About 20 % of orders go to the walk-in consumer; the rest go to a customer from 1 to
        // nClientes-1.
        const QByteArray cliente = Num(r.Chance(0.2) ? 0 : 1 + r.Ate(nClientes - 1), 8);
        // Raising the draw to 1.6 favours low indices, so the first sellers sell most. For
        // example, a draw of 0.5 gives about 0.33, which is seller index 7.
        const int v1 = std::min(N_VENDEDORES_ATIVOS - 1, int(N_VENDEDORES_ATIVOS * std::pow(r.Real(), 1.6)));
        int v2 = -1;
        // An offset of 1 to 23 modulo 24 never lands on v1. For example, v1=23 with offset 1 gives
        // 0.
        if (r.Chance(0.15)) v2 = (v1 + 1 + r.Ate(N_VENDEDORES_ATIVOS - 1)) % N_VENDEDORES_ATIVOS;
        const double xf = r.Real();
        // About 70 % "S", 20 % "N", 5 % "X", and 5 % left null.
        const char* faturado = xf < 0.70 ? "S" : xf < 0.90 ? "N" : xf < 0.95 ? "X" : nullptr;
        const int operacao = SortearOperacao(r);
        const bool comMovimento = r.Chance(0.8);
        const int nItens = 1 + r.Ate(9);

        double total = 0;
        usados.clear();
        for (int i = 0; i < nItens; ++i) {
            const bool naoCadastrado = r.Chance(0.05);
            int p;
            // Unregistered products use indices -1 to -60, so both kinds share usados and no
            // product repeats within an order.
            do p = naoCadastrado ? -1 - r.Ate(N_NAO_CADASTRADOS) : r.Ate(N_PRODUTOS);
            while (std::find(usados.begin(), usados.end(), p) != usados.end());
            usados.push_back(p);

            // About 10 % of items have a fractional quantity from 0.1 to 5 with three decimals;
            // the rest have a whole quantity from 1 to 10.
            double qtd = r.Chance(0.1) ? Arred(r.Entre(0.1, 5), 3) : 1 + r.Ate(10);
            item.Texto(0, emp).Texto(1, tipo).Texto(2, codPedido).Numero(3, i + 1).Texto(4, cliente);
            if (naoCadastrado) {
                // For example, p=-7 becomes code "P0007".
                const QByteArray cod = "P" + Num(-p, 4);
                const double preco = Arred(r.Entre(5, 200), 2);
                const double totalItem = Arred(qtd * preco, 2);
                item.Texto(5, cod).Texto(6, "0000").Numero(7, qtd).Numero(8, qtd).Numero(9, preco).Numero(10, totalItem);
                item.Executar();
                ncad.Texto(0, emp).Texto(1, tipo).Texto(2, codPedido).Texto(3, cod).Texto(4, W("PRODUTO NÃO CADASTRADO"));
                ncad.Numero(5, Arred(preco * r.Entre(0.5, 0.8), 4)).Executar();
                total += totalItem;
                ++res.itensNaoCadastrados;
                ++res.itens;
                contar(2);
                continue;
            }
            const TProduto& prod = produtos[size_t(p)];
            // Multi-grade products sell only grades "0001" to "0003". "0000" appears for them only
            // in COMPPROD.
            const int g = prod.grade == 0 ? 0 : 1 + r.Ate(N_GRADES - 1);
            const QByteArray grade = Num(g, 4);
            const double preco = Arred(prod.preco * r.Entre(0.9, 1.0), 4);
            const double totalItem = Arred(qtd * preco, 2);
            // Boxes count as 12 standard units each.
            const double qtdPadrao = qtd * prod.fator;
            item.Texto(5, prod.codigo).Texto(6, grade).Numero(7, qtd).Numero(8, qtdPadrao).Numero(9, preco);
            item.Numero(10, totalItem).Executar();
            total += totalItem;
            ++res.itens;
            contar();

            if (comMovimento && r.Chance(0.95)) {
                const int ip = TPrecos::I(f, p, g);
                // About 5 % of movements get a zero average price. When the branch's average is
                // null, its cost is used as is, without the jitter.
                const double m = r.Chance(0.05) ? 0.0 : Arred(std::isnan(precos.medio[ip]) ? precos.custo[ip] : precos.medio[ip] * r.Entre(0.97, 1.03), 4);
                // About 5 % of movements get a null cost.
                const double c = r.Chance(0.05) ? NAN : Arred(precos.custo[ip] * r.Entre(0.97, 1.03), 4);
                mov.Numero(0, ++codMov).Texto(1, emp).Texto(2, prod.codigo).Texto(3, grade).Texto(4, codPedido);
                mov.Texto(5, "C").Data(6, data).Texto(7, tipo).Texto(8, "S").Numero(9, qtdPadrao).Numero(10, m);
                NumeroOuNulo(mov, 11, c);
                mov.Executar();
                ++res.movimentos;
                contar();
            }
            // Managerial cost for about 70 % of (branch, product, grade, day),
            // chosen by the key itself so every sale of that key agrees.
            const std::uint64_t chave = ((std::uint64_t(f) * N_PRODUTOS + std::uint64_t(p)) * N_GRADES + std::uint64_t(g)) * 4096 +
                                        std::uint64_t(dia);
            // Only the first sale of a key can write a row. Its 70 % test uses a separate
            // generator, so that test never advances r.
            if (custosFeitos.insert(chave).second && TAleatorio(chave ^ op.semente).Real() < 0.7) {
                cger.Texto(0, emp).Texto(1, prod.codigo).Texto(2, grade).Data(3, data);
                cger.Numero(4, Arred(precos.custo[TPrecos::I(f, p, g)] * r.Entre(0.95, 1.1), 4)).Executar();
                ++res.custosGerenciais;
                contar();
            }
        }
        // The header is written after its items because TOTALPEDIDO is their sum. Seller index i
        // is stored as code Num(i+1, 4).
        cab.Texto(0, emp).Texto(1, tipo).Texto(2, codPedido).Texto(3, cliente).Texto(4, Num(v1 + 1, 4));
        if (v2 >= 0) cab.Texto(5, Num(v2 + 1, 4));
        cab.Texto(6, OPERACOES[operacao].codigo).Data(7, data);
        if (faturado) cab.Texto(8, faturado);
        cab.Numero(9, Arred(total, 2)).Executar();
        ++res.pedidos;
        contar();
    }
    return res;
}

}  // namespace

// Index i matches seller code Num(i+1, 4) in VENDEND.
QString NomeVendedor(int indice) { return QString::fromUtf8(VENDEDORES[indice]); }
int QuantidadeVendedores() { return N_VENDEDORES; }

TResumo GerarBanco(const QString& caminho, const TOpcoes& opcoes) {
    if (opcoes.pedidos < 0) throw std::invalid_argument("o número de pedidos não pode ser negativo");
    const QString destino = QFileInfo(caminho).absoluteFilePath();
    // The process id keeps concurrent runs from sharing a temporary file. Any leftover from an
    // earlier run with the same id is removed first.
    const QString temporario = destino + QStringLiteral(".tmp-%1").arg(::getpid());
    QFile::remove(temporario);
    TResumo res;
    try {
        QElapsedTimer relogio;
        relogio.start();
        TFbSessao s = TFbSessao::Criar(temporario, 1);
        for (const QString& sql : SqlTabelas()) s.Executar(sql);
        s.Commit();
        res = Carregar(s, opcoes);
        s.Commit();
        res.segundosCarga = relogio.elapsed() / 1000.0;
        relogio.restart();
        // Each key statement is committed on its own before the next one runs.
        for (const QString& sql : SqlChaves()) {
            s.Executar(sql);
            s.Commit();
        }
        for (const QString& sql : SqlIndices()) s.Executar(sql);
        s.Commit();
        for (const QString& sql : SqlPermissoes()) s.Executar(sql);
        // Fechar commits the permissions and detaches, which the rename needs to see a finished
        // file.
        s.Fechar();
        res.segundosIndices = relogio.elapsed() / 1000.0;
    } catch (...) {
        QFile::remove(temporario);
        throw;
    }
    // The temporary file sits in the destination's directory, so the rename replaces an existing
    // database in one step on POSIX.
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(destino).constData()) != 0) {
        QFile::remove(temporario);
        throw std::runtime_error("não foi possível gravar " + destino.toStdString());
    }
    return res;
}

void EscreverIni(const QString& ini, const QString& caminhoBanco) {
    // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
    // any earlier INI as it was.
    QSaveFile f(ini);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("não foi possível gravar " + ini.toStdString() + ": " + f.errorString().toStdString());
    const QString texto = QStringLiteral(
                              "[Configuracoes]\n"
                              "LocRem=L\n"
                              "Servidor=\n"
                              "Protocolo=\n"
                              "CaminhoBanco=%1\n"
                              "Usuario=SYSDBA\n"
                              "Senha=masterkey\n"
                              "Filial=01\n")
                              .arg(QFileInfo(caminhoBanco).absoluteFilePath());
    f.write(texto.toUtf8());
    if (!f.commit())
        throw std::runtime_error("não foi possível gravar " + ini.toStdString() + ": " + f.errorString().toStdString());
}

}  // namespace retail
