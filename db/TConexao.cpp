#include "db/TConexao.h"

#include "db/ErroBanco.h"
#include "db/TBancoDados.h"

#include <chrono>
#include <thread>

namespace {
constexpr int TENTATIVAS_ANEXAR = 3;
constexpr auto PAUSA_ENTRE_TENTATIVAS = std::chrono::seconds(1);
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

QString TConexao::NomeBanco() const {
    if (FLocRem != QLatin1String("R")) return FCaminhoBanco;
    if (FProtocolo == QLatin1String("0")) return FServidor + QLatin1Char(':') + FCaminhoBanco;
    if (FProtocolo == QLatin1String("1")) return QStringLiteral("\\\\") + FServidor + QLatin1Char('\\') + FCaminhoBanco;
    if (FProtocolo == QLatin1String("2")) return FServidor + QLatin1Char('@') + FCaminhoBanco;
    return FIBDataPanora->DatabaseName();  // unknown protocol: the name stays as it was
}

bool TConexao::conectarBanco() {
    bool resultado = false;
    if (FIBTransPanora->InTransaction()) FIBTransPanora->Rollback();
    if (FIBDataPanora->Handle()) FIBDataPanora->Close();
    FIBDataPanora->setDatabaseName(NomeBanco());
    FIBDataPanora->setLoginPrompt(false);
    FIBDataPanora->setParams({QStringLiteral("user_name=") + FUsuario, QStringLiteral("password=") + FSenha});
    FIBDataPanora->setDefaultTransaction(FIBTransPanora.get());
    FIBTransPanora->setDefaultDatabase(FIBDataPanora.get());

    // A bounded number of attempts; the last failure goes to the caller.
    for (int tentativa = 1; !FIBDataPanora->Handle(); ++tentativa) {
        try {
            FIBDataPanora->Open();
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
