/*
 * Builds the ranking gadget's configuration dialog in code, fills it from the gadget's settings
 * and from the branch table, and writes the choices back. The constructor stores the gadget in the
 * global ggtABCVend and lays out two tabs of lists and a check box. FormCreate then opens qryBusca
 * on the gadget's connection, lists the branches and selects each control from the stored text.
 * Keyboard order is kept by hand in FOrdemTeclado, and an event filter draws the focus glow.
 * "Salvar" writes each choice as text, saves, reconnects and restarts the gadget; every database
 * step runs inside LeBanco, which turns library errors into TErroComCausa.
 */
#include "dialogs/UConfGadGet.h"

#include "desktop/DesktopPlatform.h"
#include "desktop/Guard.h"
#include "assets/Recursos.h"
#include "config/ConfigPath.h"
#include "config/TConfig.h"
#include "config/RegistroErros.h"
#include "config/ValorInvalido.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "dialogs/CaixaMarcacao.h"
#include "dialogs/FontesDialogos.h"
#include "dialogs/JanelaDialogo.h"
#include "gadgets/GravacaoConfig.h"
#include "gadgets/TStyleBook.h"
#include "ranking/TABCVendedores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <stdexcept>


// The destructor clears this only while it still points at the dialog being destroyed.
TFrmConfiguracao* FrmConfiguracao = nullptr;
// Set by AdicionaGadget; every settings and database access in this file goes through it, and
// CriaQueryBusca refuses a null one.
TABCVendedores* ggtABCVend = nullptr;

// The position of an item is what gets stored, because "Salvar" writes currentIndex as text;
// reordering or inserting items changes what existing files mean. The same holds for the other
// lists below.
QStringList ItensListar() {
    return {QStringLiteral("Mais Rentável"), QStringLiteral("Mais Vendidos (Quantidade)"),
            QStringLiteral("Valor Total das Vendas")};
}

QStringList ItensPeriodo() {
    return {QStringLiteral("Mês Corrente"), QStringLiteral("Ultimos 07 Dias"), QStringLiteral("Ultimos 30 Dias"),
            QStringLiteral("Ultimos 60 Dias"), QStringLiteral("Ultimos 90 Dias")};
}

QStringList ItensTpPreco() {
    return {QStringLiteral("Preço Médio Atual"),
            QStringLiteral("Preço de Custo Atual"),
            QStringLiteral("Preço Médio do Dia da Venda"),
            QStringLiteral("Preço de Custos do Dia da Venda"),
            QStringLiteral("Preço da Última Entrada"),
            QStringLiteral("Preço de Custo Gerêncial")};
}

QStringList ItensMostraPedidos() {
    return {QStringLiteral("Apenas Faturados"), QStringLiteral("Apenas Gravados"),
            QStringLiteral("Todos os Pedidos")};
}

// Item i stands for VALORES_OPACIDADE[i]. Loading and saving are bounded by that array's size, so
// an item added here without a matching value is never saved.
QStringList ItensOpacidade() {
    return {QStringLiteral("100%"), QStringLiteral("  80%"), QStringLiteral("  60%"), QStringLiteral("  40%"),
            QStringLiteral("  20%")};
}

namespace {

const QString SQL_FILIAIS_1 = QStringLiteral("SELECT CODEMPRESA, NOMEEMPRESA FROM FILIAIS");
// Appended as a second line after SQL_FILIAIS_1. A row whose FILIALATIVA is null is also left out,
// because <> compared with null is never true.
const QString SQL_FILIAIS_2 = QStringLiteral("WHERE FILIALATIVA <> 'N'  ");

const QString TEXTO_MENSAGEM = QStringLiteral(
    "Os pedidos gravados somente serão considerados se o sistema estiver configurado para "
    "\"baixar estoque ao gravar PDV\".");

QLabel* NovoLabel(QWidget* pai, const QString& nome, const QString& texto, const QRect& lugar,
                  const QFont& fonte) {
    auto* label = new QLabel(texto, pai);
    label->setObjectName(nome);
    label->setGeometry(lugar);
    label->setFont(fonte);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// `selecionado` -1 leaves the list with no item selected.
QComboBox* NovaLista(QWidget* pai, const QString& nome, const QStringList& itens, int selecionado,
                     const QRect& lugar, const QFont& fonte) {
    auto* lista = new QComboBox(pai);
    lista->setObjectName(nome);
    lista->setGeometry(lugar);
    lista->setFont(fonte);
    lista->addItems(itens);
    lista->setCurrentIndex(selecionado);
    lista->setMaxVisibleItems(12);
    return lista;
}

QPushButton* NovoBotao(QWidget* pai, const QString& nome, const QString& texto, const QRect& lugar) {
    auto* botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    botao->setGeometry(lugar);
    botao->setFont(FontePadrao(10, true));
    // Enter on the focused button runs it.
    botao->setAutoDefault(true);
    botao->setCursor(Qt::PointingHandCursor);
    return botao;
}

// Selects `indice` in `lista` as read from the setting `nome`. A negative
// index clears the selection; text that is no whole number, or an index
// beyond the last item, is refused, naming the setting, its value and the file.
void SelecionaIndice(QComboBox* lista, const QString& nome, const QString& valor) {
    // The hint is built from 0 and the last index; for ppbListar's three items that range is 0 to
    // 2.
    const QString uso = UsoIntervalo(0, lista->count() - 1);
    const int indice = LeInteiroConfig(nome, valor, uso);
    // LeInteiroConfig refuses text that is not a number; this line refuses numbers that are too
    // large. For example, "7" for ppbListar throws TValorInvalido.
    if (indice >= lista->count()) throw TValorInvalido(nome, valor, uso);
    // Every negative value becomes -1, which clears the selection; for example, "-3" shows an
    // empty list.
    lista->setCurrentIndex(indice < 0 ? -1 : indice);
}

}  // namespace

// Order matters: CriaQueryBusca in FormCreate reads ggtABCVend, and FormCreate fills lists that
// CriaControles must already have made.
TFrmConfiguracao::TFrmConfiguracao(TABCVendedores* gadget, QWidget* parent) : QDialog(parent) {
    AdicionaGadget(gadget);
    CriaControles();
    FormCreate(this);
}

TFrmConfiguracao::~TFrmConfiguracao() {
    if (FrmConfiguracao == this) FrmConfiguracao = nullptr;
}

void TFrmConfiguracao::CriaControles() {
    PreparaJanelaDialogo(this, QStringLiteral("FrmConfiguracao"), QStringLiteral("Configurações"), QSize(227, 363));

    // Background: a picture stretched over a rectangle a little larger than
    // the window; the picture's panel is drawn where the window is.
    RConfig = new QLabel(this);
    RConfig->setObjectName(QStringLiteral("RConfig"));
    RConfig->setGeometry(-4, -13, 239, 390);
    RConfig->setPixmap(RenderizaSvg(QStringLiteral("fundo_configuracao.svg"), QSize(239, 390)));
    RConfig->setScaledContents(true);

    Label1 = NovoLabel(RConfig, QStringLiteral("Label1"), QStringLiteral("Zidiv ARI Dezozivoza"),
                       QRect(8, 16, 217, 31), FonteDialogo(QStringLiteral("Segoe UI Semibold"), 18, true));
    // Kept on one line, unlike the other labels.
    Label1->setWordWrap(false);

    tbcConfig = new QTabWidget(RConfig);
    tbcConfig->setObjectName(QStringLiteral("tbcConfig"));
    tbcConfig->setGeometry(-1, 53, 224, 284);
    tbcConfig->setFont(FontePadrao());
    // Tabs keep their own text width and have no elision or scroll arrows, so both titles show
    // whole.
    tbcConfig->tabBar()->setExpanding(false);
    tbcConfig->tabBar()->setElideMode(Qt::ElideNone);
    tbcConfig->tabBar()->setUsesScrollButtons(false);
    tbcConfig->tabBar()->setDrawBase(false);
    // Created without a parent; addTab reparents each page to the tab widget, which then owns it.
    tbiConfigC = new QWidget;
    tbiConfigC->setObjectName(QStringLiteral("tbiConfigC"));
    tbiConfigG = new QWidget;
    tbiConfigG->setObjectName(QStringLiteral("tbiConfigG"));
    tbcConfig->addTab(tbiConfigC, QStringLiteral("Configurações"));
    tbcConfig->addTab(tbiConfigG, QStringLiteral("Geral"));
    tbcConfig->setCurrentIndex(0);

    btnSalvarConf = NovoBotao(RConfig, QStringLiteral("btnSalvarConf"), QStringLiteral("Salvar"),
                              QRect(41, 342, 80, 22));
    BtnCancelarConf = NovoBotao(RConfig, QStringLiteral("BtnCancelarConf"), QStringLiteral("Cancelar"),
                                QRect(129, 342, 80, 22));

    // Tab "Configurações".
    const QFont negrito10 = FontePadrao(10, true);
    const QFont normal10 = FontePadrao(10);
    lblListar = NovoLabel(tbiConfigC, QStringLiteral("lblListar"), QStringLiteral("Listar"),
                          QRect(12, 39, 200, 17), negrito10);
    lblPeriodo = NovoLabel(tbiConfigC, QStringLiteral("lblPeriodo"), QStringLiteral("Período"),
                           QRect(12, 78, 200, 17), negrito10);
    lblTpPreco = NovoLabel(tbiConfigC, QStringLiteral("lblTpPreco"), QStringLiteral("Tipo de Preço p/ Cálculo do Lucro"),
                           QRect(12, 114, 200, 25), negrito10);
    ppbListar = NovaLista(tbiConfigC, QStringLiteral("ppbListar"), ItensListar(), 0, QRect(12, 55, 200, 21), normal10);
    ppbPeriodo = NovaLista(tbiConfigC, QStringLiteral("ppbPeriodo"), ItensPeriodo(), 0, QRect(12, 93, 200, 21),
                           normal10);
    ppbTpPreco = NovaLista(tbiConfigC, QStringLiteral("ppbTpPreco"), ItensTpPreco(), 0, QRect(12, 133, 200, 21),
                           normal10);
    // Left empty here; CarregaEmpresas fills it during FormCreate.
    ppbEmpresas = NovaLista(tbiConfigC, QStringLiteral("ppbEmpresas"), {}, -1, QRect(14, 18, 199, 21), FontePadrao());
    lblFilial = NovoLabel(tbiConfigC, QStringLiteral("lblFilial"), QStringLiteral("Filial"), QRect(14, 5, 120, 15),
                          FontePadrao(TAMANHO_FONTE_PADRAO, true));
    lblPedidos = NovoLabel(tbiConfigC, QStringLiteral("lblPedidos"), QStringLiteral("Considerar Pedidos"),
                           QRect(12, 160, 120, 15), negrito10);
    // Starts with no selection; "Salvar" stores "0" in that case.
    ppbMostraPedidos = NovaLista(tbiConfigC, QStringLiteral("ppbMostraPedidos"), ItensMostraPedidos(), -1,
                                 QRect(12, 175, 201, 21), FontePadrao());
    lblMensagem = NovoLabel(tbiConfigC, QStringLiteral("lblMensagem"), TEXTO_MENSAGEM, QRect(15, 200, 201, 65),
                            FontePadrao());

    // Tab "Geral".
    ckbSempreVisivel = new TCaixaMarcacao(QStringLiteral("Sempre Visível"), tbiConfigG);
    ckbSempreVisivel->setObjectName(QStringLiteral("ckbSempreVisivel"));
    ckbSempreVisivel->setGeometry(12, 68, 120, 19);
    ckbSempreVisivel->setFont(FontePadrao());
    ckbSempreVisivel->setChecked(false);
    ppbOpacidade = NovaLista(tbiConfigG, QStringLiteral("ppbOpacidade"), ItensOpacidade(), 0, QRect(12, 31, 200, 21),
                             FontePadrao());
    lblOpacidade = NovoLabel(tbiConfigG, QStringLiteral("lblOpacidade"), QStringLiteral("Opacidade"),
                             QRect(12, 16, 120, 15), FontePadrao(TAMANHO_FONTE_PADRAO, true));
    // Without a compositing manager the gadget draws its views opaque,
    // whatever opacity is chosen; said under the choices while that lasts.
    QLabel* semCompositor =
        NovoLabel(tbiConfigG, QStringLiteral("lblSemCompositor"), TEXTO_SEM_COMPOSITOR, QRect(12, 94, 200, 30),
                  FontePadrao());
    // The callback repeats this test each time the platform reports a compositor change, so the
    // note follows the current state.
    semCompositor->setVisible(!plataforma::HaCompositor());
    plataforma::AoMudarCompositor(semCompositor,
                                  [semCompositor] { semCompositor->setVisible(!plataforma::HaCompositor()); });

    // Keyboard order: the two buttons, the tabs, then each tab's controls;
    // after the last control shown, Tab comes back to the buttons.
    FOrdemTeclado = {BtnCancelarConf, btnSalvarConf, tbcConfig->tabBar(), ppbListar,        ppbPeriodo,
                     ppbTpPreco,      ppbEmpresas,   ppbMostraPedidos,    ckbSempreVisivel, ppbOpacidade};
    // Chains each neighbouring pair, which gives n-1 calls for n controls.
    for (qsizetype i = 0; i + 1 < FOrdemTeclado.size(); ++i) setTabOrder(FOrdemTeclado[i], FOrdemTeclado[i + 1]);
    for (QWidget* controle : FOrdemTeclado) {
        // The tab bar takes focus only from the keyboard; the other controls take it from both Tab
        // and a click.
        controle->setFocusPolicy(controle == tbcConfig->tabBar() ? Qt::TabFocus : Qt::StrongFocus);
        // Needed so that eventFilter receives these controls' focus events.
        controle->installEventFilter(this);
    }

    // Enter on a button runs that button; anywhere else it saves, as
    // "Salvar" does. Esc cancels (the dialog's reject closes it, as
    // "Cancelar" does).
    btnSalvarConf->setDefault(true);

    StyleBook1 = AplicaEstiloDialogo(this, QStringLiteral(":/dialogs/estilos/configuracao.qss"));

    // The handlers can throw settings or database errors, so each click runs inside RunGuarded.
    connect(btnSalvarConf, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { btnSalvarConfClick(btnSalvarConf); }); });
    connect(BtnCancelarConf, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { BtnCancelarConfClick(BtnCancelarConf); }); });
}

// The focused control glows orange.
bool TFrmConfiguracao::eventFilter(QObject* objeto, QEvent* evento) {
    // Objects that are not widgets give null and are ignored.
    auto* controle = qobject_cast<QWidget*>(objeto);
    if (controle && evento->type() == QEvent::FocusIn) {
        // A new effect is made on each FocusIn. setGraphicsEffect deletes any effect already
        // installed, and passing nullptr on FocusOut deletes this one.
        auto* brilho = new QGraphicsDropShadowEffect(controle);
        brilho->setColor(QColor(0xF6, 0x9E, 0x2D, 0xD0));
        brilho->setOffset(0, 0);
        brilho->setBlurRadius(9);
        controle->setGraphicsEffect(brilho);
    } else if (controle && evento->type() == QEvent::FocusOut) {
        controle->setGraphicsEffect(nullptr);
    }
    // The event is always passed on, so focus handling itself continues unchanged.
    return QDialog::eventFilter(objeto, evento);
}

bool TFrmConfiguracao::focusNextPrevChild(bool next) {
    // Rebuilt on every key press, so controls on the hidden tab, or disabled ones, are skipped.
    QList<QWidget*> alcancaveis;
    for (QWidget* controle : FOrdemTeclado)
        if (controle->isVisibleTo(this) && controle->isEnabled()) alcancaveis << controle;
    // With no reachable control, Qt's own traversal takes over.
    if (alcancaveis.isEmpty()) return QDialog::focusNextPrevChild(next);
    const qsizetype n = alcancaveis.size();
    const qsizetype atual = alcancaveis.indexOf(focusWidget());
    // With n=6: forward from 5 gives (5+1)%6=0, and back from 0 gives (0+5)%6=5. If focus is
    // outside the list, forward goes to the first control and back goes to the last.
    const qsizetype proximo = atual < 0 ? (next ? 0 : n - 1) : (atual + (next ? 1 : n - 1)) % n;
    alcancaveis[proximo]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // True reports that focus was moved, so Qt does nothing further.
    return true;
}

// Only stores the pointer; the controls are not reloaded.
void TFrmConfiguracao::AdicionaGadget(TABCVendedores* gadget) { ggtABCVend = gadget; }

void TFrmConfiguracao::FormCreate(QObject*) {
    CriaQueryBusca();
    CarregaEmpresas();

    // With no file at CaminhoArqIni(), the lists keep their built-in choices, but the branch list
    // is already loaded.
    if (!ArquivoExiste(CaminhoArqIni())) return;
    // Not null here: CriaQueryBusca has already checked getConfig.
    const TConfig& cfg = *ggtABCVend->getConfig();

    if (!cfg.Empresa().isEmpty()) {
        // The stored branch's own item; a branch no longer listed leaves
        // "Todas as Filiais".
        const int item = ppbEmpresas->findData(cfg.Empresa());
        // Index 0 is "Todas as Filiais", and findData gives -1 for a missing code, so only a real
        // branch item is selected.
        if (item > 0) ppbEmpresas->setCurrentIndex(item);
    }
    // Only Periodo is skipped when empty. Listar, TipoDeLucro and MostraPedidos are always parsed.
    if (!cfg.Periodo().isEmpty()) SelecionaIndice(ppbPeriodo, QStringLiteral("Periodo"), cfg.Periodo());
    // Only 1 checks the box; any other whole number unchecks it.
    ckbSempreVisivel->setChecked(
        LeInteiroConfig(QStringLiteral("SempreVisivel"), cfg.SempreVisivel(), QStringLiteral("use 1 ou 0")) == 1);
    const int opacidade = LeInteiroConfig(QStringLiteral("Transparencia"), cfg.Transparencia(),
                                          QStringLiteral("use 100, 80, 60, 40 ou 20"));
    // A value not in VALORES_OPACIDADE leaves the current item; for example, 50 keeps "100%" on a
    // fresh dialog.
    for (int i = 0; i < int(std::size(VALORES_OPACIDADE)); ++i)
        if (VALORES_OPACIDADE[i] == opacidade) ppbOpacidade->setCurrentIndex(i);
    // Any refusal here propagates out of FormCreate and so out of the constructor.
    SelecionaIndice(ppbListar, QStringLiteral("Listar"), cfg.Listar());
    SelecionaIndice(ppbTpPreco, QStringLiteral("TipoDeLucro"), cfg.TipoDeLucro());
    SelecionaIndice(ppbMostraPedidos, QStringLiteral("MostraPedidos"), cfg.MostraPedidos());
}

void TFrmConfiguracao::CriaQueryBusca() {
    if (!ggtABCVend || !ggtABCVend->getConfig() || !ggtABCVend->getConexao())
        throw std::runtime_error("A conexão com o banco de dados não foi iniciada.");
    TConexao* conexao = ggtABCVend->getConexao();
    // The query uses the connection's database and transaction. Close leaves it inactive until a
    // read opens it.
    qryBusca = std::make_unique<TQuery>(conexao->getBancoDados(), conexao->getTransaction());
    qryBusca->Close();
}

void TFrmConfiguracao::AbreQueryBusca() {
    qryBusca->Close();
    // Cleared first, so reopening does not append the statement a second time.
    qryBusca->SQLClear();
    qryBusca->SQLAdd(SQL_FILIAIS_1);
    qryBusca->SQLAdd(SQL_FILIAIS_2);
    qryBusca->Open();
}

void TFrmConfiguracao::CarregaEmpresas() {
    LeBanco([this] {
        // Held until the lambda ends, covering both the query and the loop that reads it.
        const auto leitura = ggtABCVend->getConexao()->IniciarLeitura();
        AbreQueryBusca();
        ppbEmpresas->clear();
        // Empty data means all branches: it matches an empty stored Empresa, and "Salvar" treats
        // index 0 as that choice.
        ppbEmpresas->addItem(TEXTO_TODAS_FILIAIS, QString());
        // Each item keeps its branch code, so two branches of the same name
        // remain two different choices.
        for (qryBusca->First(); !qryBusca->Eof(); qryBusca->Next())
            ppbEmpresas->addItem(qryBusca->FieldAsString(QStringLiteral("NOMEEMPRESA")),
                                 qryBusca->FieldAsString(QStringLiteral("CODEMPRESA")));
        // Resets the selection to all branches; FormCreate then selects the stored branch.
        ppbEmpresas->setCurrentIndex(0);
    });
}

bool TFrmConfiguracao::FilialListada(const QString& codigo) {
    bool listada = false;
    LeBanco([&] {
        const auto leitura = ggtABCVend->getConexao()->IniciarLeitura();
        // Opens the query only when it is not already active; otherwise it walks the rows it
        // already holds.
        if (!qryBusca->Active()) AbreQueryBusca();
        // The loop stops after the first row that matches.
        for (qryBusca->First(); !qryBusca->Eof() && !listada; qryBusca->Next())
            listada = qryBusca->FieldAsString(QStringLiteral("CODEMPRESA")) == codigo;
    });
    return listada;
}

void TFrmConfiguracao::LeBanco(const std::function<void()>& leitura) {
    try {
        leitura();
    } catch (const TErroComCausa&) {
        // Rethrown unchanged, so an error already explained is never wrapped twice.
        throw;
    } catch (const std::exception& e) {
        // The box tells the failure in Portuguese with what to check; the log
        // keeps the client library's text with the database and the codes.
        const TConexao* conexao = ggtABCVend->getConexao();
        throw TErroComCausa(conexao->ExplicarErro(e), conexao->DescreverErro(e));
    }
}

void TFrmConfiguracao::btnSalvarConfClick(QObject*) {
    if (!ggtABCVend || !ggtABCVend->getConfig() || !ggtABCVend->getConexao())
        throw std::runtime_error("Nenhuma gadget associada à configuração.");
    TConfig& cfg = *ggtABCVend->getConfig();

    // The branch is looked up again: one deactivated or removed since the
    // list was built falls back to all branches.
    QString empresa;
    // Both 0 ("Todas as Filiais") and -1 (no selection) store an empty code.
    if (ppbEmpresas->currentIndex() > 0) {
        const QString codigo = ppbEmpresas->currentData().toString();
        if (FilialListada(codigo)) empresa = codigo;
    }
    cfg.setEmpresa(empresa);
    // Stores the index as text; for example, "Ultimos 30 Dias" is stored as "2".
    cfg.setPeriodo(QString::number(ppbPeriodo->currentIndex()));
    cfg.setTipoDeLucro(QString::number(ppbTpPreco->currentIndex()));
    cfg.setSempreVisivel(ckbSempreVisivel->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    const int opacidade = ppbOpacidade->currentIndex();
    // An index out of range, such as -1, leaves Transparencia as it was.
    if (opacidade >= 0 && opacidade < int(std::size(VALORES_OPACIDADE)))
        cfg.setTransparencia(QString::number(VALORES_OPACIDADE[opacidade]));
    cfg.setListar(QString::number(ppbListar->currentIndex()));
    // -1 is stored as "0", so MostraPedidos is never written as -1.
    cfg.setMostraPedidos(ppbMostraPedidos->currentIndex() < 0 ? QStringLiteral("0")
                                                              : QString::number(ppbMostraPedidos->currentIndex()));
    // A file that cannot be written was said once; the choices apply all the same.
    SalvarConfiguracao(cfg);

    // Reconnects only after the save, and runs inside LeBanco so a failure carries its explanation
    // and cause.
    LeBanco([this] {
        ggtABCVend->getConexao()->conectarBanco();
        ggtABCVend->getConexao()->LiberarArquivo();  // an embedded attachment waits for the refresh
    });
    // Restarts the gadget so that it uses the new settings.
    ggtABCVend->IniciarGadget(ggtABCVend);
    close();
}

// Nothing is written, and the controls keep any edits the user made.
void TFrmConfiguracao::BtnCancelarConfClick(QObject*) { close(); }
