#include "db/TBancoDados.h"
#include "db/TConexao.h"
#include "db/TQuery.h"

#include <memory>

QString NomeFilial(const TParametrosConexao& parametros, const QString& codigo) {
    QString resultado;
    // Declared in reverse order of release: the query goes first, then the
    // connection (which detaches) - also when an error leaves this function.
    std::unique_ptr<TConexao> conexao;
    std::unique_ptr<TQuery> qry;

    conexao = std::make_unique<TConexao>();
    conexao->setConfiguracao(parametros);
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
