#pragma once
// The about box: a gadget's title, version, equivalent report of the retail
// system and description. One instance per process, created on first use,
// refilled from the gadget and shown modally at every opening, hidden by "OK".
#include "dialogs/BotaoClaro.h"

#include <QDialog>

class QLabel;
class TGadget;
class TStyleBook;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    // Fills the four value fields from `gadget`; none leaves them as they are.
    void CarregaInformacoes(TGadget* gadget);
    void btnOkClick(QObject* Sender);

    QWidget* Rectangle1;
    QLabel* imgIcone;
    QLabel* lblTitulo;
    QLabel* lblVersao;
    QLabel* lblVer;
    QLabel* lblRC;
    QLabel* lblRelCons;
    QLabel* lblDesc;
    QLabel* txtDescricao;
    TBotaoClaro* btnOk;
    TStyleBook* StyleBook1;
    QLabel* imgLogo;
};

// The one about box of the process (none until first opened).
extern TfrmAbout* frmAbout;
