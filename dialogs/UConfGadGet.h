#pragma once
// The configuration dialog of the ranking gadget: branch, ranking kind,
// period, price type, orders, opacity and stay-on-top. "Salvar" stores the
// choices in the gadget's settings, saves the INI file, reconnects and
// restarts the gadget; "Cancelar" only closes. One instance per process,
// created on first use, hidden when closed and shown again as it was left.
#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TABCVendedores;
class TQuery;
class TStyleBook;

class TFrmConfiguracao : public QDialog {
    Q_OBJECT
public:
    // Builds every control for `gadget` (its settings and its connection),
    // then runs FormCreate (branch list and the controls loaded from the
    // settings). A database error or a stored value the lists cannot show is
    // raised out of the constructor; the dialog is then not made.
    explicit TFrmConfiguracao(TABCVendedores* gadget, QWidget* parent = nullptr);
    ~TFrmConfiguracao() override;

    // The gadget that "Salvar" configures; set by the opener before every showing.
    void AdicionaGadget(TABCVendedores* gadget);

    void FormCreate(QObject* Sender);
    void CriaQueryBusca();
    void CarregaEmpresas();
    void btnSalvarConfClick(QObject* Sender);
    void BtnCancelarConfClick(QObject* Sender);

    QPushButton* btnSalvarConf;
    QPushButton* BtnCancelarConf;
    QLabel* lblListar;
    QLabel* Label1;
    QComboBox* ppbListar;
    QLabel* RConfig;
    QComboBox* ppbTpPreco;
    QLabel* lblTpPreco;
    QComboBox* ppbPeriodo;
    QLabel* lblPeriodo;
    TStyleBook* StyleBook1;
    QTabWidget* tbcConfig;
    QWidget* tbiConfigC;
    QWidget* tbiConfigG;
    QCheckBox* ckbSempreVisivel;
    QComboBox* ppbOpacidade;
    QLabel* lblOpacidade;
    QComboBox* ppbEmpresas;
    QLabel* lblFilial;
    QLabel* lblPedidos;
    QComboBox* ppbMostraPedidos;
    QLabel* lblMensagem;
    std::unique_ptr<TQuery> qryBusca;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Tab and Shift+Tab go through FOrdemTeclado, skipping what is not shown
    // (the other tab's controls), and from either end to the other.
    bool focusNextPrevChild(bool next) override;

private:
    void CriaControles();
    // Sets the statement of qryBusca and opens it (all rows are fetched).
    void AbreQueryBusca();
    // Whether qryBusca has a row with the branch code `codigo`.
    bool FilialListada(const QString& codigo);
    // Runs a reading of the branch list (or the reconnection after a save);
    // its error is told in Portuguese with what to check, and carries, for
    // the log, the database tried, the client library's text and its codes.
    void LeBanco(const std::function<void()>& leitura);

    // Keyboard order: the two buttons, the tabs, then each tab's controls.
    QList<QWidget*> FOrdemTeclado;
};

// The one dialog of the process (none until the gadget first opens it) and
// the gadget it configures.
extern TFrmConfiguracao* FrmConfiguracao;
extern TABCVendedores* ggtABCVend;

// Items of the lists and the stored opacity of each opacity item.
inline const QString TEXTO_TODAS_FILIAIS = QStringLiteral("Todas as Filiais");
QStringList ItensListar();
QStringList ItensPeriodo();
QStringList ItensTpPreco();
QStringList ItensMostraPedidos();
QStringList ItensOpacidade();
inline constexpr int VALORES_OPACIDADE[] = {100, 80, 60, 40, 20};
// Shown under the opacity choice (label "lblSemCompositor") while no
// compositing manager runs.
inline const QString TEXTO_SEM_COMPOSITOR = QStringLiteral("Sem compositor de janelas: o painel é exibido opaco.");
