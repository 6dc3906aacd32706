#include "app/TfrmABCVend.h"

#include "app/BandejaGadget.h"
#include "app/TInicializacao.h"
#include "desktop/DesktopPlatform.h"
#include "desktop/FormaEntrada.h"
#include "desktop/Guard.h"
#include "desktop/UFuncoesVariaveis.h"
#include "dialogs/AberturaDialogos.h"
#include "gadgets/TStyleBook.h"
#include "ranking/TABCVendedores.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

TfrmABCVend* frmABCVend = nullptr;
TInicializacao* Inic = nullptr;
TABCVendedores* Gadget = nullptr;

namespace {

// Dark set for every control kind; the gadget itself shows only labels.
// No rule for plain QWidget: the host form must keep no background.
const char* const ESTILO_ESCURO = R"(
QLabel { color: #A9A9A9; }
QPushButton, QToolButton {
    color: #E0E0E0; background-color: #3A3A3A; border: 1px solid #555555;
    border-radius: 3px; padding: 3px 10px;
}
QPushButton:hover, QToolButton:hover { background-color: #474747; }
QPushButton:pressed, QToolButton:pressed { background-color: #2A2A2A; }
QPushButton:disabled, QToolButton:disabled { color: #777777; }
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QComboBox {
    color: #E0E0E0; background-color: #2B2B2B; border: 1px solid #555555;
    selection-background-color: #5A5A5A;
}
QComboBox QAbstractItemView { color: #E0E0E0; background-color: #2B2B2B; }
QCheckBox, QRadioButton, QGroupBox { color: #D0D0D0; }
QTabWidget::pane { border: 1px solid #555555; background-color: #2B2B2B; }
QTabBar::tab { color: #C0C0C0; background-color: #333333; padding: 4px 10px; }
QTabBar::tab:selected { color: #FFFFFF; background-color: #2B2B2B; }
QScrollBar { background-color: #2B2B2B; }
QToolTip { color: #E0E0E0; background-color: #333333; border: 1px solid #555555; }
)";

// Only the label style: text in the default black.
const char* const ESTILO_CLARO = R"(
QLabel { color: #000000; }
)";

}  // namespace

TfrmABCVend::TfrmABCVend(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmABCVend"));  // also the single-instance name
    setWindowTitle(QStringLiteral("Form1"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // Only what the gadget draws shows and takes the pointer.
    MantemFormaEntrada(this);
    // The panel is seldom the active window (the user works in others): its
    // tooltips (the strip's buttons, when the figures were read) show all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    StyleBook2 = new TStyleBook(QStringLiteral("StyleBook2"), QString::fromUtf8(ESTILO_CLARO), this);
    StyleBook1 = new TStyleBook(QStringLiteral("StyleBook1"), QString::fromUtf8(ESTILO_ESCURO), this);

    frmABCVend = this;
    DefineJanelaPrincipal(this);
    FormCreate(this);
}

TfrmABCVend::~TfrmABCVend() {
    FormDestroy(this);
    // The gadget holds the settings and the connection by reference: it goes
    // before the start-up context that owns them.
    if (Gadget && Gadget->frmPrincipal == this) {
        delete Gadget;  // with its frame, a child of this form
        Gadget = nullptr;
    }
    for (QWidget* filho : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete filho;
    if (Inic == FInic.get()) Inic = nullptr;
    if (frmABCVend == this) frmABCVend = nullptr;
    if (JanelaPrincipal() == this) DefineJanelaPrincipal(nullptr);
}

void TfrmABCVend::FormCreate(QObject*) {
    FInic = std::make_unique<TInicializacao>(this, SECAO_GADGET, CODIGO_GADGET);
    Inic = FInic.get();
    // The size is taken once; later changes of the resolution are not followed.
    const QSize tamanho = plataforma::GeometriaTelaPrincipal().size();
    setGeometry(0, 0, tamanho.width(), tamanho.height());
    // Under a Wayland session, neither a compositor that places the window
    // itself nor one that forgets its shape gets the better of it.
    plataforma::AcomodaNoXWayland(this);
    // The panel stays on the desktop when the user switches workspace.
    plataforma::MostrarEmTodasAreasDeTrabalho(this);
}

void TfrmABCVend::FormDestroy(QObject*) {}

void TfrmABCVend::FormActivate(QObject*) {
    if (!FInic || !FInic->IniciandoGadget()) return;
    EscondeBarraTarefa();
    FInic->setIniciandoGadget(false);

    // Without settings or a connection there is nothing the gadget could show.
    if (!FInic->Configuracao() || !FInic->Conexao()) return;

    // The ranking gadget, created once on this form. It lives as long as
    // the form (which deletes it before the start-up context it refers to).
    Gadget = new TABCVendedores(this);
    Gadget->setEstilos(StyleBook1, StyleBook2);
    // Its configure and about buttons open the two dialogs.
    LigaDialogos(*Gadget);
    // The tray icon's menu and click act on it.
    LigaBandeja(*Gadget);
    Gadget->setInicializacao(FInic.get());
    Gadget->setConfig(FInic->Configuracao());
    Gadget->setConexao(FInic->Conexao());
    Gadget->PosicionaGadGet();
    // First load; the refresh timer runs from here on.
    Gadget->IniciarGadget(Gadget);
}

QRegion TfrmABCVend::RegiaoDesenhada() const { return ::RegiaoDesenhada(this); }

bool TfrmABCVend::event(QEvent* evento) {
    switch (evento->type()) {
    case QEvent::WindowActivate:
        RunGuarded([this] { FormActivate(this); });
        break;
    case QEvent::Show:
        // Should the window manager never activate the window (focus
        // stealing prevention), the gadget is launched all the same once the
        // form is on screen. FormActivate acts only once.
        if (!FAtivacaoPendente) {
            FAtivacaoPendente = true;
            QTimer::singleShot(0, this, [this] {
                FAtivacaoPendente = false;
                RunGuarded([this] { FormActivate(this); });
            });
        }
        break;
    default:
        break;
    }
    return QWidget::event(evento);
}
