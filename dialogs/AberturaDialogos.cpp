#include "dialogs/AberturaDialogos.h"

#include "dialogs/UAbout.h"
#include "dialogs/UConfGadGet.h"
#include "config/TConfig.h"
#include "desktop/DesktopPlatform.h"
#include "desktop/ServicosDesktop.h"
#include "ranking/TABCVendedores.h"

#include <QPushButton>
#include <QTabWidget>

namespace {
// A dialog opens over the gadget: over a gadget kept on top of the other
// windows, the dialog is kept on top as well (and raised), or the window
// manager would put it under the gadget's layer.
void SobreOGadget(QWidget* dialogo, const TABCVendedores& gadget) {
    const bool acima = gadget.getConfig() && gadget.getConfig()->SempreVisivel() == QLatin1String("1");
    // Under a compositor that stacks the gadget's window above every other
    // one, the dialog goes the same way, or it would open under the views.
    plataforma::DialogoSobreJanela(dialogo, gadget.frmPrincipal);
    ServicosDesktop().DefineSempreVisivel(dialogo, acima);
}

// The view the user sees: the summary view when it shows, else the detail view.
TRetangulo* VisaoVisivel(const TABCVendedores& gadget) {
    return gadget.rtgResumo->isHidden() ? gadget.rtgDetalhe : gadget.rtgResumo;
}
}  // namespace

void AbreConfiguracao(TABCVendedores& gadget) {
    // A dialog whose creation failed (database error, a setting the lists
    // cannot show) is not kept: the next click tries again.
    if (!FrmConfiguracao) FrmConfiguracao = new TFrmConfiguracao(&gadget);
    FrmConfiguracao->AdicionaGadget(&gadget);
    FrmConfiguracao->tbcConfig->setCurrentIndex(0);
    // The keyboard starts at the first control of the dialog's order.
    FrmConfiguracao->BtnCancelarConf->setFocus();
    gadget.VerificaPosForm(FrmConfiguracao, VisaoVisivel(gadget));
    gadget.VerificaMargens(FrmConfiguracao);
    SobreOGadget(FrmConfiguracao, gadget);
    FrmConfiguracao->exec();
}

void AbreSobre(TABCVendedores& gadget) {
    if (!frmAbout) frmAbout = new TfrmAbout();
    frmAbout->CarregaInformacoes(&gadget);
    gadget.VerificaPosForm(frmAbout, VisaoVisivel(gadget));
    gadget.VerificaMargens(frmAbout);
    frmAbout->btnOk->setFocus();
    SobreOGadget(frmAbout, gadget);
    frmAbout->exec();
}

void LigaDialogos(TABCVendedores& gadget) {
    gadget.AbrirConfiguracao = AbreConfiguracao;
    gadget.AbrirSobre = AbreSobre;
}
