#include "ranking/LeituraRanking.h"

#include "config/TConfig.h"
#include "db/ErroBanco.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "ranking/Conversoes.h"
#include "ranking/MaisVendidos.h"

#include <memory>

namespace {

// MaisVendidos on the shared connection, reconnecting first when the
// connection was lost.
void AbreConsultas(const TConfig& config, TConexao& conexao, bool& reconectar, std::unique_ptr<TQuery>& QryMVd,
                   std::unique_ptr<TQuery>& QryTotMVd) {
    // After a lost connection (server restarted, network cut) the shared
    // attachment is made again before anything runs on it.
    bool reconectou = false;
    if (reconectar || !conexao.conectado()) {
        reconectar = true;
        conexao.conectarBanco();
        reconectar = false;
        reconectou = true;
    }
    try {
        MaisVendidos(config, conexao, QryMVd, QryTotMVd);
    } catch (const std::exception& erro) {
        if (!ErroConexaoPerdida(erro)) throw;
        // The loss was found only now: reconnect and run the statements once
        // more, unless this reading has just reconnected.
        reconectar = true;
        if (reconectou) throw;
        conexao.conectarBanco();
        reconectar = false;
        MaisVendidos(config, conexao, QryMVd, QryTotMVd);
    }
}

TMedidasRanking Medidas(const TQuery& q) {
    TMedidasRanking m;
    m.Quantidade = q.FieldAsFloat(QStringLiteral("QUANTIDADE"));
    m.Venda = q.FieldAsFloat(QStringLiteral("TOTVENDA"));
    m.Custo = q.FieldAsFloat(QStringLiteral("TOTCUSTO"));
    m.Lucro = q.FieldAsFloat(QStringLiteral("TOTLUCRO"));
    return m;
}

// The ranked statement returns at most seven rows ("FIRST 7").
constexpr size_t MAX_LINHAS = 7;

}  // namespace

TRanking LerRanking(const TConfig& config, TConexao& conexao, bool& reconectar) {
    TRanking ranking;
    ranking.DataInicial = config.DataInicial();
    ranking.DataFinal = config.DataFinal();
    ranking.Empresa = config.Empresa();

    if (!config.Empresa().isEmpty()) {
        const TConfig ini = CarregarConfigBanco();  // the database section as the file holds it now
        const TParametrosConexao banco{ini.LocRem(),       ini.Protocolo(), ini.Servidor(),
                                       ini.CaminhoBanco(), ini.Usuario(),   ini.Senha()};
        try {
            ranking.NomeFilial = NomeFilial(banco, config.Empresa());
        } catch (const std::exception& erro) {
            // The branch name is read first: a code longer than the branch
            // table's column is refused there.
            ConfereEmpresaRecusada(config.Empresa(), erro, conexao.DescreverErro(erro));
            throw;
        }
    }

    // The statements of this reading go when it ends, however it ends; the
    // reading (and with it an embedded attachment) ends after them.
    const TConexao::TLeitura leitura = conexao.IniciarLeitura();
    std::unique_ptr<TQuery> QryMVd, QryTotMVd;
    AbreConsultas(config, conexao, reconectar, QryMVd, QryTotMVd);

    for (QryMVd->First(); !QryMVd->Eof() && ranking.Linhas.size() < MAX_LINHAS; QryMVd->Next()) {
        TLinhaRanking linha;
        linha.Codigo = QryMVd->FieldAsString(QStringLiteral("CODVENDEDOR"));
        linha.Nome = QryMVd->FieldAsString(QStringLiteral("NOME"));
        linha.Medidas = Medidas(*QryMVd);
        ranking.Linhas.push_back(std::move(linha));
    }
    ranking.Listar = LeInteiroConfig(QStringLiteral("Listar"), config.Listar(), UsoIntervalo(0, 2));
    ranking.Totais = Medidas(*QryTotMVd);
    ranking.LidoEm = QDateTime::currentDateTime();
    return ranking;
}
