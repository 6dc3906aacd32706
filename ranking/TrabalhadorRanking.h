#pragma once
// The ranking's worker: one thread that runs the readings of the ranking
// (LerRanking) off the user-interface thread, one at a time, and hands each
// result back on the thread of a receiver object.
//
// Closing: Encerrar (and the destructor) cancels the statement running at
// that moment (the client library's cancel call on the attachment), so the
// program never waits for the database engine to finish a long statement,
// then waits for the thread to end. The result of a reading cancelled this
// way is never delivered.
#include "config/TConfig.h"
#include "ranking/TRanking.h"

#include <QObject>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class TConexao;

// What a reading gave: the ranking, or the error's text.
struct TResultadoLeitura {
    std::optional<TRanking> Ranking;
    QString Erro;      // for the user: a database failure in Portuguese, with what to check
    QString Causa;     // for the error log: the database tried, the client library's text, the codes
    QDateTime Quando;  // when the reading ended
};

class TTrabalhadorRanking {
public:
    using TAoConcluir = std::function<void(const TResultadoLeitura&)>;

    // Results are delivered to `aoConcluir` on the thread of `receptor`,
    // through its event loop; nothing is delivered once it is destroyed. The
    // receiver ends the worker (Encerrar) before it goes.
    TTrabalhadorRanking(QObject* receptor, TAoConcluir aoConcluir);
    ~TTrabalhadorRanking();
    TTrabalhadorRanking(const TTrabalhadorRanking&) = delete;
    TTrabalhadorRanking& operator=(const TTrabalhadorRanking&) = delete;

    // Starts a reading of `config` (a copy, taken by the caller on its own
    // thread) through `conexao`. The caller starts a reading only when the
    // previous one was delivered: one reading at a time. Nothing happens
    // after Encerrar.
    void Ler(TConfig config, TConexao* conexao);
    // Cancels the running statement, if any, and ends the thread. Idempotent.
    void Encerrar();

private:
    void Executar();

    QObject* FReceptor;  // outlives the thread: its owner ends it first
    TAoConcluir FAoConcluir;

    std::mutex FTrava;
    std::condition_variable FSinal;
    // The next reading to run, with its connection.
    std::optional<TConfig> FPedido;
    TConexao* FConexaoPedido = nullptr;
    // The connection of the reading running now (for the cancel).
    TConexao* FConexaoAtual = nullptr;
    bool FParar = false;
    // Set after a reading failed on a lost connection: the next one reconnects
    // first. Used on the worker thread only.
    bool FReconectar = false;
    std::thread FThread;
};
