#include "app/BandejaGadget.h"

#include "config/TConfig.h"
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
            config->SalvarIni();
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
    acoes.Sobre = noGadget([](TABCVendedores& g) { g.RAboutClick(&g); });
    acoes.Sair = noGadget([](TABCVendedores& g) { g.RFecharClick(&g); });
    ServicosDesktop().DefineAcoesBandeja(acoes);
}
