#include "config/TConfig.h"
#include "db/TConexao.h"
#include "db/TBancoDados.h"
#include "db/TQuery.h"

#include <memory>

QString NomeFilial(const QString& codigo) {
    QString resultado;
    // Declared in reverse order of release: the query goes first, then the
    // connection (which detaches), then the settings - also when an error
    // leaves this function.
    std::unique_ptr<TConfig> config;
    std::unique_ptr<TConexao> conexao;
    std::unique_ptr<TQuery> qry;

    config = std::make_unique<TConfig>();
    config->CarregarIni();
    conexao = std::make_unique<TConexao>();
    conexao->setConfiguracao(config->LocRem(), config->Protocolo(), config->Servidor(), config->CaminhoBanco(),
                             config->Usuario(), config->Senha());
    conexao->conectarBanco();

    qry = std::make_unique<TQuery>(conexao->getBancoDados(), conexao->getTransaction());
    qry->Close();
    qry->SQLClear();
    qry->SQLAdd(QStringLiteral("SELECT NOMEEMPRESA FROM FILIAIS      "));
    qry->SQLAdd(QStringLiteral("WHERE FILIAIS.CODEMPRESA = :CodFilial"));
    qry->ParamAsString(QStringLiteral("CodFilial"), codigo);
    qry->Open();
    const QString nome = qry->FieldAsString(QStringLiteral("NOMEEMPRESA"));
    if (!nome.isEmpty()) resultado = nome;
    qry->Close();
    return resultado;
}
