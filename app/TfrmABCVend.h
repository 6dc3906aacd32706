#pragma once
// The host form: a frameless, translucent top-level window over the whole
// primary screen that draws nothing itself. Only its direct child widgets
// (the gadget) are drawn and take input; clicks anywhere else reach the
// windows below. It owns the start-up context and the two style sets.
#include <memory>
#include <QRegion>
#include <QWidget>

class TABCVendedores;
class TInicializacao;
class TStyleBook;

class TfrmABCVend : public QWidget {
    Q_OBJECT
public:
    explicit TfrmABCVend(QWidget* parent = nullptr);
    ~TfrmABCVend() override;

    // Style sets, handed to the gadget at its launch.
    TStyleBook* StyleBook2 = nullptr;  // label text black
    TStyleBook* StyleBook1 = nullptr;  // dark set, label text #FFA9A9A9

    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormActivate(QObject* Sender);

    TInicializacao* getInicializacao() const { return FInic.get(); }

    // The part of the window that is drawn and takes input: the union of the
    // visible child widgets' geometries. Empty when nothing is drawn.
    QRegion RegiaoDesenhada() const;

protected:
    bool event(QEvent* evento) override;

private:
    std::unique_ptr<TInicializacao> FInic;
    bool FAtivacaoPendente = false;
};

// Program-wide references next to the host form.
extern TfrmABCVend* frmABCVend;   // the one host form while it exists
extern TInicializacao* Inic;      // its start-up context (owned by the form)
extern TABCVendedores* Gadget;    // the ranking gadget, once FormActivate made it

// Section and code of this program's gadget in the INI file.
inline const QString SECAO_GADGET = QStringLiteral("GadGetABCVendedores");
inline const QString CODIGO_GADGET = QStringLiteral("GCV");
