// retail-devdb: creates the development copy of the retail database.
#include "tools/RetailGerador.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

namespace {

const char* const AJUDA =
    "Uso: retail-devdb DBFILE [--orders N] [--seed S] [--ini FILE]\n"
    "\n"
    "Cria (ou substitui) DBFILE, um banco de dados de desenvolvimento no formato do\n"
    "sistema de varejo (dialeto SQL 1), aberto pelo motor embutido do Firebird.\n"
    "\n"
    "  --orders N  quantidade de pedidos (padrão 10000; cerca de 5 itens por pedido,\n"
    "              200000 pedidos dão cerca de 1 milhão de itens)\n"
    "  --seed S    semente dos dados (padrão 1); mesma semente e mesmo dia, mesmos dados\n"
    "  --ini FILE  grava FILE com a seção [Configuracoes] apontando para DBFILE\n"
    "  --help      mostra esta ajuda\n";

// Prints the error and then the whole help text to stderr, and returns 2 so that usage errors can
// be told apart from generation failures, which return 1.
int Uso(const char* erro) {
    std::fprintf(stderr, "retail-devdb: %s\n\n%s", erro, AJUDA);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // Drops the program name, so only the user's arguments are parsed.
    args.removeFirst();

    QString banco, ini;
    retail::TOpcoes opcoes;
    // Options and the database path may appear in any order. Each option that takes a value
    // consumes the next argument.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Advances `i` past the consumed value. If the option is the last argument, it throws
        // instead, and the catch below turns that into a usage error.
        auto valor = [&](const char* nome) -> QString {
            if (i + 1 >= args.size()) throw std::invalid_argument(std::string(nome) + " precisa de um valor");
            return args[++i];
        };
        try {
            if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
                std::fputs(AJUDA, stdout);
                return 0;
            } else if (a == QLatin1String("--orders")) {
                bool ok = false;
                // A non-numeric value leaves `ok` false. Zero orders is accepted.
                opcoes.pedidos = valor("--orders").toInt(&ok);
                if (!ok || opcoes.pedidos < 0) return Uso("--orders precisa de um número inteiro não negativo");
            } else if (a == QLatin1String("--seed")) {
                bool ok = false;
                opcoes.semente = valor("--seed").toULongLong(&ok);
                if (!ok) return Uso("--seed precisa de um número inteiro não negativo");
            } else if (a == QLatin1String("--ini")) {
                ini = valor("--ini");
            } else if (a.startsWith(QLatin1String("--"))) {
                return Uso(qPrintable(QStringLiteral("opção desconhecida: ") + a));
            } else if (banco.isEmpty()) {
                banco = a;
            } else {
                return Uso("mais de um arquivo de banco de dados");
            }
        } catch (const std::invalid_argument& e) {
            return Uso(e.what());
        }
    }
    // Checked after the loop, so the path may follow the options.
    if (banco.isEmpty()) return Uso("falta o arquivo de banco de dados");

    try {
        const retail::TResumo r = retail::GerarBanco(banco, opcoes);
        std::printf("%s: %lld pedidos, %lld itens (%lld não cadastrados), %lld movimentos, %lld custos gerenciais;"
                    " carga %.1f s, chaves e índices %.1f s\n",
                    qPrintable(banco), r.pedidos, r.itens, r.itensNaoCadastrados, r.movimentos, r.custosGerenciais,
                    r.segundosCarga, r.segundosIndices);
        // The INI is written only after the database was generated, so a failed generation never
        // leaves an INI pointing at a missing or stale file.
        if (!ini.isEmpty()) {
            retail::EscreverIni(ini, banco);
            std::printf("%s: configuração gravada\n", qPrintable(ini));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "retail-devdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
