#include "ranking/TrabalhadorRanking.h"

#include "config/RegistroErros.h"

#include "db/TConexao.h"
#include "ranking/LeituraRanking.h"

#include <QMetaObject>
#include <exception>

TTrabalhadorRanking::TTrabalhadorRanking(QObject* receptor, TAoConcluir aoConcluir)
    : FReceptor(receptor), FAoConcluir(std::move(aoConcluir)) {}

TTrabalhadorRanking::~TTrabalhadorRanking() { Encerrar(); }

void TTrabalhadorRanking::Ler(TConfig config, TConexao* conexao) {
    std::lock_guard trava(FTrava);
    if (FParar) return;
    FPedido = std::move(config);
    FConexaoPedido = conexao;
    // The thread starts with the first reading and stays for the next ones.
    if (!FThread.joinable()) FThread = std::thread([this] { Executar(); });
    FSinal.notify_one();
}

void TTrabalhadorRanking::Encerrar() {
    {
        std::lock_guard trava(FTrava);
        FParar = true;
        FPedido.reset();
        // Under the lock: the reading cannot end and its connection go away
        // between this look and the cancel.
        if (FConexaoAtual) FConexaoAtual->CancelarOperacao();
    }
    FSinal.notify_one();
    if (FThread.joinable()) FThread.join();
}

void TTrabalhadorRanking::Executar() {
    for (;;) {
        TConfig config;
        TConexao* conexao = nullptr;
        {
            std::unique_lock trava(FTrava);
            FSinal.wait(trava, [this] { return FParar || FPedido.has_value(); });
            if (FParar) return;
            config = std::move(*FPedido);
            FPedido.reset();
            conexao = FConexaoPedido;
            FConexaoAtual = conexao;
        }

        TResultadoLeitura resultado;
        try {
            if (!conexao) throw std::runtime_error("Conexão com o banco de dados não definida.");
            resultado.Ranking = LerRanking(config, *conexao, FReconectar);
        } catch (const std::exception& e) {
            resultado.Erro = QString::fromUtf8(e.what());
            // An error that carries its cause keeps its text and its cause (a
            // setting that cannot be used: none, or the database's refusal).
            // Any other is told to the user in Portuguese, with the database
            // and what to check, and to the log with the database tried, the
            // client library's text and its codes.
            if (dynamic_cast<const TErroComCausa*>(&e) || !conexao) {
                resultado.Causa = CausaDoErro(e);
            } else {
                resultado.Erro = conexao->ExplicarErro(e);
                resultado.Causa = conexao->DescreverErro(e);
            }
            if (resultado.Erro.isEmpty()) resultado.Erro = QStringLiteral("Erro desconhecido.");
        } catch (...) {
            resultado.Erro = QStringLiteral("Erro desconhecido.");
        }
        resultado.Quando = QDateTime::currentDateTime();

        {
            std::lock_guard trava(FTrava);
            FConexaoAtual = nullptr;
            if (FParar) return;  // cancelled by the close: nobody waits for it
        }
        // Handed to the receiver's thread; dropped by Qt if the receiver is gone.
        QMetaObject::invokeMethod(
            FReceptor, [aoConcluir = FAoConcluir, resultado = std::move(resultado)] { aoConcluir(resultado); },
            Qt::QueuedConnection);
    }
}
