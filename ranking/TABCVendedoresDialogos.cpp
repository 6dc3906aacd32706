// The configure and about buttons of the ranking gadget: each opens its
// dialog (made on first use and kept), placed over the visible view and kept
// on the screen, modally.
#include "ranking/TABCVendedores.h"

#include "dialogs/UAbout.h"
#include "dialogs/UConfGadGet.h"

#include <QPushButton>
#include <QTabWidget>

namespace {
// The view the user sees: the summary view when it shows, else the detail view.
TRetangulo* VisaoVisivel(const TABCVendedores& gadget) {
    return gadget.rtgResumo->isHidden() ? gadget.rtgDetalhe : gadget.rtgResumo;
}
}  // namespace

void TABCVendedores::RConfClick(QObject*)
{
    // A dialog whose creation failed (database error, a setting the lists
    // cannot show) is not kept: the next click tries again.
    if (!FrmConfiguracao) FrmConfiguracao = new TFrmConfiguracao();
    FrmConfiguracao->AdicionaGadget(this);
    FrmConfiguracao->tbcConfig->setCurrentIndex(0);
    VerificaPosForm(FrmConfiguracao, VisaoVisivel(*this));
    VerificaMargens(FrmConfiguracao);
    FrmConfiguracao->exec();
}

void TABCVendedores::RAboutClick(QObject*)
{
    if (!frmAbout) frmAbout = new TfrmAbout();
    frmAbout->CarregaInformacoes(this);
    VerificaPosForm(frmAbout, VisaoVisivel(*this));
    VerificaMargens(frmAbout);
    frmAbout->btnOk->setFocus();
    frmAbout->exec();
}
