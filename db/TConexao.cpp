#include "db/TConexao.h"

#include "db/ErroBanco.h"
#include "db/FalhaBanco.h"
#include "db/FbApi.h"
#include "db/TBancoDados.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {
constexpr int TENTATIVAS_ANEXAR = 3;
constexpr auto PAUSA_ENTRE_TENTATIVAS = std::chrono::seconds(1);
// How long one attach waits for the server, in seconds: the TCP connect and
// the opening exchange of the protocol together (a server that accepts the
// connection and never answers included). Without it the client library
// waits its own default of 180 s per attempt. Three attempts, each with its
// loopback try and its embedded fallback, stay within about 20 s.
constexpr int ESPERA_SERVIDOR_SEGUNDOS = 5;
const char* const VAR_SERVIDOR_LOCAL = "RANK_FB_SERVIDOR_LOCAL";

// True when the attach failed because no server answered (nothing listening,
// network unreachable, the host name not found, the connection dropped before
// the server spoke): the client library reports all of these as a network
// error first. A server that answers - refusing the login, not finding the
// file, anything else - reports its own error.
bool NenhumServidorRespondeu(const TErroBanco& erro) {
    return !erro.Codigos().empty() && erro.Codigos().front() == isc_network_error;
}
}  // namespace

TConexao::TConexao()
    : FIBDataPanora(std::make_unique<TBancoDados>()), FIBTransPanora(std::make_unique<TTransacao>()) {}

TConexao::~TConexao() {
    // The attachment first (rolling back and detaching), then the transaction.
    FIBDataPanora.reset();
    FIBTransPanora.reset();
}

void TConexao::setConfiguracao(const QString& LocRem, const QString& Protocolo, const QString& Servidor,
                               const QString& CaminhoBanco, const QString& Usuario, const QString& Senha) {
    FLocRem = LocRem;
    FProtocolo = Protocolo;
    FServidor = Servidor;
    FCaminhoBanco = CaminhoBanco;
    FUsuario = Usuario;
    FSenha = Senha;
}

void TConexao::setConfiguracao(const TParametrosConexao& p) {
    setConfiguracao(p.LocRem, p.Protocolo, p.Servidor, p.CaminhoBanco, p.Usuario, p.Senha);
}

// Why "localhost:" and not the bare path: the client library hands a name to
// its providers in the order of `Providers` in firebird.conf (by default
// Remote, Engine12, Loopback). Remote takes only names that carry a server
// ("host:path", "host/port:path", "\\host\path", "inet://..."); a bare path
// goes on to Engine12, the embedded engine, which opens the file itself
// whenever this process can, and reaches Loopback (the same path through the
// server on this machine) only when the engine is missing or could not open
// the file. A bare path therefore never asks the server first, and an engine
// that gets the file keeps the server out. "localhost:" + path goes to the
// server over TCP on the loopback interface whatever firebird.conf says, with
// the same attachment parameters; the bare path is kept for the embedded
// engine when nobody answers there. (Choosing the providers for one
// attachment would need a configuration parameter in the attachment's
// parameters, which carry only the user name, the password and the connect
// timeout.)
QString TConexao::NomeNoServidorLocal() const {
    QString servidor = QStringLiteral("localhost");
    if (qEnvironmentVariableIsSet(VAR_SERVIDOR_LOCAL)) servidor = qEnvironmentVariable(VAR_SERVIDOR_LOCAL);
    if (servidor.isEmpty()) return QString();
    return servidor + QLatin1Char(':') + FCaminhoBanco;
}

QString TConexao::NomeBanco() const {
    if (FLocRem != QLatin1String("R")) return FCaminhoBanco;
    if (FProtocolo == QLatin1String("0")) return FServidor + QLatin1Char(':') + FCaminhoBanco;
    if (FProtocolo == QLatin1String("1")) return QStringLiteral("\\\\") + FServidor + QLatin1Char('\\') + FCaminhoBanco;
    if (FProtocolo == QLatin1String("2")) return FServidor + QLatin1Char('@') + FCaminhoBanco;
    return FIBDataPanora->DatabaseName();  // unknown protocol: the name stays as it was
}

QString TConexao::DescreverErro(const std::exception& erro) const {
    QString nome = FIBDataPanora->DatabaseName();
    if (nome.isEmpty()) nome = NomeBanco();
    return QStringLiteral("banco \"%1\": %2").arg(nome, DescreverErroBanco(erro));
}

QString TConexao::ExplicarErro(const std::exception& erro) const {
    // The texts name the server and the path; the password is left out here.
    return TextoFalhaBanco(erro, {FLocRem, FProtocolo, FServidor, FCaminhoBanco, FUsuario, QString()});
}

bool TConexao::conectarBanco() {
    std::lock_guard uso(FUso);
    bool resultado = false;
    if (FIBTransPanora->InTransaction()) FIBTransPanora->Rollback();
    if (FIBDataPanora->Handle()) FIBDataPanora->Close();
    FEmbarcado = false;
    const bool local = FLocRem != QLatin1String("R");
    const QString nome = NomeBanco();
    const QString noServidor = local ? NomeNoServidorLocal() : QString();
    FIBDataPanora->setDatabaseName(nome);
    FIBDataPanora->setLoginPrompt(false);
    // The user name and the password, and a third parameter that bounds the
    // wait for the server (see ESPERA_SERVIDOR_SEGUNDOS).
    FIBDataPanora->setParams({QStringLiteral("user_name=") + FUsuario, QStringLiteral("password=") + FSenha,
                              QStringLiteral("connect_timeout=") + QString::number(ESPERA_SERVIDOR_SEGUNDOS)});
    FIBDataPanora->setDefaultTransaction(FIBTransPanora.get());
    FIBTransPanora->setDefaultDatabase(FIBDataPanora.get());

    // A bounded number of attempts; the last failure goes to the caller. A
    // local database: each attempt asks the server on this machine first.
    for (int tentativa = 1; !FIBDataPanora->Handle(); ++tentativa) {
        try {
            if (!noServidor.isEmpty()) {
                FIBDataPanora->setDatabaseName(noServidor);
                try {
                    FIBDataPanora->Open();
                } catch (const TErroBanco& erro) {
                    if (!NenhumServidorRespondeu(erro)) throw;
                    FIBDataPanora->setDatabaseName(nome);
                }
            }
            if (!FIBDataPanora->Handle()) {
                FIBDataPanora->Open();
                FEmbarcado = local;
            }
        } catch (const TErroBanco&) {
            if (tentativa >= TENTATIVAS_ANEXAR) throw;
            std::this_thread::sleep_for(PAUSA_ENTRE_TENTATIVAS);
        }
    }
    try {
        FIBTransPanora->StartTransaction();
        resultado = true;
    } catch (const std::exception&) {
        // Left attached without a transaction; the first query starts it.
    }
    return resultado;
}

bool TConexao::conectado() const { return FIBDataPanora && FIBDataPanora->Connected(); }

TBancoDados* TConexao::getBancoDados() const { return FIBDataPanora.get(); }

TTransacao* TConexao::getTransaction() const { return FIBTransPanora.get(); }

bool TConexao::Embarcado() const { return FEmbarcado && FIBDataPanora->Handle(); }

void TConexao::CancelarOperacao() { FIBDataPanora->CancelarOperacao(); }

TConexao::TLeitura TConexao::IniciarLeitura() {
    std::unique_lock uso(FUso);  // waits while another thread reads
    if (FLeituras == 0 && (!FIBDataPanora->Handle() || FEmbarcado)) conectarBanco();
    ++FLeituras;
    uso.release();  // held by the reading until it ends
    return TLeitura(this);
}

void TConexao::LiberarArquivo() {
    std::lock_guard uso(FUso);
    if (FLeituras > 0 || !FEmbarcado) return;
    FEmbarcado = false;
    FIBDataPanora->Close();  // rolls the transaction back, closes the queries, detaches
}

TConexao::TLeitura::TLeitura(TLeitura&& outra) noexcept : FConexao(std::exchange(outra.FConexao, nullptr)) {}

TConexao::TLeitura& TConexao::TLeitura::operator=(TLeitura&& outra) noexcept {
    if (this != &outra) {
        Terminar();
        FConexao = std::exchange(outra.FConexao, nullptr);
    }
    return *this;
}

TConexao::TLeitura::~TLeitura() { Terminar(); }

void TConexao::TLeitura::Terminar() noexcept {
    TConexao* conexao = std::exchange(FConexao, nullptr);
    if (!conexao) return;
    std::unique_lock uso(conexao->FUso, std::adopt_lock);  // the reading's hold, let go below
    if (--conexao->FLeituras > 0) return;
    try {
        conexao->LiberarArquivo();
    } catch (...) {
        // Close drops the handle even when the detach fails; nothing to do.
    }
}
