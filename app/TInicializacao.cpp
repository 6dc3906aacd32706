#include "app/TInicializacao.h"

#include "desktop/CaixaMensagem.h"
#include "desktop/ServicosDesktop.h"
#include "desktop/UFuncoesVariaveis.h"
#include "config/ConfigPath.h"
#include "config/RegistroErros.h"
#include "config/TConfig.h"
#include "db/TConexao.h"
#include "dialogs/UConexao.h"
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

TDadosConexao DadosConexao(const TConfig& cfg) {
    return {cfg.LocRem(), cfg.Protocolo(), cfg.Servidor(), cfg.CaminhoBanco(), cfg.Usuario(), cfg.Senha()};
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
    // A missing file, incomplete database settings or a failed connection:
    // the message, then the connection window (with a window) until the
    // database connects or the user gives up.
    if (!ArquivoExiste(CaminhoArqIni())) {
        if (!PedirConexao(TTipoMensagem::Aviso, MSG_INI_AUSENTE,
                          QStringLiteral("arquivo \"%1\" não encontrado").arg(NomeLegivel(CaminhoArqIni())), {})) {
            SolicitarFim();
            return;
        }
    }
    FConfiguracao = std::make_unique<TConfig>(secao);
    for (;;) {
        FConfiguracao->CarregarIni();
        const TConfig& cfg = *FConfiguracao;
        if (const QStringList vazias = ChavesVazias(cfg); !vazias.isEmpty()) {
            // Nothing could close an invisible window with no gadget on it:
            // without a database, the program ends.
            if (!PedirConexao(TTipoMensagem::Aviso, MSG_BANCO_INCOMPLETO,
                              QStringLiteral("arquivo \"%1\": sem valor em %2")
                                  .arg(NomeLegivel(CaminhoArqIni()), vazias.join(QStringLiteral(", "))),
                              DadosConexao(cfg))) {
                SolicitarFim();
                return;
            }
            continue;
        }

        QString causa, motivo;
        try {
            FConexao = std::make_unique<TConexao>();
            FConexao->setConfiguracao(cfg.LocRem(), cfg.Protocolo(), cfg.Servidor(), cfg.CaminhoBanco(),
                                      cfg.Usuario(), cfg.Senha());
            FConexao->conectarBanco();
            FConexao->LiberarArquivo();  // an embedded attachment waits for the first reading
            break;
        } catch (const std::exception& e) {
            causa = FConexao->DescreverErro(e);
            motivo = FConexao->ExplicarErro(e);
        } catch (...) {
            causa = FConexao->DescreverErro(std::runtime_error("Erro desconhecido."));
        }
        // The connection object stays, not connected, when the user gives up.
        if (!PedirConexao(TTipoMensagem::Simples, MSG_SEM_CONEXAO, causa, DadosConexao(cfg), motivo)) {
            SolicitarFim();
            return;
        }
    }

    FConfiguracao->InstanciaVariaveis(codigo);
    // A run without a window (report, snapshot) writes nothing. A file that
    // cannot be written is said once and the gadget goes on with the
    // settings in memory: it never stops the figures.
    if (ServicosDesktop().GravaEstado()) SalvarConfiguracao(*FConfiguracao);
    FIniciandoGadget = true;
}

bool TInicializacao::PedirConexao(TTipoMensagem tipo, const QString& mensagem, const QString& causa,
                                  const TDadosConexao& dados, const QString& motivo) {
    // A run without a window shows the message and ends, as it always did.
    if (!ServicosDesktop().GravaEstado()) {
        MostrarMensagem(tipo, mensagem, causa);
        return false;
    }
    // The message heads the window, unchanged; the reason a connection
    // failed follows in the user's words.
    RegistrarErro(mensagem, causa);
    if (g_captura) g_captura(tipo, mensagem);
    if (g_captura && !JanelaConexaoSubstituida()) return false;
    QString texto = mensagem;
    if (!motivo.isEmpty()) texto += QStringLiteral("\n\n") + motivo;
    texto += QStringLiteral("\n\nInforme abaixo o banco de dados da loja e clique em \"Salvar\".");
    return AbreConexao(texto, dados);
}

void TInicializacao::SolicitarFim() {
    // The program entry checks this before it shows the form or runs the
    // event loop, so the end comes without anything else happening.
    FFimSolicitado = true;
}
