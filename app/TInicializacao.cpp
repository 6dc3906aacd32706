#include "app/TInicializacao.h"

#include "desktop/CaixaMensagem.h"
#include "desktop/ServicosDesktop.h"
#include "desktop/UFuncoesVariaveis.h"
#include "config/ConfigPath.h"
#include "config/RegistroErros.h"
#include "config/TConfig.h"
#include "db/TConexao.h"
#include "gadgets/GravacaoConfig.h"

#include <exception>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>

namespace {
TCapturaMensagem g_captura;

QString TextoDoErro(const std::exception* e) {
    return e ? QString::fromUtf8(e->what()) : QStringLiteral("Erro desconhecido.");
}

// The database keys the start-up needs that are empty (their names only).
QStringList ChavesVazias(const TConfig& cfg) {
    QStringList vazias;
    if (cfg.CaminhoBanco().isEmpty()) vazias << QStringLiteral("CaminhoBanco");
    if (cfg.Usuario().isEmpty()) vazias << QStringLiteral("Usuario");
    if (cfg.Senha().isEmpty()) vazias << QStringLiteral("Senha");
    return vazias;
}
}  // namespace

void DefinirCapturaMensagens(TCapturaMensagem captura) { g_captura = std::move(captura); }

void MostrarMensagem(TTipoMensagem tipo, const QString& texto, const QString& causa) {
    RegistrarErro(texto, causa);
    if (g_captura) {
        g_captura(tipo, texto);
        return;
    }
    if (tipo == TTipoMensagem::Aviso)
        MostraCaixaMensagem(QMessageBox::Warning, QStringLiteral("Aviso"), texto);
    else
        MostraCaixaMensagem(QMessageBox::NoIcon, QString(), texto);
}

TInicializacao::TInicializacao(QWidget* form, const QString& secao, const QString& codigo) {
    // Ends this process at once when another instance runs.
    VerificaExeAberto(form && !form->objectName().isEmpty() ? form->objectName()
                                                            : QStringLiteral("frmABCVend"));
    // Whatever else fails (reading the file, the defaults) is shown with its
    // own text and ends the program: it never runs half started. A save that
    // the file system refuses is not a failure of the start (Iniciar).
    try {
        Iniciar(secao, codigo);
    } catch (const std::exception& e) {
        FIniciandoGadget = false;
        MostrarMensagem(TTipoMensagem::Simples, TextoDoErro(&e), CausaDoErro(e));
        SolicitarFim();
    } catch (...) {
        FIniciandoGadget = false;
        MostrarMensagem(TTipoMensagem::Simples, TextoDoErro(nullptr));
        SolicitarFim();
    }
}

TInicializacao::~TInicializacao() = default;

void TInicializacao::Iniciar(const QString& secao, const QString& codigo) {
    if (!ArquivoExiste(CaminhoArqIni())) {
        MostrarMensagem(TTipoMensagem::Aviso, MSG_INI_AUSENTE,
                        QStringLiteral("arquivo \"%1\" não encontrado").arg(NomeLegivel(CaminhoArqIni())));
        SolicitarFim();
        return;
    }
    FConfiguracao = std::make_unique<TConfig>(secao);
    FConfiguracao->CarregarIni();

    const TConfig& cfg = *FConfiguracao;
    if (const QStringList vazias = ChavesVazias(cfg); !vazias.isEmpty()) {
        // Nothing could close an invisible window with no gadget on it: end.
        MostrarMensagem(TTipoMensagem::Aviso, MSG_BANCO_INCOMPLETO,
                        QStringLiteral("arquivo \"%1\": sem valor em %2")
                            .arg(NomeLegivel(CaminhoArqIni()), vazias.join(QStringLiteral(", "))));
        SolicitarFim();
        return;
    }

    bool conectou = false;
    QString causa;
    try {
        FConexao = std::make_unique<TConexao>();
        FConexao->setConfiguracao(cfg.LocRem(), cfg.Protocolo(), cfg.Servidor(), cfg.CaminhoBanco(),
                                  cfg.Usuario(), cfg.Senha());
        FConexao->conectarBanco();
        FConexao->LiberarArquivo();  // an embedded attachment waits for the first reading
        conectou = true;
    } catch (const std::exception& e) {
        causa = FConexao->DescreverErro(e);
    } catch (...) {
        causa = FConexao->DescreverErro(std::runtime_error("Erro desconhecido."));
    }
    if (!conectou) {
        MostrarMensagem(TTipoMensagem::Simples, MSG_SEM_CONEXAO, causa);
        SolicitarFim();
        return;
    }

    FConfiguracao->InstanciaVariaveis(codigo);
    // A run without a window (report, snapshot) writes nothing. A file that
    // cannot be written is said once and the gadget goes on with the
    // settings in memory: it never stops the figures.
    if (ServicosDesktop().GravaEstado()) SalvarConfiguracao(*FConfiguracao);
    FIniciandoGadget = true;
}

void TInicializacao::SolicitarFim() {
    // The program entry checks this before it shows the form or runs the
    // event loop, so the end comes without anything else happening.
    FFimSolicitado = true;
}
