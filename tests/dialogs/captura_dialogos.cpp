// Draws the configuration dialog (both tabs) and the about box of the ranking
// gadget, on the generated test database, to PNG files in DIR.
//   dialogs_captura DIR
#include "AmbienteDialogos.h"

#include "dialogs/UAbout.h"
#include "dialogs/UConfGadGet.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace {
// The dialog over a mid-grey desktop, as a translucent window shows it.
bool Grava(QWidget* janela, const QString& arquivo) {
    janela->show();
    QApplication::processEvents();
    QImage imagem(janela->size() + QSize(24, 24), QImage::Format_ARGB32);
    imagem.fill(QColor(0x5B, 0x7A, 0x99));
    QPainter p(&imagem);
    p.drawPixmap(12, 12, janela->grab());
    p.end();
    return imagem.save(arquivo);
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: dialogs_captura PASTA\n");
        return 2;
    }
    const QString pasta = QString::fromLocal8Bit(argv[1]);
    dialogosteste::Ambiente ambiente("Empresa=02\r\nListar=0\r\nTipoDeLucro=2\r\nMostraPedidos=2\r\nSempreVisivel=1\r\n");
    FrmConfiguracao = new TFrmConfiguracao(ambiente.gadget.get());
    bool ok = Grava(FrmConfiguracao, pasta + "/configuracao.png");
    FrmConfiguracao->ppbListar->setFocus();
    QApplication::processEvents();
    ok = Grava(FrmConfiguracao, pasta + "/configuracao_foco.png") && ok;
    FrmConfiguracao->tbcConfig->setCurrentIndex(1);
    ok = Grava(FrmConfiguracao, pasta + "/configuracao_geral.png") && ok;
    FrmConfiguracao->hide();

    frmAbout = new TfrmAbout();
    frmAbout->CarregaInformacoes(ambiente.gadget.get());
    frmAbout->btnOk->setFocus();
    ok = Grava(frmAbout, pasta + "/sobre.png") && ok;
    frmAbout->hide();
    return ok ? 0 : 1;
}
