#pragma once
// The attachment object and the transaction object of a connection: thin
// owners of the client library's IAttachment and ITransaction.
#include "db/FbRef.h"

#include <QString>
#include <QStringList>
#include <mutex>
#include <set>

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

class TTransacao;

// Something bound to an attachment or a transaction (a query) that must let go
// of its handles when they go away.
class TUsuarioConexao {
public:
    virtual void ConexaoEncerrada() = 0;  // close: the handles are about to be invalid
    virtual void ObjetoDestruido(const void* objeto) = 0;  // forget the pointer
protected:
    ~TUsuarioConexao() = default;
};

// The users bound to an attachment or a transaction. Queries made on one
// thread may register while the connection is used on another (see
// TConexao): the list has its own lock.
class TListaUsuarios {
public:
    void Registrar(TUsuarioConexao* u);
    void Desregistrar(TUsuarioConexao* u);

protected:
    ~TListaUsuarios() = default;
    // A copy, so the users are called without the lock held.
    std::set<TUsuarioConexao*> Usuarios() const;

private:
    mutable std::mutex FTrava;
    std::set<TUsuarioConexao*> FUsuarios;
};

class TBancoDados : public TListaUsuarios {
public:
    TBancoDados();
    ~TBancoDados();  // rolls back the default transaction and detaches
    TBancoDados(const TBancoDados&) = delete;
    TBancoDados& operator=(const TBancoDados&) = delete;

    void setDatabaseName(const QString& nome) { FDatabaseName = nome; }
    const QString& DatabaseName() const { return FDatabaseName; }
    // Attachment parameters, one "name=value" a line; "user_name",
    // "password" and "connect_timeout" (whole seconds) are understood,
    // anything else raises on Open.
    void setParams(const QStringList& params) { FParams = params; }
    const QStringList& Params() const { return FParams; }
    // No dialog ever asks for credentials; kept so the setting reads as it does
    // on the other platform.
    void setLoginPrompt(bool v) { FLoginPrompt = v; }
    bool LoginPrompt() const { return FLoginPrompt; }
    void setDefaultTransaction(TTransacao* t) { FDefaultTransaction = t; }
    TTransacao* DefaultTransaction() const { return FDefaultTransaction; }

    // One attach attempt; raises TErroBanco with the client library's text.
    void Open();
    // Rolls back the default transaction when active, then detaches. A detach
    // that fails (connection already gone) still drops the handle.
    void Close();
    // Attached, and no error has said the connection was lost since.
    bool Connected() const;

    // Dialect statements are prepared in: 3 before attaching, then lowered to
    // the database's own dialect.
    int SQLDialect() const { return FSQLDialect; }
    int DBSQLDialect() const { return FDBSQLDialect; }

    Firebird::IAttachment* Handle() const { return FHandle.get(); }
    // Cancels the statement running on this attachment now, from any thread:
    // it ends with the engine's "operation was cancelled" error on the thread
    // that runs it. Asked while no statement runs, the next call on the
    // attachment raises that error instead. Nothing happens without an
    // attachment; errors of the cancel itself are ignored.
    void CancelarOperacao();
    // Called when an operation on this attachment reported a lost connection.
    void MarcarConexaoPerdida() { FPerdida = true; }

private:
    QString FDatabaseName;
    QStringList FParams;
    bool FLoginPrompt = true;
    TTransacao* FDefaultTransaction = nullptr;
    fb::Ref<Firebird::IAttachment> FHandle;
    int FSQLDialect = 3;
    int FDBSQLDialect = 3;
    bool FPerdida = false;
    // Guards FHandle's changes against CancelarOperacao on another thread.
    mutable std::mutex FTravaHandle;
};

class TTransacao : public TListaUsuarios {
public:
    TTransacao();
    ~TTransacao();  // rolls back when active
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;

    void setDefaultDatabase(TBancoDados* b) { FDefaultDatabase = b; }
    TBancoDados* DefaultDatabase() const { return FDefaultDatabase; }

    // Starts a read-only, read-committed transaction on the default database
    // (the gadget only reads, sees what others commit and never holds back
    // garbage collection).
    void StartTransaction();
    // Rolls back; the handle is dropped even when the rollback fails.
    void Rollback();
    bool InTransaction() const { return static_cast<bool>(FHandle); }
    Firebird::ITransaction* Handle() const { return FHandle.get(); }

private:
    void Notificar();
    TBancoDados* FDefaultDatabase = nullptr;
    fb::Ref<Firebird::ITransaction> FHandle;
};
