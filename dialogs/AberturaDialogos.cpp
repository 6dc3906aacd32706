#include "dialogs/AberturaDialogos.h"

#include "dialogs/UAbout.h"
#include "dialogs/UConfGadGet.h"
#include "ranking/TABCVendedores.h"

#include <QPushButton>
#include <QTabWidget>

namespace {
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
    gadget.VerificaPosForm(FrmConfiguracao, VisaoVisivel(gadget));
    gadget.VerificaMargens(FrmConfiguracao);
    FrmConfiguracao->exec();
}

void AbreSobre(TABCVendedores& gadget) {
    if (!frmAbout) frmAbout = new TfrmAbout();
    frmAbout->CarregaInformacoes(&gadget);
    gadget.VerificaPosForm(frmAbout, VisaoVisivel(gadget));
    gadget.VerificaMargens(frmAbout);
    frmAbout->btnOk->setFocus();
    frmAbout->exec();
}

void LigaDialogos(TABCVendedores& gadget) {
    gadget.AbrirConfiguracao = AbreConfiguracao;
    gadget.AbrirSobre = AbreSobre;
}
