// The configuration dialog on the real ranking gadget: the lists, loading the
// settings into the controls, saving them, cancelling, failures, and what the
// gadget shows after "Salvar".
#include "AmbienteDialogos.h"
#include "config/Datas.h"

#include "desktop/Guard.h"
#include "config/TConfig.h"
#include "db/TBancoDados.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "dialogs/CaixaMarcacao.h"
#include "dialogs/UConfGadGet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include "gadgets/GravacaoConfig.h"
#include <gtest/gtest.h>

using namespace dialogosteste;

namespace {

// Collects every item text in order, so a whole list can be checked against one QStringList.
QStringList Itens(const QComboBox* lista) {
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i) itens << lista->itemText(i);
    return itens;
}

// Maps a branch code to its combo index. Item 0 is "Todas as Filiais", so FiliaisListadas()[i]
// sits at i + 1; for example, "07" is the fifth entry and gives 5. Codes that are not listed, such
// as 04, 05 or 99, give -1.
int ItemDaFilial(const QString& codigo) {
    const auto& filiais = FiliaisListadas();
    for (int i = 0; i < filiais.size(); ++i)
        if (filiais[i].codigo == codigo) return i + 1;
    return -1;
}

// Opens the dialog with the gadget's configure button; `acao` runs on the
// shown dialog (it should close it). Returns whether the dialog was shown.
bool AbreConfiguracao(Ambiente& a, const std::function<void(TFrmConfiguracao*)>& acao) {
    // The zero-delay timer fires on the next event-loop pass. When RConfClick shows the dialog and
    // runs its loop, that pass finds the dialog visible, runs acao, and closes the dialog if acao
    // left it open, so RConfClick can return. If no dialog is shown, the timer fires later, finds
    // no visible FrmConfiguracao and returns before touching anything it captured.
    bool mostrado = false;
    QTimer::singleShot(0, [&] {
        if (!FrmConfiguracao || !FrmConfiguracao->isVisible()) return;
        mostrado = true;
        acao(FrmConfiguracao);
        if (FrmConfiguracao->isVisible()) FrmConfiguracao->close();
    });
    a.gadget->RConfClick(a.gadget.get());
    return mostrado;
}

// Uses a real mouse click, so the button's clicked signal fires as it would for a user.
void Clica(QPushButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }


}  // namespace

// Checks that the Sempre Visível mark fades in. Right after checking, the opacity is below 1; the
// wait must see some value strictly between 0 and 1, and must reach 1 within five seconds.
// Unchecking drops the opacity to 0 at once.
TEST(Configuracao, MarcaDeSempreVisivelAparecePoucoAPouco) {
    Ambiente a;
    ASSERT_TRUE(AbreConfiguracao(a, [](TFrmConfiguracao* f) {
        f->tbcConfig->setCurrentIndex(1);
        auto* caixa = qobject_cast<TCaixaMarcacao*>(f->ckbSempreVisivel);
        ASSERT_NE(caixa, nullptr);
        caixa->setChecked(false);
        EXPECT_EQ(caixa->OpacidadeMarca(), 0.0);
        caixa->setChecked(true);
        EXPECT_LT(caixa->OpacidadeMarca(), 1.0);  // not there at once ...
        double meio = -1;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (caixa->OpacidadeMarca() > 0 && caixa->OpacidadeMarca() < 1) meio = caixa->OpacidadeMarca();
            return caixa->OpacidadeMarca() == 1.0;
        }, 5000));  // ... but fully, in the end
        EXPECT_GT(meio, 0.0) << "no step between none and all of the mark";
        caixa->setChecked(false);
        EXPECT_EQ(caixa->OpacidadeMarca(), 0.0);
    }));
}

// The first opening checks only the window itself. The rest of the test inspects FrmConfiguracao
// after it has closed, since the dialog object is kept between openings.
TEST(Configuracao, ControlesListasEAbas) {
    Ambiente a;
    ASSERT_TRUE(AbreConfiguracao(a, [](TFrmConfiguracao* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Configurações"));
        EXPECT_EQ(f->size(), QSize(227, 363));
        EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(f->testAttribute(Qt::WA_TranslucentBackground));
    }));
    TFrmConfiguracao* f = FrmConfiguracao;
    ASSERT_NE(f, nullptr);

    QStringList empresas{TEXTO_TODAS_FILIAIS};
    for (const auto& filial : FiliaisListadas()) empresas << filial.nome;
    EXPECT_EQ(Itens(f->ppbEmpresas), empresas);  // neither 'N' nor a null FILIALATIVA
    EXPECT_EQ(Itens(f->ppbListar), QStringList({"Mais Rentável", "Mais Vendidos (Quantidade)",
                                                "Valor Total das Vendas"}));
    EXPECT_EQ(Itens(f->ppbPeriodo), QStringList({"Mês Corrente", "Ultimos 07 Dias", "Ultimos 30 Dias",
                                                 "Ultimos 60 Dias", "Ultimos 90 Dias"}));
    EXPECT_EQ(Itens(f->ppbTpPreco),
              QStringList({"Preço Médio Atual", "Preço de Custo Atual", "Preço Médio do Dia da Venda",
                           "Preço de Custos do Dia da Venda", "Preço da Última Entrada", "Preço de Custo Gerêncial"}));
    EXPECT_EQ(Itens(f->ppbMostraPedidos), QStringList({"Apenas Faturados", "Apenas Gravados", "Todos os Pedidos"}));
    // The items after "100%" carry two leading spaces, and the comparison is exact.
    EXPECT_EQ(Itens(f->ppbOpacidade), QStringList({"100%", "  80%", "  60%", "  40%", "  20%"}));
    EXPECT_EQ(f->lblMensagem->text(),
              QStringLiteral("Os pedidos gravados somente serão considerados se o sistema estiver configurado "
                             "para \"baixar estoque ao gravar PDV\"."));
    EXPECT_EQ(f->Label1->text(), QStringLiteral("Zidiv ARI Dezozivoza"));
    EXPECT_EQ(f->tbcConfig->count(), 2);
    EXPECT_EQ(f->tbcConfig->tabText(0), QStringLiteral("Configurações"));
    EXPECT_EQ(f->tbcConfig->tabText(1), QStringLiteral("Geral"));
    // Each tab is 80 by 20 and they sit side by side, which is why the tab page below starts at y
    // = 20.
    EXPECT_EQ(f->tbcConfig->tabBar()->tabRect(0), QRect(0, 0, 80, 20));
    EXPECT_EQ(f->tbcConfig->tabBar()->tabRect(1), QRect(80, 0, 80, 20));
    EXPECT_EQ(f->ckbSempreVisivel->text(), QStringLiteral("Sempre Visível"));

    // Places and sizes, relative to the background rectangle or to the tab.
    const struct {
        QWidget* controle;
        QRect lugar;
    } lugares[] = {
        {f->RConfig, QRect(-4, -13, 239, 390)},          {f->Label1, QRect(8, 16, 217, 31)},
        {f->tbcConfig, QRect(-1, 53, 224, 284)},         {f->btnSalvarConf, QRect(41, 342, 80, 22)},
        {f->BtnCancelarConf, QRect(129, 342, 80, 22)},   {f->lblListar, QRect(12, 39, 200, 17)},
        {f->lblPeriodo, QRect(12, 78, 200, 17)},         {f->lblTpPreco, QRect(12, 114, 200, 25)},
        {f->ppbListar, QRect(12, 55, 200, 21)},          {f->ppbPeriodo, QRect(12, 93, 200, 21)},
        {f->ppbTpPreco, QRect(12, 133, 200, 21)},        {f->ppbEmpresas, QRect(14, 18, 199, 21)},
        {f->lblFilial, QRect(14, 5, 120, 15)},           {f->lblPedidos, QRect(12, 160, 120, 15)},
        {f->ppbMostraPedidos, QRect(12, 175, 201, 21)},  {f->lblMensagem, QRect(15, 200, 201, 65)},
        {f->ckbSempreVisivel, QRect(12, 68, 120, 19)},   {f->ppbOpacidade, QRect(12, 31, 200, 21)},
        {f->lblOpacidade, QRect(12, 16, 120, 15)},
    };
    // objectName is streamed into the failure message so a mismatch names the control.
    for (const auto& l : lugares) EXPECT_EQ(l.controle->geometry(), l.lugar) << qPrintable(l.controle->objectName());
    EXPECT_EQ(f->ppbListar->parentWidget(), f->tbiConfigC);
    EXPECT_EQ(f->ppbOpacidade->parentWidget(), f->tbiConfigG);
    EXPECT_EQ(f->tbiConfigC->mapTo(f->tbcConfig, QPoint(0, 0)), QPoint(0, 20));

    // Keyboard order: the buttons, the tabs, then the controls of each tab.
    QWidget* esperado[] = {f->btnSalvarConf, f->tbcConfig->tabBar(), f->ppbListar, f->ppbPeriodo, f->ppbTpPreco,
                           f->ppbEmpresas,   f->ppbMostraPedidos,    f->ckbSempreVisivel, f->ppbOpacidade};
    // The walk starts at Cancelar. For each expected widget it steps along nextInFocusChain,
    // skipping widgets that take no focus or pass it to a proxy, so only controls that Tab can
    // land on are compared.
    QWidget* atual = f->BtnCancelarConf;
    for (QWidget* proximo : esperado) {
        do atual = atual->nextInFocusChain();
        while (atual->focusPolicy() == Qt::NoFocus || atual->focusProxy());
        EXPECT_EQ(atual, proximo) << qPrintable(atual->objectName());
    }
}

// Stored settings -> what the dialog shows when it is first opened.
struct CasoCarga {
    const char* nome;
    QByteArray secao;
    QString empresa;  // code of the branch shown; empty: "Todas as Filiais"
    int periodo, listar, tpPreco, mostraPedidos, opacidade;
    bool sempreVisivel;
};

class CargaConfiguracao : public ::testing::TestWithParam<CasoCarga> {};

TEST_P(CargaConfiguracao, SelecoesMostradas) {
    const CasoCarga& c = GetParam();
    Ambiente a(c.secao);
    // acao does nothing, so AbreConfiguracao closes the dialog itself. The controls are then read
    // from the kept FrmConfiguracao.
    ASSERT_TRUE(AbreConfiguracao(a, [](TFrmConfiguracao*) {}));
    TFrmConfiguracao* f = FrmConfiguracao;
    // An empty code expects item 0 with empty item data. Otherwise the test expects the item of
    // that code, whose data must be the code itself.
    const int itemEmpresa = c.empresa.isEmpty() ? 0 : ItemDaFilial(c.empresa);
    EXPECT_EQ(f->ppbEmpresas->currentIndex(), itemEmpresa);
    EXPECT_EQ(f->ppbEmpresas->currentData().toString(), c.empresa);
    EXPECT_EQ(f->ppbPeriodo->currentIndex(), c.periodo);
    EXPECT_EQ(f->ppbListar->currentIndex(), c.listar);
    EXPECT_EQ(f->ppbTpPreco->currentIndex(), c.tpPreco);
    EXPECT_EQ(f->ppbMostraPedidos->currentIndex(), c.mostraPedidos);
    // currentText is empty when nothing is selected, so -1 maps to an empty string instead of
    // indexing the list.
    EXPECT_EQ(f->ppbMostraPedidos->currentText(), c.mostraPedidos < 0 ? QString() : Itens(f->ppbMostraPedidos)[c.mostraPedidos]);
    EXPECT_EQ(f->ppbOpacidade->currentIndex(), c.opacidade);
    EXPECT_EQ(f->ckbSempreVisivel->isChecked(), c.sempreVisivel);
    // Whatever the section holds, the dialog opens on the first tab.
    EXPECT_EQ(f->tbcConfig->currentIndex(), 0);
}

// The opacity items run 100, 80, 60, 40, 20, so Transparencia 60 gives index 2 and 20 gives index
// 4. A value of 50 matches no item and leaves 100% at index 0. Branches 04, 05 and 99 fall back to
// "Todas as Filiais", while 03 and 07 each select their own item despite sharing a name.
// SempreVisivel checks the box only for 1, and MostraPedidos -1 leaves that list without a
// selection.
INSTANTIATE_TEST_SUITE_P(
    Casos, CargaConfiguracao,
    ::testing::Values(
        CasoCarga{"padroes", "", "", 0, 0, 0, 0, 0, false},
        CasoCarga{"filial", "Empresa=02\r\n", "02", 0, 0, 0, 0, 0, false},
        CasoCarga{"filialInativa", "Empresa=04\r\n", "", 0, 0, 0, 0, 0, false},
        CasoCarga{"filialNula", "Empresa=05\r\n", "", 0, 0, 0, 0, 0, false},
        CasoCarga{"filialInexistente", "Empresa=99\r\n", "", 0, 0, 0, 0, 0, false},
        CasoCarga{"mesmoNomePrimeira", "Empresa=03\r\n", "03", 0, 0, 0, 0, 0, false},
        CasoCarga{"mesmoNomeSegunda", "Empresa=07\r\n", "07", 0, 0, 0, 0, 0, false},
        CasoCarga{"listas", "Periodo=3\r\nListar=2\r\nTipoDeLucro=5\r\nMostraPedidos=1\r\n", "", 3, 2, 5, 1, 0, false},
        CasoCarga{"transparencia50", "Transparencia=50\r\n", "", 0, 0, 0, 0, 0, false},
        CasoCarga{"transparencia60", "Transparencia=60\r\n", "", 0, 0, 0, 0, 2, false},
        CasoCarga{"transparencia20", "Transparencia=20\r\n", "", 0, 0, 0, 0, 4, false},
        CasoCarga{"sempreVisivel1", "SempreVisivel=1\r\n", "", 0, 0, 0, 0, 0, true},
        CasoCarga{"sempreVisivel2", "SempreVisivel=2\r\n", "", 0, 0, 0, 0, 0, false},
        CasoCarga{"mostraPedidosNegativo", "MostraPedidos=-1\r\n", "", 0, 0, 0, -1, 0, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// The section is written and read at start-up, then the file is deleted before the first opening.
// The controls keep their initial state rather than the written values; for example, MostraPedidos
// stays at -1 instead of 1.
TEST(Configuracao, SemArquivoIniOsControlesFicamNoEstadoInicial) {
    Ambiente a("Empresa=02\r\nListar=2\r\nMostraPedidos=1\r\nSempreVisivel=1\r\nTransparencia=40\r\n");
    ASSERT_TRUE(QFile::remove(a.arquivoIni));
    ASSERT_TRUE(AbreConfiguracao(a, [](TFrmConfiguracao*) {}));
    TFrmConfiguracao* f = FrmConfiguracao;
    EXPECT_EQ(f->ppbEmpresas->currentIndex(), 0);
    EXPECT_EQ(f->ppbListar->currentIndex(), 0);
    EXPECT_EQ(f->ppbMostraPedidos->currentIndex(), -1);
    EXPECT_EQ(f->ppbOpacidade->currentIndex(), 0);
    EXPECT_FALSE(f->ckbSempreVisivel->isChecked());
}

// Hand-edited values the lists cannot show: the error is reported, no
// dialog is kept, and the next click (with the value corrected) opens it.
struct CasoInvalido {
    const char* nome;
    void (TConfig::*definir)(const QString&);
    QString valor;
    QString chave;
};

class ValorInvalido : public ::testing::TestWithParam<CasoInvalido> {};

TEST_P(ValorInvalido, NaoDeixaDialogoPelaMetadeEOutroCliqueTentaDeNovo) {
    const CasoInvalido& c = GetParam();
    Ambiente a;
    (a.Config().*c.definir)(c.valor);
    // RunGuarded routes the failure to the guard reporter, which Ambiente turns into one entry of
    // erros. The acao fails the test if the dialog is ever shown.
    RunGuarded([&] { AbreConfiguracao(a, [](TFrmConfiguracao*) { ADD_FAILURE() << "shown"; }); });
    ASSERT_EQ(a.erros.size(), 1);
    // The text names the key, the value read and the file.
    EXPECT_TRUE(a.erros[0].startsWith(QStringLiteral("%1 \"%2\" em %3: use ").arg(c.chave, c.valor, a.arquivoIni)))
        << qPrintable(a.erros[0]);
    // A failed load leaves no dialog object behind.
    EXPECT_EQ(FrmConfiguracao, nullptr);
    QTest::qWait(1);  // the pending opening action finds no dialog

    (a.Config().*c.definir)(QStringLiteral("1"));
    EXPECT_TRUE(AbreConfiguracao(a, [](TFrmConfiguracao*) {}));
    EXPECT_NE(FrmConfiguracao, nullptr);
    EXPECT_EQ(a.erros.size(), 1);
}

// Each key gets a value outside its list ("3" for the three Listar items, "5" for the five
// periods, "6" for the six price types), non-numeric text, an empty string or a fraction. All of
// these are rejected when the dialog loads.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValorInvalido,
    ::testing::Values(CasoInvalido{"listarAlem", &TConfig::setListar, "3", "Listar"},
                      CasoInvalido{"listarTexto", &TConfig::setListar, "um", "Listar"},
                      CasoInvalido{"listarVazio", &TConfig::setListar, "", "Listar"},
                      CasoInvalido{"periodoAlem", &TConfig::setPeriodo, "5", "Periodo"},
                      CasoInvalido{"periodoFracao", &TConfig::setPeriodo, "1.5", "Periodo"},
                      CasoInvalido{"tipoDeLucroAlem", &TConfig::setTipoDeLucro, "6", "TipoDeLucro"},
                      CasoInvalido{"mostraPedidosAlem", &TConfig::setMostraPedidos, "3", "MostraPedidos"},
                      CasoInvalido{"mostraPedidosTexto", &TConfig::setMostraPedidos, "todos", "MostraPedidos"},
                      CasoInvalido{"sempreVisivelTexto", &TConfig::setSempreVisivel, "sim", "SempreVisivel"},
                      CasoInvalido{"transparenciaTexto", &TConfig::setTransparencia, "cem", "Transparencia"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Selections -> settings stored and written to the INI file.
struct CasoGravacao {
    const char* nome;
    QString empresa;  // code of the branch item to select; empty: item 0
    int periodo, listar, tpPreco, mostraPedidos, opacidade;
    bool sempreVisivel;
    QMap<QString, QString> esperado;
    // The stored values make the gadget's refresh fail: the error is
    // reported, the dialog stays open, the file keeps what was written.
    bool falhaAtualizacao = false;
};

class GravacaoConfiguracao : public ::testing::TestWithParam<CasoGravacao> {};

TEST_P(GravacaoConfiguracao, ConfiguracoesGuardadasEEscritas) {
    const CasoGravacao& c = GetParam();
    // Transparencia 60 is written beforehand, so the case that selects no opacity can show that
    // old value kept.
    Ambiente a("Transparencia=60\r\n");
    ASSERT_TRUE(AbreConfiguracao(a, [&](TFrmConfiguracao* f) {
        f->ppbEmpresas->setCurrentIndex(c.empresa.isEmpty() ? 0 : ItemDaFilial(c.empresa));
        f->ppbPeriodo->setCurrentIndex(c.periodo);
        f->ppbListar->setCurrentIndex(c.listar);
        f->ppbTpPreco->setCurrentIndex(c.tpPreco);
        f->ppbMostraPedidos->setCurrentIndex(c.mostraPedidos);
        f->ppbOpacidade->setCurrentIndex(c.opacidade);
        f->ckbSempreVisivel->setChecked(c.sempreVisivel);
        Clica(f->btnSalvarConf);
        // The dialog closes after a good save and stays open only when the refresh fails.
        EXPECT_EQ(f->isVisible(), c.falhaAtualizacao);
    }));
    // A failing case must report exactly one error, and any other case none; the joined text
    // appears in the failure message.
    EXPECT_EQ(a.erros.size(), c.falhaAtualizacao ? 1 : 0) << qPrintable(a.erros.join('|'));
    const TConfig& cfg = a.Config();
    const QMap<QString, QString> guardado{{"Empresa", cfg.Empresa()},        {"Periodo", cfg.Periodo()},
                                          {"Listar", cfg.Listar()},          {"TipoDeLucro", cfg.TipoDeLucro()},
                                          {"MostraPedidos", cfg.MostraPedidos()}, {"Transparencia", cfg.Transparencia()},
                                          {"SempreVisivel", cfg.SempreVisivel()}};
    // Keys absent from esperado are not checked at all, neither in TConfig nor in the file.
    for (auto it = c.esperado.begin(); it != c.esperado.end(); ++it) {
        EXPECT_EQ(guardado.value(it.key()), it.value()) << qPrintable(it.key());
        EXPECT_EQ(ChaveIni(a.arquivoIni, it.key()), it.value()) << qPrintable(it.key());
    }
}

// Opacity index 3 is saved as 40, index 1 as 80 and index 4 as 20. With nothing selected, the
// three lists are saved as -1, MostraPedidos as 0, and Transparencia keeps 60; those stored values
// make the refresh fail.
INSTANTIATE_TEST_SUITE_P(
    Casos, GravacaoConfiguracao,
    ::testing::Values(
        CasoGravacao{"tudo", "02", 2, 1, 4, 2, 3, true,
                     {{"Empresa", "02"}, {"Periodo", "2"}, {"Listar", "1"}, {"TipoDeLucro", "4"},
                      {"MostraPedidos", "2"}, {"Transparencia", "40"}, {"SempreVisivel", "1"}}},
        CasoGravacao{"todasAsFiliais", "", 0, 0, 0, 0, 0, false,
                     {{"Empresa", ""}, {"Periodo", "0"}, {"Listar", "0"}, {"TipoDeLucro", "0"},
                      {"MostraPedidos", "0"}, {"Transparencia", "100"}, {"SempreVisivel", "0"}}},
        CasoGravacao{"nadaSelecionado", "", -1, -1, -1, -1, -1, false,
                     {{"Periodo", "-1"}, {"Listar", "-1"}, {"TipoDeLucro", "-1"}, {"MostraPedidos", "0"},
                      {"Transparencia", "60"}},
                     true},
        CasoGravacao{"mesmoNomeSegunda", "07", 4, 2, 5, 1, 4, false,
                     {{"Empresa", "07"}, {"Periodo", "4"}, {"Listar", "2"}, {"TipoDeLucro", "5"},
                      {"MostraPedidos", "1"}, {"Transparencia", "20"}}},
        CasoGravacao{"mesmoNomePrimeira", "03", 1, 0, 3, 0, 1, true,
                     {{"Empresa", "03"}, {"Periodo", "1"}, {"TipoDeLucro", "3"}, {"Transparencia", "80"}}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Configuracao, CasosDeCargaSalvosSemMudanca) {
    // "50" is no opacity of the list: "100%" stays selected and is stored;
    // "-1" orders: nothing selected, "0" stored; an inactive branch: all branches.
    Ambiente a("Transparencia=50\r\nMostraPedidos=-1\r\nEmpresa=04\r\n");
    ASSERT_TRUE(AbreConfiguracao(a, [](TFrmConfiguracao* f) { Clica(f->btnSalvarConf); }));
    EXPECT_EQ(ChaveIni(a.arquivoIni, "Transparencia"), "100");
    EXPECT_EQ(ChaveIni(a.arquivoIni, "MostraPedidos"), "0");
    EXPECT_EQ(ChaveIni(a.arquivoIni, "Empresa"), "");
    EXPECT_EQ(a.Config().Empresa(), "");
}

// Saves three times on one environment and one dialog, each time with a different branch. The last
// is 07, whose name equals branch 03's, and the stored code is checked after every save.
TEST(Configuracao, SalvarDuasVezesGuardaOCodigoCerto) {
    Ambiente a;
    for (const QString& codigo : {QStringLiteral("02"), QStringLiteral("06"), QStringLiteral("07")}) {
        ASSERT_TRUE(AbreConfiguracao(a, [&](TFrmConfiguracao* f) {
            f->ppbEmpresas->setCurrentIndex(ItemDaFilial(codigo));
            Clica(f->btnSalvarConf);
        }));
        EXPECT_EQ(a.Config().Empresa(), codigo);
        EXPECT_EQ(ChaveIni(a.arquivoIni, "Empresa"), codigo);
        // The reconnection closed the branch query; the next save reopens it.
        EXPECT_FALSE(FrmConfiguracao->qryBusca->Active());
    }
}

// Cancelar must leave the file's bytes, the stored Listar and the gadget's texts untouched. The
// changed controls must still be there at the next opening.
TEST(Configuracao, CancelarNaoGravaEMantemOsControlesAlterados) {
    Ambiente a("Listar=1\r\nEmpresa=02\r\n");
    QFile arquivo(a.arquivoIni);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray antes = arquivo.readAll();
    arquivo.close();
    const QString listarAntes = a.Config().Listar();
    const QMap<QString, QString> textosAntes = a.Textos();

    ASSERT_TRUE(AbreConfiguracao(a, [](TFrmConfiguracao* f) {
        f->ppbListar->setCurrentIndex(2);
        f->ppbEmpresas->setCurrentIndex(0);
        f->tbcConfig->setCurrentIndex(1);
        f->ckbSempreVisivel->setChecked(true);
        Clica(f->BtnCancelarConf);
        EXPECT_FALSE(f->isVisible());
    }));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), antes);
    EXPECT_EQ(a.Config().Listar(), listarAntes);
    EXPECT_EQ(a.Textos(), textosAntes);

    TFrmConfiguracao* primeiro = FrmConfiguracao;
    ASSERT_TRUE(AbreConfiguracao(a, [&](TFrmConfiguracao* f) {
        EXPECT_EQ(f, primeiro);  // the same dialog, not rebuilt nor reloaded
        EXPECT_EQ(f->ppbListar->currentIndex(), 2);
        EXPECT_EQ(f->ppbEmpresas->currentIndex(), 0);
        EXPECT_TRUE(f->ckbSempreVisivel->isChecked());
        EXPECT_EQ(f->tbcConfig->currentIndex(), 0);  // every opening starts on the first tab
        Clica(f->BtnCancelarConf);
    }));
}

// Escape closes the dialog the way Cancelar does, so Listar in the file keeps its previous value.
TEST(Configuracao, EscapeFechaSemGravar) {
    Ambiente a;
    const QString antes = ChaveIni(a.arquivoIni, "Listar");
    ASSERT_TRUE(AbreConfiguracao(a, [](TFrmConfiguracao* f) {
        f->ppbListar->setCurrentIndex(2);
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
    }));
    EXPECT_EQ(ChaveIni(a.arquivoIni, "Listar"), antes);
}

// After "Salvar" the gadget shows the new choice at once.
struct CasoAtualizacao {
    const char* nome;
    std::function<void(TFrmConfiguracao*)> mudar;
};

class SalvarAtualizaGadget : public ::testing::TestWithParam<CasoAtualizacao> {};

TEST_P(SalvarAtualizaGadget, RankingMudaNaHora) {
    // Period 4 is fixed and no case changes it. So lblPeriodMax must read the same before and
    // after, while some other text changes.
    Ambiente a("Periodo=4\r\nMostraPedidos=0\r\n");
    const QMap<QString, QString> antes = a.Textos();
    ASSERT_TRUE(AbreConfiguracao(a, [&](TFrmConfiguracao* f) {
        GetParam().mudar(f);
        Clica(f->btnSalvarConf);
    }));
    const QMap<QString, QString> depois = a.Textos();
    EXPECT_NE(depois, antes);
    EXPECT_EQ(depois.value("lblPeriodMax"), antes.value("lblPeriodMax"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SalvarAtualizaGadget,
    ::testing::Values(
        CasoAtualizacao{"filial", [](TFrmConfiguracao* f) { f->ppbEmpresas->setCurrentIndex(ItemDaFilial("02")); }},
        CasoAtualizacao{"listar", [](TFrmConfiguracao* f) { f->ppbListar->setCurrentIndex(1); }},
        CasoAtualizacao{"tipoDePreco", [](TFrmConfiguracao* f) { f->ppbTpPreco->setCurrentIndex(1); }},
        CasoAtualizacao{"pedidos", [](TFrmConfiguracao* f) { f->ppbMostraPedidos->setCurrentIndex(2); }}),
    [](const auto& info) { return std::string(info.param.nome); });

// Index 3 of the opacity list is 40%, so after the save both rectangles end at 0.4.
TEST(Configuracao, SalvarAplicaOpacidadeEReconecta) {
    Ambiente a;
    EXPECT_DOUBLE_EQ(a.gadget->rtgDetalhe->Opacidade(), 1.0);
    ASSERT_TRUE(AbreConfiguracao(a, [](TFrmConfiguracao* f) {
        f->ppbOpacidade->setCurrentIndex(3);
        f->ckbSempreVisivel->setChecked(true);
        Clica(f->btnSalvarConf);
    }));
    EXPECT_DOUBLE_EQ(a.gadget->rtgDetalhe->Opacidade(), 0.4);
    EXPECT_DOUBLE_EQ(a.gadget->rtgResumo->Opacidade(), 0.4);
    // The setting is stored as "1" after the box is checked and saved.
    EXPECT_EQ(a.Config().SempreVisivel(), "1");
    EXPECT_TRUE(a.erros.isEmpty()) << a.erros.join('\n').toStdString();
    // Reconnected and refreshed; the embedded engine let the file go after the refresh.
    EXPECT_FALSE(a.inicializacao->Conexao()->conectado());
}

// A saved period applies at once: the refresh after "Salvar" reads the
// new range, and the settings hold its dates.
TEST(Configuracao, PeriodoSalvoValeNaHora) {
    // Index 2 is "Ultimos 30 Dias". The expected range runs from today minus 30 days to today, in
    // the short date format that both the settings and lblPeriodMin use.
    Ambiente a;  // current month
    const QMap<QString, QString> antes = a.Textos();
    ASSERT_TRUE(AbreConfiguracao(a, [](TFrmConfiguracao* f) {
        f->ppbPeriodo->setCurrentIndex(2);
        Clica(f->btnSalvarConf);
    }));
    EXPECT_EQ(ChaveIni(a.arquivoIni, "Periodo"), "2");
    const QDate hoje = QDate::currentDate();
    const QString periodo = FormatarDataCurta(hoje.addDays(-30)) + " a " + FormatarDataCurta(hoje);
    EXPECT_EQ(a.Config().DataInicial() + " a " + a.Config().DataFinal(), periodo);
    EXPECT_NE(a.Textos().value("lblPeriodMin"), antes.value("lblPeriodMin"));
    EXPECT_EQ(a.Textos().value("lblPeriodMin"), periodo);
}

// A settings file that cannot be written does not stop the choices: they
// apply (the dialog closes, the gadget refreshes with them) and the user is
// told once that they will not be kept.
TEST(Configuracao, ArquivoQueNaoPodeSerGravadoNaoImpedeAsEscolhas) {
    // EsquecerAvisosGravacao clears the notices already given, so the single expected notice can
    // come here. The hook collects its text instead of showing it.
    Ambiente a;
    QStringList avisos;
    EsquecerAvisosGravacao();
    DefinirAvisoGravacao([&](const QString& texto) { avisos << texto; });
    bool abertoDepois = true;
    ASSERT_TRUE(AbreConfiguracao(a, [&](TFrmConfiguracao* f) {
        // A folder where the file was: the save is refused.
        QFile::remove(a.arquivoIni);
        // Replacing the file with a folder of the same name makes the write fail.
        QDir().mkdir(a.arquivoIni);
        f->ppbListar->setCurrentIndex(2);
        Clica(f->btnSalvarConf);
        abertoDepois = f->isVisible();
    }));
    DefinirAvisoGravacao({});
    EXPECT_FALSE(abertoDepois);
    EXPECT_TRUE(a.erros.isEmpty()) << a.erros.join(" | ").toStdString();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QString::fromUtf8("não serão guardadas"))) << avisos[0].toStdString();
    // The choice applies in memory even though the file could not be written.
    EXPECT_EQ(a.Config().Listar(), "2");
    // Removes the folder so the environment's path is free again.
    QDir().rmdir(a.arquivoIni);
}

// Points the shared connection at `arquivo`: a reading that attaches again
// fails when it does not exist.
static void ApontaConexao(Ambiente& a, const QString& arquivo) {
    // Reconfigures the shared connection with every setting from TConfig except the database path,
    // which the caller supplies.
    const TConfig& c = a.Config();
    a.inicializacao->Conexao()->setConfiguracao(c.LocRem(), c.Protocolo(), c.Servidor(), arquivo, c.Usuario(),
                                                c.Senha());
}

// The database is closed first, so the list's next reading attaches again through the bad path.
// The error must be Portuguese text naming that file, and no dialog may be kept.
TEST(Configuracao, ErroDoBancoAoMontarAListaEOutroCliqueTentaDeNovo) {
    Ambiente a;
    // The database out of reach: the list's reading cannot attach.
    a.inicializacao->Conexao()->getBancoDados()->Close();
    ApontaConexao(a, a.Config().CaminhoBanco() + ".fora");
    RunGuarded([&] { AbreConfiguracao(a, [](TFrmConfiguracao*) { ADD_FAILURE() << "shown"; }); });
    ASSERT_EQ(a.erros.size(), 1);
    // Told in Portuguese, with the file and what to check.
    EXPECT_TRUE(a.erros[0].startsWith(QStringLiteral("O banco de dados \"%1.fora\" não foi encontrado neste "
                                                     "computador.\nVerifique o caminho do banco")
                                          .arg(a.Config().CaminhoBanco())))
        << qPrintable(a.erros[0]);
    EXPECT_EQ(FrmConfiguracao, nullptr);
    QTest::qWait(1);

    // Restores the real path and connects again, so the second click opens the dialog without
    // adding an error.
    ApontaConexao(a, a.Config().CaminhoBanco());
    a.inicializacao->Conexao()->conectarBanco();
    EXPECT_TRUE(AbreConfiguracao(a, [](TFrmConfiguracao*) {}));
    EXPECT_EQ(a.erros.size(), 1);
}

// A save whose branch list cannot be read again reports one error and leaves the dialog open. It
// writes neither the file nor the stored Listar, which stays 0.
TEST(Configuracao, ErroDoBancoAoReabrirAsFiliaisNaoGravaNada) {
    Ambiente a("Empresa=02\r\n");
    const QByteArray antes = [&] {
        QFile f(a.arquivoIni);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    bool abertoDepois = false;
    ASSERT_TRUE(AbreConfiguracao(a, [&](TFrmConfiguracao* f) {
        // The connection breaks after the dialog is open, so the failure comes from Salvar and not
        // from the opening.
        a.inicializacao->Conexao()->getBancoDados()->Close();
        ApontaConexao(a, a.Config().CaminhoBanco() + ".fora");  // the list cannot be read again
        f->ppbListar->setCurrentIndex(2);
        Clica(f->btnSalvarConf);
        abertoDepois = f->isVisible();
    }));
    EXPECT_TRUE(abertoDepois);
    EXPECT_EQ(a.erros.size(), 1);
    QFile f(a.arquivoIni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(a.Config().Listar(), "0");
}

// --- keyboard -------------------------------------------------------------

namespace {

// The control that has the keyboard focus now, by name ("abas": the tabs).
QString Foco() {
    // The tab bar is reported as "abas", so expected sequences can name it alongside the other
    // controls.
    const QWidget* w = QApplication::focusWidget();
    if (!w) return QStringLiteral("(nenhum)");
    if (FrmConfiguracao && w == FrmConfiguracao->tbcConfig->tabBar()) return QStringLiteral("abas");
    return w->objectName();
}

// Names of the controls Tab (or Shift+Tab) goes through from the focused one,
// `n` presses, as the keys reach the focused control.
QStringList Percurso(int n, Qt::KeyboardModifiers teclas = Qt::NoModifier) {
    // Each press goes to whichever widget holds the focus at that moment, as a real key would; any
    // modifier turns the key into Backtab. The focused name after each press is recorded.
    QStringList nomes;
    for (int i = 0; i < n; ++i) {
        QTest::keyClick(QApplication::focusWidget(), teclas ? Qt::Key_Backtab : Qt::Key_Tab, teclas);
        nomes << Foco();
    }
    return nomes;
}

}  // namespace

// The dialog opens with the focus on the first control of its keyboard order,
// "Cancelar"; Tab goes on through "Salvar", the tabs and the controls of the
// tab shown, then comes back to the buttons, so every control is reached from
// any other, both ways, on either tab.
TEST(Configuracao, TabPercorreTodosOsControlesEVoltaAosBotoes) {
    // Focus must start on Cancelar once the window is active, before any key is pressed.
    Ambiente a;
    ASSERT_TRUE(AbreConfiguracao(a, [](TFrmConfiguracao* f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(Foco(), "BtnCancelarConf");

        const QStringList configuracoes = {"btnSalvarConf", "abas",       "ppbListar",        "ppbPeriodo",
                                           "ppbTpPreco",    "ppbEmpresas", "ppbMostraPedidos", "BtnCancelarConf"};
        EXPECT_EQ(Percurso(configuracoes.size()), configuracoes);
        // For the backward walk from Cancelar, reversing the list puts Cancelar first. It is
        // dropped because focus starts there, and added back at the end as the wrap-around. For
        // example, the first Shift+Tab reaches ppbMostraPedidos and the seventh reaches
        // btnSalvarConf.
        QStringList volta = configuracoes;
        std::reverse(volta.begin(), volta.end());
        volta.removeFirst();
        volta << "BtnCancelarConf";
        EXPECT_EQ(Percurso(volta.size(), Qt::ShiftModifier), volta);

        // The "Geral" tab chosen with the keyboard: its two controls.
        Percurso(2);
        ASSERT_EQ(Foco(), "abas");
        // The right arrow on the tab bar switches to "Geral", whose two controls take the first
        // tab's place in the Tab order.
        QTest::keyClick(f->tbcConfig->tabBar(), Qt::Key_Right);
        ASSERT_EQ(f->tbcConfig->currentIndex(), 1);
        EXPECT_EQ(Percurso(4), QStringList({"ckbSempreVisivel", "ppbOpacidade", "BtnCancelarConf", "btnSalvarConf"}));
        // Puts the first tab back before the dialog is closed.
        f->tbcConfig->setCurrentIndex(0);
    }));
}

// Enter on a button does what the button does; on a list or the check box it
// saves, as "Salvar" (the default button) does. Esc cancels wherever the focus
// is.
struct CasoTecla {
    const char* nome;
    int aba;                                     // the tab shown
    std::function<QWidget*(TFrmConfiguracao*)> controle;
    Qt::Key tecla;
    bool grava;
};

// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const CasoTecla& c, std::ostream* os) { *os << c.nome; }

class TeclaNoDialogo : public ::testing::TestWithParam<CasoTecla> {};

TEST_P(TeclaNoDialogo, FechaGravandoOuNao) {
    const CasoTecla& c = GetParam();
    Ambiente a("Listar=0\r\n");
    ASSERT_TRUE(AbreConfiguracao(a, [&](TFrmConfiguracao* f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->tbcConfig->setCurrentIndex(c.aba);
        f->ppbListar->setCurrentIndex(2);  // a change only "Salvar" stores
        QWidget* controle = c.controle(f);
        // TabFocusReason gives the control focus the way keyboard navigation would.
        controle->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), controle);
        QTest::keyClick(controle, c.tecla);
        EXPECT_FALSE(f->isVisible()) << "the dialog is still open";
        EXPECT_EQ(f->ppbListar->currentIndex(), 2) << "the dialog lost what the user chose";
    }));
    EXPECT_TRUE(a.erros.isEmpty()) << a.erros.join('\n').toStdString();
    // Only a saving key writes Listar=2; the others leave the 0 written before start-up.
    EXPECT_EQ(ChaveIni(a.arquivoIni, "Listar"), c.grava ? "2" : "0");
}

// Both Return and keypad Enter are covered. Enter on a list, on the tabs or on the check box saves
// like Salvar, while Esc on either tab never saves.
INSTANTIATE_TEST_SUITE_P(
    Configuracao, TeclaNoDialogo,
    ::testing::Values(
        CasoTecla{"EnterEmSalvar", 0, [](TFrmConfiguracao* f) -> QWidget* { return f->btnSalvarConf; },
                  Qt::Key_Return, true},
        CasoTecla{"EnterEmCancelar", 0, [](TFrmConfiguracao* f) -> QWidget* { return f->BtnCancelarConf; },
                  Qt::Key_Return, false},
        CasoTecla{"EnterDoTecladoNumericoEmCancelar", 0,
                  [](TFrmConfiguracao* f) -> QWidget* { return f->BtnCancelarConf; }, Qt::Key_Enter, false},
        CasoTecla{"EnterNumaLista", 0, [](TFrmConfiguracao* f) -> QWidget* { return f->ppbEmpresas; },
                  Qt::Key_Return, true},
        CasoTecla{"EnterNasAbas", 0, [](TFrmConfiguracao* f) -> QWidget* { return f->tbcConfig->tabBar(); },
                  Qt::Key_Return, true},
        CasoTecla{"EnterNaCaixaDeMarcacao", 1, [](TFrmConfiguracao* f) -> QWidget* { return f->ckbSempreVisivel; },
                  Qt::Key_Enter, true},
        CasoTecla{"EscEmSalvar", 0, [](TFrmConfiguracao* f) -> QWidget* { return f->btnSalvarConf; },
                  Qt::Key_Escape, false},
        CasoTecla{"EscNumaLista", 1, [](TFrmConfiguracao* f) -> QWidget* { return f->ppbOpacidade; },
                  Qt::Key_Escape, false}),
    [](const ::testing::TestParamInfo<CasoTecla>& i) { return std::string(i.param.nome); });
