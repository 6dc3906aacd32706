#include "app/BandejaGadget.h"

#include "config/TConfig.h"
#include "desktop/FormaEntrada.h"
#include "desktop/ServicosDesktop.h"
#include "ranking/TABCVendedores.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// How far `r` must move to lie inside `tela` (its top-left corner first,
// when it is larger).
QPoint DeslocamentoParaDentro(const QRect& r, const QRect& tela) {
    QPoint d(0, 0);
    if (r.right() > tela.right()) d.rx() = tela.right() - r.right();
    if (r.left() + d.x() < tela.left()) d.rx() = tela.left() - r.left();
    if (r.bottom() > tela.bottom()) d.ry() = tela.bottom() - r.bottom();
    if (r.top() + d.y() < tela.top()) d.ry() = tela.top() - r.top();
    return d;
}

}  // namespace

void MostraGadget(TABCVendedores& gadget) {
    QWidget* hospedeira = gadget.frmPrincipal;
    if (!hospedeira || !gadget.rtgGadget) return;
    const QScreen* tela = QGuiApplication::primaryScreen();
    if (!tela) return;

    // What the user sees and uses, in screen coordinates: the view shown
    // and the strip beside it.
    TRetangulo* visao = gadget.rtgResumo->isHidden() ? gadget.rtgDetalhe : gadget.rtgResumo;
    const QPoint quadro = hospedeira->mapToGlobal(gadget.rtgGadget->pos());
    const QRect visivel = QRect(quadro + visao->pos(), visao->size()) |
                          QRect(quadro + gadget.rtgMenu->pos(), gadget.rtgMenu->size());
    const QPoint desvio = DeslocamentoParaDentro(visivel, tela->geometry());
    if (!desvio.isNull()) {
        gadget.rtgGadget->move(gadget.rtgGadget->pos() + desvio);
        AtualizaFormaEntrada(hospedeira);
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
