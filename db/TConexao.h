#pragma once
// The connection object: one attachment to the retail database and one
// transaction, shared by every query of the run.
//
// A local database (`LocRem` other than "R") is attached through the Firebird
// server on this machine whenever one answers there ("localhost:" followed by
// the path); only when none answers is the file opened with the embedded
// engine. The embedded engine takes the file for itself - no server and no
// other program can open it while the attachment lives - so an embedded
// attachment is held only for the length of a reading (IniciarLeitura) and
// dropped when it ends. An attachment through a server stays for the run.
//
// RANK_FB_SERVIDOR_LOCAL (environment, for tests and benchmarks): the server
// part of that loopback name, "localhost" when unset (for example
// "localhost/3051" for another port). Set but empty, no server is tried and a
// local database always opens with the embedded engine.
//
// Threads: the ranking reads on a worker thread, the settings dialog reads
// the branch list on the user-interface thread. The connection is used by
// one thread at a time: a reading (IniciarLeitura) holds the connection's
// lock from its start to its end, and conectarBanco and LiberarArquivo take
// it too, so a thread that asks while another thread reads waits until that
// reading ends. Queries must be run, and their rows read, inside a reading.
// CancelarOperacao is the one call made from another thread while a reading
// runs.
#include "db/TParametrosConexao.h"

#include <memory>
#include <mutex>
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
    // raised as std::runtime_error with the client library's text. A local
    // database goes to the server on this machine first and falls back to the
    // embedded engine only when no server answers (a login error, a missing
    // file and every other answer of the server go to the caller).
    bool conectarBanco();
    bool conectado() const;
    TBancoDados* getBancoDados() const;
    TTransacao* getTransaction() const;

    // The database name the stored settings give (local path, TCP, named pipe, SPX forms).
    QString NomeBanco() const;

    // The cause of a database error for the error log: the database name last
    // tried (the server's loopback form or the file itself), the client
    // library's text and its error codes. Never the password.
    QString DescreverErro(const std::exception& erro) const;
    // The same error as the user reads it (a box, the views' tooltip): in
    // Portuguese, naming the database as configured and what to check
    // (TextoFalhaBanco, db/FalhaBanco.h).
    QString ExplicarErro(const std::exception& erro) const;

    // One reading on the shared attachment (a refresh, the branch list). While
    // it lives the attachment and its transaction are there to run statements
    // and read their rows; when the last one ends, an embedded attachment is
    // rolled back and detached (the rows of the queries bound to it go too).
    // Move-only; a default-constructed one stands for no reading. It must end
    // before its connection object is destroyed, on the thread that started it.
    class TLeitura {
    public:
        TLeitura() = default;
        TLeitura(TLeitura&& outra) noexcept;
        TLeitura& operator=(TLeitura&& outra) noexcept;
        ~TLeitura();

    private:
        friend class TConexao;
        explicit TLeitura(TConexao* conexao) : FConexao(conexao) {}
        void Terminar() noexcept;
        TConexao* FConexao = nullptr;
    };
    // Starts a reading. Outside any other reading, a connection that is not
    // attached, or attached with the embedded engine, connects again
    // (conectarBanco: the server first, so the gadget moves to a server that
    // has started since), and raises as conectarBanco does. An attachment
    // through a server is kept as it is; reconnecting after a lost one is the
    // caller's, as before. Readings nest; only the outermost one detaches.
    [[nodiscard]] TLeitura IniciarLeitura();
    // Detaches an embedded attachment when no reading runs, so the file is
    // free while the program idles (after the start-up connected). Nothing
    // happens to an attachment through a server.
    void LiberarArquivo();
    // True while the attachment is the embedded engine's.
    bool Embarcado() const;
    // Cancels the statement running on the attachment, from any thread,
    // without waiting for the connection's lock: the reading that runs it
    // ends with the engine's cancel error. Used when the program closes
    // during a reading.
    void CancelarOperacao();

private:
    // The loopback name of the local database ("localhost:" + path), or empty
    // when no server is to be tried.
    QString NomeNoServidorLocal() const;

    QString FLocRem, FProtocolo, FServidor, FCaminhoBanco, FUsuario, FSenha;
    std::unique_ptr<TBancoDados> FIBDataPanora;
    std::unique_ptr<TTransacao> FIBTransPanora;
    bool FEmbarcado = false;
    int FLeituras = 0;
    // Held by the thread that reads, for the whole reading (readings nest on
    // one thread).
    std::recursive_mutex FUso;
};

// Name of the branch `codigo`, read with a short-lived connection of its own
// made from `parametros`; empty when there is no such row. The connection is
// gone when this returns, also when it raises.
QString NomeFilial(const TParametrosConexao& parametros, const QString& codigo);
