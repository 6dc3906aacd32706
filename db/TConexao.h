#pragma once
// The connection object: one attachment to the retail database and one
// transaction, shared by every query of the run.
#include "db/TParametrosConexao.h"

#include <memory>
#include <QString>

class TBancoDados;  // the attachment object (db/TBancoDados.h)
class TTransacao;   // the transaction object (db/TBancoDados.h)

class TConexao {
public:
    TConexao();
    ~TConexao();
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    void setConfiguracao(const QString& LocRem, const QString& Protocolo, const QString& Servidor,
                         const QString& CaminhoBanco, const QString& Usuario, const QString& Senha);
    void setConfiguracao(const TParametrosConexao& parametros);
    // (Re)connects with the stored settings and starts the transaction. Attach
    // failures are retried (three attempts, one second apart); the last one is
    // raised as std::runtime_error with the client library's text.
    bool conectarBanco();
    bool conectado() const;
    TBancoDados* getBancoDados() const;
    TTransacao* getTransaction() const;

    // The database name the stored settings give (local path, TCP, named pipe, SPX forms).
    QString NomeBanco() const;

private:
    QString FLocRem, FProtocolo, FServidor, FCaminhoBanco, FUsuario, FSenha;
    std::unique_ptr<TBancoDados> FIBDataPanora;
    std::unique_ptr<TTransacao> FIBTransPanora;
};

// Name of the branch `codigo`, read with a short-lived connection of its own
// made from `parametros`; empty when there is no such row. The connection is
// gone when this returns, also when it raises.
QString NomeFilial(const TParametrosConexao& parametros, const QString& codigo);
