#include "app/TfrmABCVend.h"

#include "app/Guard.h"
#include "app/TInicializacao.h"
#include "app/UFuncoesVariaveis.h"
#include "gadgets/TStyleBook.h"
#include "ranking/TABCVendedores.h"

#include <QChildEvent>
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

// Where nothing is drawn the window must take no input and show nothing.
// An empty QRegion would remove the mask (the whole window taking clicks), so
// the shape becomes one pixel outside the window instead.
const QRegion REGIAO_VAZIA(-1, -1, 1, 1);

}  // namespace

TfrmABCVend::TfrmABCVend(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmABCVend"));  // also the single-instance name
    setWindowTitle(QStringLiteral("Form1"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setMask(REGIAO_VAZIA);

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
    const QScreen* tela = QGuiApplication::primaryScreen();
    const QSize tamanho = tela ? tela->geometry().size() : QSize(0, 0);
    setGeometry(0, 0, tamanho.width(), tamanho.height());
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
    Gadget->setInicializacao(FInic.get());
    Gadget->setConfig(FInic->Configuracao());
    Gadget->setConexao(FInic->Conexao());
    Gadget->PosicionaGadGet();
    // First load; the refresh timer runs from here on.
    Gadget->IniciarGadget(Gadget);
}

QRegion TfrmABCVend::RegiaoDesenhada() const {
    QRegion regiao;
    for (const QWidget* filho : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!filho->isWindow() && !filho->isHidden()) regiao += filho->geometry();
    return regiao;
}

void TfrmABCVend::AtualizaRegiaoEntrada() {
    const QRegion regiao = RegiaoDesenhada() & rect();
    setMask(regiao.isEmpty() ? REGIAO_VAZIA : regiao);
}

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
    case QEvent::Resize:
        RunGuarded([this] { AtualizaRegiaoEntrada(); });
        break;
    default:
        break;
    }
    return QWidget::event(evento);
}

void TfrmABCVend::childEvent(QChildEvent* evento) {
    QWidget::childEvent(evento);
    // A child being destroyed no longer reports itself as a widget.
    if (evento->added() && evento->child()->isWidgetType()) evento->child()->installEventFilter(this);
    if (evento->removed()) RunGuarded([this] { AtualizaRegiaoEntrada(); });
}

bool TfrmABCVend::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo->parent() == this) {
        switch (evento->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            RunGuarded([this] { AtualizaRegiaoEntrada(); });
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(alvo, evento);
}
