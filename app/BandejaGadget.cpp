#include "app/BandejaGadget.h"

#include "config/TConfig.h"
#include "db/TConexao.h"
#include "dialogs/UConexao.h"
#include "gadgets/GravacaoConfig.h"
#include "desktop/ServicosDesktop.h"
#include "ranking/TABCVendedores.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

void MostraGadget(TABCVendedores& gadget) {
    QWidget* hospedeira = gadget.frmPrincipal;
    if (!hospedeira || !gadget.rtgGadget) return;
    // What the user sees and uses (the view shown and the strip) comes back
    // on screen by the placement rule of a start; the new place is kept.
    if (gadget.TrazParaTela()) {
        if (TConfig* config = gadget.getConfig(); config && ServicosDesktop().GravaEstado()) {
            config->setPosX(QString::number(gadget.rtgGadget->x()));
            config->setPosY(QString::number(gadget.rtgGadget->y()));
            SalvarConfiguracao(*config);
        }
    }

    if (hospedeira->isHidden()) hospedeira->show();
    hospedeira->raise();
    hospedeira->activateWindow();

    // The strip shows, then fades as after a hover (unless the pointer is on
    // the panel, which keeps it).
    gadget.rtgMenu->show();
    gadget.rtgMenu->setOpacidade(1.0);
    if (!gadget.Capturar) gadget.tmrEscMenu->start();
}

void TrocaBancoDoGadget(TABCVendedores& gadget) {
    TConfig* config = gadget.getConfig();
    TConexao* conexao = gadget.getConexao();
    if (!config || !conexao) return;
    const TDadosConexao atuais{config->LocRem(),     config->Protocolo(), config->Servidor(),
                               config->CaminhoBanco(), config->Usuario(),  config->Senha()};
    if (!AbreConexao(QStringLiteral("O banco de dados da loja que o painel lê.\n\n"
                                    "Altere o que for preciso e clique em \"Salvar\"."),
                     atuais))
        return;
    // What was saved, read back from the file; the connection moves to it
    // and the panel shows its figures.
    TConfig salvo{QString()};
    salvo.CarregarIni();
    config->setLocRem(salvo.LocRem());
    config->setProtocolo(salvo.Protocolo());
    config->setServidor(salvo.Servidor());
    config->setCaminhoBanco(salvo.CaminhoBanco());
    config->setUsuario(salvo.Usuario());
    config->setSenha(salvo.Senha());
    conexao->setConfiguracao(salvo.LocRem(), salvo.Protocolo(), salvo.Servidor(), salvo.CaminhoBanco(),
                             salvo.Usuario(), salvo.Senha());
    conexao->conectarBanco();
    conexao->LiberarArquivo();  // an embedded attachment waits for the refresh
    gadget.IniciarGadget(&gadget);
}

void LigaBandeja(TABCVendedores& gadget) {
    const QPointer<TABCVendedores> alvo(&gadget);
    const auto noGadget = [alvo](void (*acao)(TABCVendedores&)) {
        return [alvo, acao] {
            if (alvo) acao(*alvo);
        };
    };
    TAcoesBandeja acoes = ServicosDesktop().AcoesBandeja();
    // A refresh now, as the refresh timer's tick runs it.
    acoes.AtualizarAgora = noGadget([](TABCVendedores& g) { g.IniciarGadget(g.tmrPrincipal); });
    acoes.Configuracoes = noGadget([](TABCVendedores& g) { g.RConfClick(&g); });
    acoes.Mostrar = noGadget(MostraGadget);
    acoes.ConexaoBanco = noGadget(TrocaBancoDoGadget);
    acoes.Sobre = noGadget([](TABCVendedores& g) { g.RAboutClick(&g); });
    acoes.Sair = noGadget([](TABCVendedores& g) { g.RFecharClick(&g); });
    ServicosDesktop().DefineAcoesBandeja(acoes);
}
