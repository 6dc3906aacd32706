// The gadget framework in-process: layout after construction, fitting the
// frame, the menu strip and hover opacity, dragging, placement, dialogs,
// closing, the shared start steps, the columns and the style set.
#include "GadgetTeste.h"
#include "desktop/FormaEntrada.h"

#include "desktop/Guard.h"
#include "desktop/UFuncoesVariaveis.h"
#include "config/IniFile.h"
#include "config/ValorInvalido.h"
#include "gadgets/TImagensIcones.h"

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Expected places below are computed from this geometry, so they follow the size of the primary
// screen the tests run on.
QRect TelaPrimaria() { return QGuiApplication::primaryScreen()->geometry(); }

// Sends the enter event straight to the widget, so the hover handling runs at once without a real
// pointer. The local point (1, 1) is mapped to global coordinates for the event.
void Entrar(QWidget* w) {
    QEnterEvent evento(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &evento);
}

// A bare Leave event; the hover handling reacts to it without a position.
void Sair(QWidget* w) {
    QEvent evento(QEvent::Leave);
    QApplication::sendEvent(w, &evento);
}

// Reads a key from the test section of the gadget's ini file; an empty result means the key was
// never written.
QString LidoDoIni(const AmbienteGadget& amb, const char* chave) {
    return LerStringIni(amb.arquivoIni, SECAO_TESTE, QString::fromLatin1(chave));
}

// Collects the texts of unnamed labels that show something, in component order, so the comparisons
// check order too.
QStringList TextosSemNome(TRetangulo* visao) {
    QStringList textos;
    for (TElemento* e : visao->Componentes())
        if (auto* label = dynamic_cast<TLabel*>(e); label && label->Nome().isEmpty() && !label->text().isEmpty())
            textos << label->text();
    return textos;
}

}  // namespace

// --- after construction ---------------------------------------------------------

struct ElementoEsperado {
    // Only "detalhe" is told apart; any other value selects the summary view.
    const char* visao;  // "detalhe", "resumo", "menu"
    QString nome;
    int x, y, largura, altura;
    TTextAlign alinhamento;
    bool negrito;
};

// Builds the expected table: five detail columns of seven rows each, named by prefix plus row
// number, then the bold title lblTitDesc and five summary rows. Each must be found by name in its
// view with the listed box, alignment and weight. Each must also have empty text and the view as
// both owner and Qt parent.
TEST(GadgetConstrucao, NamedElementsSitAtTheirPlaces) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;

    std::vector<ElementoEsperado> esperados;
    // Row tops of the detail view; the steps are 17 or 18 pixels, not a fixed stride.
    const int linhasDet[7] = {30, 47, 65, 82, 99, 116, 133};
    const struct {
        const char* prefixo;
        int x, largura;
        TTextAlign alinhamento;
    } colunas[] = {{"lblDesc", 26, 220, TTextAlign::Leading},
                   {"lblPriValor", 249, 45, TTextAlign::Center},
                   {"lblSegValor", 294, 59, TTextAlign::Trailing},
                   {"lblTerValor", 358, 71, TTextAlign::Trailing},
                   {"lblQuaValor", 440, 55, TTextAlign::Trailing}};
    for (const auto& c : colunas)
        for (int i = 0; i < 7; ++i)
            esperados.push_back({"detalhe", QString::fromLatin1(c.prefixo) + QString::number(i + 1), c.x,
                                 linhasDet[i], c.largura, 15, c.alinhamento, false});
    esperados.push_back({"detalhe", "lblTitDesc", 26, 12, 220, 15, TTextAlign::Leading, true});
    const int linhasRes[5] = {30, 45, 61, 76, 91};
    for (int i = 0; i < 5; ++i)
        esperados.push_back(
            {"resumo", "lblDescRes" + QString::number(i + 1), 22, linhasRes[i], 165, 15, TTextAlign::Leading, false});

    for (const auto& e : esperados) {
        SCOPED_TRACE(e.nome.toStdString());
        TRetangulo* visao = QLatin1String(e.visao) == QLatin1String("detalhe") ? g.rtgDetalhe : g.rtgResumo;
        auto* label = visao->Encontra<TLabel>(e.nome);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), QRect(e.x, e.y, e.largura, e.altura));
        EXPECT_EQ(label->Alinhamento(), e.alinhamento);
        EXPECT_EQ(label->EstiloFonte().testFlag(fsBold), e.negrito);
        EXPECT_EQ(label->Fonte(), "Tahoma");
        EXPECT_EQ(label->TamanhoFonte(), 10);
        EXPECT_TRUE(label->text().isEmpty());
        // Owner and Qt parent are the same view for these labels.
        EXPECT_EQ(label->Dono(), visao);
        EXPECT_EQ(label->parentWidget(), visao);
    }

    // The row labels are the only named labels, besides lblTitDesc.
    auto nomeados = [](TRetangulo* visao) {
        int n = 0;
        for (TElemento* e : visao->Componentes())
            if (dynamic_cast<TLabel*>(e) && !e->Nome().isEmpty()) ++n;
        return n;
    };
    // 35 row labels plus lblTitDesc give 36; the summary view has only its 5 row labels.
    EXPECT_EQ(nomeados(g.rtgDetalhe), 36);
    EXPECT_EQ(nomeados(g.rtgResumo), 5);

    const QString grau = QString(QChar(0x00B0));
    // The unnamed labels hold the row numbers with a suffix, one per row: seven in the detail view
    // and five in the summary view.
    EXPECT_EQ(TextosSemNome(g.rtgDetalhe),
              QStringList({"1" + grau, "2" + grau, "3" + grau, "4" + grau, "5" + grau, "6" + grau, "7" + grau}));
    EXPECT_EQ(TextosSemNome(g.rtgResumo), QStringList({"1" + grau, "2" + grau, "3" + grau, "4" + grau, "5" + grau}));

    // Menu strip and its buttons, before the strip is ever shown.
    EXPECT_TRUE(g.rtgMenu->isHidden());
    // The strip belongs to the frame rtgGadget, not to either view.
    EXPECT_EQ(g.rtgMenu->Nome(), "rtgMenu");
    EXPECT_EQ(g.rtgMenu->Dono(), g.rtgGadget.data());
    // Buttons sit 21 pixels apart while each is 23 tall, so neighbours overlap by 2. rtgMin shares
    // rtgMax's place at y 21 and starts hidden.
    const struct {
        const char* nome;
        int y;
        bool visivel;
    } botoes[] = {{"rtgFechar", 0, true}, {"rtgMax", 21, true},   {"rtgMin", 21, false},
                  {"rtgConfig", 42, true}, {"rtgAbout", 63, true}, {"rtgMover", 84, true}};
    for (const auto& b : botoes) {
        SCOPED_TRACE(b.nome);
        auto* botao = g.rtgMenu->Encontra<TRetangulo>(QString::fromLatin1(b.nome));
        ASSERT_NE(botao, nullptr);
        EXPECT_EQ(botao->geometry(), QRect(0, b.y, 23, 23));
        EXPECT_EQ(!botao->isHidden(), b.visivel);
        // Each button is filled with a 23 × 23 picture, the size the icon holder renders.
        EXPECT_EQ(botao->ImagemPreenchimento().size(), QSize(23, 23));
    }

    // Views: summary shown, detail hidden, as the layout leaves them.
    EXPECT_FALSE(g.rtgResumo->isHidden());
    EXPECT_TRUE(g.rtgDetalhe->isHidden());
    // The summary view is 198 × 145 at (364, 0) and stretches its picture. The detail view is 569
    // × 212 and tiles a 570 × 215 picture, one pixel wider and three taller than itself.
    EXPECT_EQ(g.rtgResumo->geometry(), QRect(364, 0, 198, 145));
    EXPECT_EQ(g.rtgResumo->ModoImagem(), TRetangulo::TModoImagem::Esticada);
    EXPECT_EQ(g.rtgDetalhe->size(), QSize(569, 212));
    EXPECT_EQ(g.rtgDetalhe->ImagemPreenchimento().size(), QSize(570, 215));
    EXPECT_EQ(g.rtgDetalhe->ModoImagem(), TRetangulo::TModoImagem::LadoALado);
}

// The titles, separators and totals have no names, so they are reached through the gadget's
// fields. Each title is bold, with its own box and alignment. lblTitResumo is a larger auto-sized
// title, and only its position is fixed.
TEST(GadgetConstrucao, UnnamedTitlesLinesAndTotals) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    const struct {
        TLabel* label;
        QRect caixa;
        TTextAlign alinhamento;
    } titulos[] = {{g.lblTitPriVal, {249, 12, 45, 15}, TTextAlign::Leading},
                   {g.lblTitSegVal, {295, 12, 58, 15}, TTextAlign::Trailing},
                   {g.lblTitTerVal, {363, 12, 66, 15}, TTextAlign::Trailing},
                   {g.lblTitQuaVal, {440, 12, 50, 15}, TTextAlign::Trailing},
                   {g.lblPeriodMax, {8, 149, 231, 15}, TTextAlign::Center},
                   {g.lblFilialMax, {225, 149, 231, 15}, TTextAlign::Center},
                   {g.lblFilialMin, {8, 107, 188, 15}, TTextAlign::Leading},
                   {g.lblPeriodMin, {8, 120, 188, 15}, TTextAlign::Leading}};
    for (const auto& t : titulos) {
        SCOPED_TRACE(t.caixa.x());
        EXPECT_TRUE(t.label->Nome().isEmpty());
        EXPECT_EQ(t.label->geometry(), t.caixa);
        EXPECT_EQ(t.label->Alinhamento(), t.alinhamento);
        EXPECT_TRUE(t.label->EstiloFonte().testFlag(fsBold));
    }
    EXPECT_EQ(g.lblPeriodMin->Fonte(), "Segoe UI");
    EXPECT_EQ(g.lblTitResumo->TamanhoFonte(), 15);
    EXPECT_TRUE(g.lblTitResumo->AutoSize());
    EXPECT_EQ(g.lblTitResumo->pos(), QPoint(10, 6));

    // Starting from 0, each separator must lie right of the one before, so they are listed left to
    // right.
    int x = 0;
    for (TLinha* linha : {g.lnSepar1, g.lnSepar2, g.lnSepar3, g.lnSepar4}) {
        EXPECT_GT(linha->x(), x);
        x = linha->x();
        EXPECT_EQ(linha->y(), 30);
        EXPECT_EQ(linha->size(), QSize(1, 116));
        EXPECT_EQ(linha->Cor(), QColor::fromRgba(0xFF7F7F7Fu));
        EXPECT_EQ(linha->Espessura(), 1);
    }
    // Each separator stands just left of the column it precedes: 247 before 249, 292 before 294,
    // 354 before 358 and 433 before 440.
    EXPECT_EQ((std::vector<int>{g.lnSepar1->x(), g.lnSepar2->x(), g.lnSepar3->x(), g.lnSepar4->x()}),
              (std::vector<int>{247, 292, 354, 433}));

    // Three total columns 150 wide at x 1, 150 and 302. Each has a bold title 22 tall at y 168
    // over a plain value 15 tall at y 187, all centred, black and empty.
    const int xs[3] = {1, 150, 302};
    TTexto* titulosTot[3] = {g.txtTotTit1, g.txtTotTit2, g.txtTotTit3};
    TTexto* valores[3] = {g.lblTotValor1, g.lblTotValor2, g.lblTotValor3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(titulosTot[i]->geometry(), QRect(xs[i], 168, 150, 22));
        EXPECT_TRUE(titulosTot[i]->EstiloFonte().testFlag(fsBold));
        EXPECT_EQ(valores[i]->geometry(), QRect(xs[i], 187, 150, 15));
        EXPECT_FALSE(valores[i]->EstiloFonte().testFlag(fsBold));
        for (TTexto* t : {titulosTot[i], valores[i]}) {
            EXPECT_EQ(t->Cor(), QColor::fromRgba(0xFF000000u));
            EXPECT_EQ(t->Alinhamento(), TTextAlign::Center);
            EXPECT_TRUE(t->text().isEmpty());
        }
    }
}

// A minimal subclass that only fills in the three handlers shows the base class's defaults. The
// report and description are empty and the frame is 600 × 200, with the strip 23 × 110 at (570,
// 0). All three timers are stopped, the move timer at 1 ms and the strip timer at 1000 ms.
TEST(GadgetConstrucao, InformationDefaultsWhenNeverSet) {
    QWidget frm;
    struct SemInformacoes : TGadgetABC {
        using TGadgetABC::TGadgetABC;
        void RConfClick(QObject*) override {}
        void RAboutClick(QObject*) override {}
        void IniciarGadget(QObject*) override {}
    } g(&frm);
    EXPECT_EQ(g.getTitulo(), "Panora Ravided");
    EXPECT_EQ(g.getVersao(), "17.04bb");
    EXPECT_TRUE(g.getRelCons().isEmpty());
    EXPECT_TRUE(g.getDescricao().isEmpty());
    EXPECT_EQ(g.rtgGadget->size(), QSize(600, 200));
    EXPECT_EQ(g.rtgMenu->geometry(), QRect(570, 0, 23, 110));
    EXPECT_FALSE(g.tmrMover->isActive());
    EXPECT_FALSE(g.tmrEscMenu->isActive());
    EXPECT_FALSE(g.tmrPrincipal->isActive());
    EXPECT_EQ(g.tmrMover->interval(), 1);
    EXPECT_EQ(g.tmrEscMenu->interval(), 1000);
    // Constructing the base leaves the global icon holder set.
    ASSERT_NE(ImagensIcones, nullptr);
}

// --- fitting the frame ------------------------------------------------------------

// Whether `forma` is, within `r`, a picture of `r`'s size with rounded
// corners: all of `r` but its corners.
::testing::AssertionResult Arredondado(const QRegion& forma, const QRect& r) {
    // Only the part of the shape inside r matters.
    const QRegion parte = forma.intersected(r);
    // r less 8 pixels at left and right, and r less 8 at top and bottom, form a cross that must be
    // wholly covered. For the summary view at (364, 0, 198, 145) that is (372, 0, 182, 145) and
    // (364, 8, 198, 129).
    if (!parte.contains(r.adjusted(8, 0, -8, 0)) || !parte.contains(r.adjusted(0, 8, 0, -8)))
        return ::testing::AssertionFailure() << "not the whole picture";
    // QRect's corner points are the last pixels inside r, and each must be outside the shape.
    for (const QPoint canto : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        if (parte.contains(canto)) return ::testing::AssertionFailure() << "square corner";
    return ::testing::AssertionSuccess();
}

// After construction the frame measures 602 × 222, with the strip at (574, 0) and the detail view
// at its origin. The host window's mask then follows the frame through a move, through showing the
// strip and through expanding to the detail view.
TEST(GadgetAjuste, FrameFitsTheDetailView) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    EXPECT_EQ(g.rtgGadget->size(), QSize(602, 222));
    EXPECT_EQ(g.rtgMenu->pos(), QPoint(574, 0));
    EXPECT_EQ(g.rtgDetalhe->pos(), QPoint(0, 0));
    // The host window takes the pointer only where something is drawn: the
    // visible view's picture, rounded corners left out (the frame itself is
    // transparent, the strip hidden).
    const QRect resumo = g.rtgResumo->geometry().translated(g.rtgGadget->pos());
    // The summary view's rectangle is shifted by the frame's position because the mask is in
    // host-window coordinates.
    EXPECT_EQ(amb.frm->mask().boundingRect(), resumo);
    EXPECT_TRUE(Arredondado(amb.frm->mask(), resumo));
    // Moved by anyone, on a shown host window.
    amb.frm->resize(800, 600);
    amb.frm->show();
    // Moving the frame directly still updates the mask: the summary view now sits at (404, 50).
    g.rtgGadget->move(40, 50);
    EXPECT_EQ(amb.frm->mask().boundingRect(), QRect(40 + 364, 50, 198, 145));
    EXPECT_TRUE(Arredondado(amb.frm->mask(), QRect(40 + 364, 50, 198, 145)));
    // The strip, while it shows, is its buttons' pictures (each with a
    // transparent edge); the other view takes its own place.
    const QRect faixa(40 + 574, 50, 23, 110);
    // The strip at frame (574, 0) lies at window (614, 50).
    g.rtgMenu->show();
    // Outside the strip the mask is still just the summary view, so showing the strip adds nothing
    // elsewhere.
    EXPECT_EQ(amb.frm->mask() - faixa, QRegion(amb.frm->mask().intersected(QRect(40 + 364, 50, 198, 145))));
    // Button geometry is relative to the strip, hence the shift by the strip's top-left before the
    // 1-pixel inset.
    for (const TRetangulo* botao : {g.rtgFechar, g.rtgMax, g.rtgConfig, g.rtgAbout, g.rtgMover})
        EXPECT_TRUE(Arredondado(amb.frm->mask(), botao->geometry().translated(faixa.topLeft()).adjusted(1, 1, -1, -1)))
            << botao->Nome().toStdString();
    // The last button, rtgMover, ends at 84 + 23 = 107, so the strip's rows 107 to 109 add
    // nothing.
    EXPECT_FALSE(amb.frm->mask().intersects(QRect(faixa.left(), faixa.top() + 107, 23, 3)));
    // Expanding swaps in the detail view, and its interior, 8 pixels in from each side, must then
    // be in the mask.
    g.RMaximizarClick(&g);
    const QRect detalhe = g.rtgDetalhe->geometry().translated(40, 50);
    EXPECT_TRUE(amb.frm->mask().contains(detalhe.adjusted(8, 8, -8, -8)));
    EXPECT_FALSE(amb.frm->mask().intersects(QRect(40 + 364, 50 + 150, 198, 10)) &&
                 !detalhe.contains(QRect(40 + 364, 50 + 150, 198, 10)));
    // After all these changes the mask still equals a freshly computed drawn region.
    EXPECT_EQ(amb.frm->mask(), RegiaoDesenhada(amb.frm.get()));
}

// RetiraMaxMin hides both size buttons and moves each later button up one 21-pixel step: 42 to 21,
// 63 to 42 and 84 to 63. The strip keeps its height of 110.
TEST(GadgetAjuste, RetiraMaxMinClosesTheGap) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    g.RetiraMaxMin();
    EXPECT_TRUE(g.rtgMax->isHidden());
    EXPECT_TRUE(g.rtgMin->isHidden());
    EXPECT_EQ(g.rtgConfig->y(), 21);
    EXPECT_EQ(g.rtgAbout->y(), 42);
    EXPECT_EQ(g.rtgMover->y(), 63);
    EXPECT_EQ(g.rtgMenu->height(), 110);
}

// --- menu strip and hover ---------------------------------------------------------

TEST(GadgetHover, OpacityAndStyleSetFollowThePointer) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    // Transparency is a percentage: "60" gives the views an opacity of 0.6 while the pointer is
    // away.
    amb.config->setTransparencia("60");

    // Entering a view shows the strip, makes every view opaque and puts the first style set on the
    // host.
    Entrar(g.rtgResumo);
    EXPECT_FALSE(g.rtgMenu->isHidden());
    EXPECT_DOUBLE_EQ(g.rtgMenu->Opacidade(), 1.0);
    EXPECT_DOUBLE_EQ(g.rtgResumo->Opacidade(), 1.0);
    EXPECT_DOUBLE_EQ(g.rtgDetalhe->Opacidade(), 1.0);
    EXPECT_EQ(amb.frm->styleSheet(), FOLHA_ESTILO1);

    // Leaving applies the configured opacity to both views, switches to the second style set and
    // starts the strip's one-second timer; the strip stays until that timer fires.
    Sair(g.rtgResumo);
    EXPECT_DOUBLE_EQ(g.rtgResumo->Opacidade(), 0.6);
    EXPECT_DOUBLE_EQ(g.rtgDetalhe->Opacidade(), 0.6);
    EXPECT_EQ(amb.frm->styleSheet(), FOLHA_ESTILO2);
    EXPECT_TRUE(g.tmrEscMenu->isActive());
    EXPECT_FALSE(g.rtgMenu->isHidden());

    // The strip's own opacity is not the views'.
    EXPECT_DOUBLE_EQ(g.rtgMenu->Opacidade(), 1.0);

    // Over a menu button: opaque again, and the label text takes the style's colour.
    Entrar(g.rtgConfig);
    // Entering a strip button cancels the pending fade.
    EXPECT_FALSE(g.tmrEscMenu->isActive());
    EXPECT_DOUBLE_EQ(g.rtgResumo->Opacidade(), 1.0);
    EXPECT_EQ(amb.frm->styleSheet(), FOLHA_ESTILO1);
    auto* label = g.rtgResumo->Encontra<TLabel>("lblDescRes1");
    // Once shown, the host polishes its labels, so their palettes reflect the current sheet: grey
    // #A9A9A9 under the first set and black under the second.
    amb.frm->show();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFA9A9A9u));
    Sair(g.rtgConfig);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF000000u));
    Entrar(g.rtgResumo);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFA9A9A9u));

    // Labels of the hidden view follow the style set too, once shown.
    auto* oculto = g.rtgDetalhe->Encontra<TLabel>("lblDesc1");
    // The detail view is still hidden here. Leaving first and then expanding makes it appear under
    // the second set, with black text.
    Sair(g.rtgResumo);
    g.RMaximizarClick(g.rtgMax);
    EXPECT_EQ(oculto->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF000000u));
    // Entering the detail view brings back the first set. The collapse and expand round trip then
    // shows the once-hidden label in that set's grey.
    Entrar(g.rtgDetalhe);
    g.RMinimizarClick(g.rtgMin);
    g.RMaximizarClick(g.rtgMax);
    EXPECT_EQ(oculto->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFA9A9A9u));
}

// For each transparency setting, leaving sets the views' opacity to the percentage and picks the
// style set. 100 and 80 keep the first set, while 60 and below take the second. A value that is
// not a number gives full opacity and the first set. Entering always brings the view back to 1.
TEST(GadgetHover, StyleSetByTransparencyAndVisibleView) {
    const struct {
        const char* transparencia;
        double opacidade;
        const QString* folha;
    } casos[] = {{"100", 1.0, &FOLHA_ESTILO1}, {"80", 0.8, &FOLHA_ESTILO1}, {"60", 0.6, &FOLHA_ESTILO2},
                 {"40", 0.4, &FOLHA_ESTILO2},  {"20", 0.2, &FOLHA_ESTILO2}, {"abc", 1.0, &FOLHA_ESTILO1}};
    // Each case gets a fresh environment so no setting carries over.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.transparencia);
        AmbienteGadget amb;
        amb.config->setTransparencia(c.transparencia);
        Sair(amb.gadget->rtgResumo);
        EXPECT_DOUBLE_EQ(amb.gadget->rtgResumo->Opacidade(), c.opacidade);
        EXPECT_EQ(amb.frm->styleSheet(), *c.folha);
        Entrar(amb.gadget->rtgResumo);
        EXPECT_DOUBLE_EQ(amb.gadget->rtgResumo->Opacidade(), 1.0);
    }

    // With the detail view shown the choice follows the detail view.
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    g.RMaximizarClick(g.rtgMax);
    g.rtgResumo->setOpacidade(0.2);
    g.rtgDetalhe->setOpacidade(1.0);
    g.VerificaOpacidade();
    EXPECT_EQ(amb.frm->styleSheet(), FOLHA_ESTILO1);
    g.rtgDetalhe->setOpacidade(0.4);
    g.VerificaOpacidade();
    EXPECT_EQ(amb.frm->styleSheet(), FOLHA_ESTILO2);
}

// With the environment built from false and transparency at 40, leaving keeps the sheet the host
// already has instead of replacing it.
TEST(GadgetHover, MissingStyleSetLeavesTheSheet) {
    AmbienteGadget amb(false);
    amb.frm->setStyleSheet("QLabel { color: red; }");
    amb.config->setTransparencia("40");
    Sair(amb.gadget->rtgResumo);
    EXPECT_EQ(amb.frm->styleSheet(), "QLabel { color: red; }");
}

// Leaving starts the strip's timer. Within at most 5 s the strip hides and the timer stops, so it
// fires once rather than repeating.
TEST(GadgetHover, StripFadesAboutASecondAfterLeaving) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    Entrar(g.rtgResumo);
    Sair(g.rtgResumo);
    EXPECT_FALSE(g.rtgMenu->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.rtgMenu->isHidden(); }, 5000));
    EXPECT_FALSE(g.tmrEscMenu->isActive());

    // Coming back before the delay ends keeps it.
    Entrar(g.rtgResumo);
    Sair(g.rtgResumo);
    // Re-entering a button 300 ms after leaving cancels the fade: 1.5 s later, past the one-second
    // delay, the strip is still shown and opaque.
    QTest::qWait(300);
    Entrar(g.rtgMax);
    QTest::qWait(1500);
    EXPECT_FALSE(g.rtgMenu->isHidden());
    EXPECT_DOUBLE_EQ(g.rtgMenu->Opacidade(), 1.0);
}

// With the environment's cursor reporting the left button down, a press on the summary view starts
// a drag. Leaving during it must not start the fade timer, and 1.5 s later the strip is still
// shown. The button is released at the end so no drag outlives the test.
TEST(GadgetHover, StripStaysWhileADragRuns) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    amb.cursor.botoes = Qt::LeftButton;
    Entrar(g.rtgResumo);
    QTest::mousePress(g.rtgResumo, Qt::LeftButton, {}, QPoint(20, 20));
    Sair(g.rtgResumo);
    EXPECT_FALSE(g.tmrEscMenu->isActive());
    QTest::qWait(1500);
    EXPECT_FALSE(g.rtgMenu->isHidden());
    amb.cursor.botoes = Qt::NoButton;
    QTest::mouseRelease(g.rtgResumo, Qt::LeftButton, {}, QPoint(20, 20));
}

// --- dragging -------------------------------------------------------------------

TEST(GadgetArraste, FrameFollowsThePointerAndReleaseSaves) {
    // A left press starts the drag: Capturar is set, the move timer polls the cursor and the
    // refresh timer pauses. The frame then moves by the cursor's movement: (500, 300) to (430,
    // 345) is (-70, +45), taking the frame from (100, 60) to (30, 105).
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    g.rtgGadget->move(100, 60);
    amb.cursor.posicao = QPoint(500, 300);
    amb.cursor.botoes = Qt::LeftButton;
    QTest::mousePress(g.rtgResumo, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(g.Capturar);
    EXPECT_TRUE(g.tmrMover->isActive());
    EXPECT_FALSE(g.tmrPrincipal->isActive());

    amb.cursor.posicao = QPoint(430, 345);
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.rtgGadget->pos() == QPoint(30, 105); }, 2000));
    // A move of (-100, -100) from the press point gives (0, -40), leaving the top 40 rows above
    // the screen while the drag lasts.
    amb.cursor.posicao = QPoint(400, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.rtgGadget->pos() == QPoint(0, -40); }, 2000));
    EXPECT_EQ(amb.frm->mask(), RegiaoDesenhada(amb.frm.get()));
    // The summary view's picture, rounded corners left out.
    EXPECT_TRUE(amb.frm->mask().contains(QRect(364, -35, 198, 135)));
    EXPECT_TRUE(amb.frm->mask().contains(QRect(372, -40, 182, 145)));

    // Released with the top of the summary view and of the strip off the
    // screen: they come back onto it, and that place is saved.
    amb.cursor.botoes = Qt::NoButton;
    // On release the frame is pulled back so the summary view and the strip are on the screen. y
    // -40 becomes 0, and x 0 is kept because the summary view then starts at 364. The result is
    // written to the ini file and to the settings.
    QTest::mouseRelease(g.rtgResumo, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(g.Capturar);
    EXPECT_FALSE(g.tmrMover->isActive());
    // Releasing ends the capture, stops the move timer and restarts the refresh timer.
    EXPECT_TRUE(g.tmrPrincipal->isActive());
    EXPECT_EQ(g.rtgGadget->pos(), QPoint(0, 0));
    EXPECT_EQ(LidoDoIni(amb, "PosX"), "0");
    EXPECT_EQ(LidoDoIni(amb, "PosY"), "0");
    EXPECT_EQ(amb.config->PosY(), "0");
    EXPECT_EQ(amb.frm->mask(), RegiaoDesenhada(amb.frm.get()));
}

// Each case drags with the move button from frame (100, 100) by an offset, then releases. The
// visible part runs from frame x 364 to 596. Off the right the frame stops at W - 597, so the
// strip ends at the screen's edge. Off the left it stops at -364, so the summary view starts at 0,
// and past the bottom at H - 145.
TEST(GadgetArraste, ReleasedMostlyPastAnEdgeTheStripComesBack) {
    const QRect tela = TelaPrimaria();
    const struct {
        const char* nome;
        QPoint deslocamento, esperado;
    } casos[] = {
        {"past the right edge", QPoint(500, 0), QPoint(tela.width() - 597, 100)},
        {"to the left edge, summary on screen", QPoint(-400, 0), QPoint(-300, 100)},
        {"past the left edge", QPoint(-600, 0), QPoint(-364, 100)},
        {"past the bottom", QPoint(0, tela.height()), QPoint(100, tela.height() - 145)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        AmbienteGadget amb;
        TGadgetTeste& g = *amb.gadget;
        g.rtgGadget->move(100, 100);
        amb.cursor.posicao = QPoint(700, 120);
        amb.cursor.botoes = Qt::LeftButton;
        QTest::mousePress(g.rtgMover, Qt::LeftButton, {}, QPoint(5, 5));
        amb.cursor.posicao += c.deslocamento;
        // During the drag the frame follows the offset exactly; only the release moves it back.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return g.rtgGadget->pos() == QPoint(100, 100) + c.deslocamento; }, 2000));
        amb.cursor.botoes = Qt::NoButton;
        QTest::mouseRelease(g.rtgMover, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(g.rtgGadget->pos(), c.esperado);
        EXPECT_EQ(LidoDoIni(amb, "PosX"), QString::number(c.esperado.x()));
        EXPECT_EQ(LidoDoIni(amb, "PosY"), QString::number(c.esperado.y()));
        // The strip ends up on the screen in every case.
        EXPECT_TRUE(tela.contains(g.rtgMenu->geometry().translated(g.rtgGadget->pos())));
    }
}

// The move button drags like the views: a cursor move of (11, 22) takes the frame from (10, 10) to
// (21, 32), and the release saves that place.
TEST(GadgetArraste, MoveButtonDragsToo) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    g.rtgGadget->move(10, 10);
    amb.cursor.posicao = QPoint(600, 30);
    amb.cursor.botoes = Qt::LeftButton;
    QTest::mousePress(g.rtgMover, Qt::LeftButton, {}, QPoint(5, 5));
    amb.cursor.posicao = QPoint(611, 52);
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.rtgGadget->pos() == QPoint(21, 32); }, 2000));
    amb.cursor.botoes = Qt::NoButton;
    QTest::mouseRelease(g.rtgMover, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(LidoDoIni(amb, "PosX"), "21");
    EXPECT_EQ(LidoDoIni(amb, "PosY"), "32");
}

// The cursor moves by (50, -10), taking the frame to (150, 90). Clearing the cursor's buttons
// without sending a release lets the move timer see the button up on its next poll. It then ends
// the drag, saves the place and restarts the refresh timer.
TEST(GadgetArraste, ButtonReleasedElsewhereEndsTheDrag) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    g.rtgGadget->move(100, 100);
    amb.cursor.posicao = QPoint(200, 200);
    amb.cursor.botoes = Qt::LeftButton;
    QTest::mousePress(g.rtgResumo, Qt::LeftButton, {}, QPoint(20, 20));
    amb.cursor.posicao = QPoint(250, 190);
    // The button comes up where the gadget gets no event of it.
    amb.cursor.botoes = Qt::NoButton;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !g.tmrMover->isActive(); }, 2000));
    EXPECT_FALSE(g.Capturar);
    EXPECT_EQ(g.rtgGadget->pos(), QPoint(150, 90));
    EXPECT_EQ(LidoDoIni(amb, "PosX"), "150");
    EXPECT_EQ(LidoDoIni(amb, "PosY"), "90");
    EXPECT_TRUE(g.tmrPrincipal->isActive());
    // The late button-up, when it does arrive, only saves again.
    QTest::mouseRelease(g.rtgResumo, Qt::LeftButton, {}, QPoint(20, 20));
    // The saved place is unchanged.
    EXPECT_EQ(LidoDoIni(amb, "PosX"), "150");
}

// A right press does not capture, so the frame stays at (77, 33) while the cursor moves. The
// release still saves the current place and restarts the refresh timer.
TEST(GadgetArraste, RightButtonSavesWithoutDragging) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    g.rtgGadget->move(77, 33);
    amb.cursor.posicao = QPoint(300, 300);
    amb.cursor.botoes = Qt::RightButton;
    QTest::mousePress(g.rtgMover, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(g.Capturar);
    EXPECT_FALSE(g.tmrMover->isActive());
    amb.cursor.posicao = QPoint(350, 380);
    QTest::qWait(30);
    EXPECT_EQ(g.rtgGadget->pos(), QPoint(77, 33));
    amb.cursor.botoes = Qt::NoButton;
    QTest::mouseRelease(g.rtgMover, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(LidoDoIni(amb, "PosX"), "77");
    EXPECT_EQ(LidoDoIni(amb, "PosY"), "33");
    EXPECT_TRUE(g.tmrPrincipal->isActive());
}

// --- placement --------------------------------------------------------------------

// The frame of the test gadget is 602 x 222: the detail view 569 x 212 at
// (0, 0), the summary view 198 x 145 at (364, 0), the strip 23 x 110 at
// (574, 0). What shows in the summary view is (364, 0, 233, 145): the view
// and the strip at its right.
TEST(GadgetPosicao, SavedPlaceIsKeptWhileTheVisibleViewIsOnTheScreen) {
    // Each case stores PosX and PosY as text, places the frame and expects the visible part (364,
    // 0, 233, 145) pulled onto the screen. That keeps frame x between -364 and W - 597 and y
    // between 0 and H - 145. A missing coordinate gives the default place, with the frame flush
    // right and 20 down.
    const QRect tela = TelaPrimaria();
    const int W = tela.width(), H = tela.height();
    // L is the frame's width, so the default x of W - L puts its right edge on the screen's right
    // edge.
    const int L = 602;
    // One pixel past an edge is enough to move the frame: x -365 becomes -364 and y H - 144
    // becomes H - 145.
    const struct {
        const char* nome;
        QString x, y;
        QPoint esperado;
    } casos[] = {
        {"no place saved", "", "", QPoint(W - L, 20)},
        {"half a place saved", "5", "", QPoint(W - L, 20)},
        {"inside", "40", "12", QPoint(40, 12)},
        // The frame's transparent left part is off the screen; what shows is not.
        {"left edge, summary on screen", "-340", "12", QPoint(-340, 12)},
        {"summary touching the left edge", "-364", "12", QPoint(-364, 12)},
        {"summary one pixel off the left", "-365", "12", QPoint(-364, 12)},
        {"frame's bottom off, summary on", "40", QString::number(H - 145), QPoint(40, H - 145)},
        {"summary one pixel off the bottom", "40", QString::number(H - 144), QPoint(40, H - 145)},
        {"strip touching the right edge", QString::number(W - 597), "12", QPoint(W - 597, 12)},
        {"mostly past the right edge", QString::number(W - 100), "12", QPoint(W - 597, 12)},
        {"above the top", "40", "-3", QPoint(40, 0)},
        {"wholly off to the left", "-3000", "100", QPoint(-364, 100)},
        {"wholly off to the right", "3000", "100", QPoint(W - 597, 100)},
        {"wholly off the top", "100", "-1000", QPoint(100, 0)},
        {"wholly off the bottom right", "3000", "2000", QPoint(W - 597, H - 145)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        AmbienteGadget amb;
        ASSERT_EQ(amb.gadget->rtgGadget->size(), QSize(L, 222));
        amb.config->setPosX(c.x);
        amb.config->setPosY(c.y);
        // PosicionaGadGet reads the settings, so each case sets them first.
        amb.gadget->PosicionaGadGet();
        EXPECT_EQ(amb.gadget->rtgGadget->pos(), c.esperado);
        // The summary view and the strip are on the screen.
        const QRect resumo = amb.gadget->rtgResumo->geometry().translated(c.esperado);
        const QRect faixa = amb.gadget->rtgMenu->geometry().translated(c.esperado);
        EXPECT_TRUE(tela.contains(resumo)) << resumo.x() << "," << resumo.y();
        EXPECT_TRUE(tela.contains(faixa)) << faixa.x() << "," << faixa.y();
        // The file keeps the place saved, for a start where it is on a screen.
        EXPECT_EQ(amb.config->PosX(), c.x);
        EXPECT_EQ(amb.config->PosY(), c.y);
        // Placement writes nothing to the ini file.
        EXPECT_TRUE(LidoDoIni(amb, "PosX").isEmpty());
    }
}

// The rule itself, on two screens side by side: A 1920 x 1080 with a panel
// along its bottom (usable height 1040), B 1280 x 1024 to its right. What
// shows is the summary view and the strip: (364, 0, 233, 145) in the frame.
TEST(GadgetPosicao, VisiblePartComesOntoTheScreenThatHoldsMostOfIt) {
    // Two screens, each given by its full rectangle and its usable area; A loses 40 rows to a
    // panel and B loses none.
    const QList<TAreaTela> duas = {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
                                   {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)}};
    const QRect visivel(364, 0, 233, 145);
    // Converts the visible part's top-left to the frame's by subtracting the summary view's x of
    // 364.
    const auto quadro = [](int xVisivel, int yVisivel) { return QPoint(xVisivel - 364, yVisivel); };
    // A place the screens together cover is kept, even across both or over A's panel (935 + 145 =
    // 1080). Otherwise it moves into the usable area of the screen holding most of it. y 1000 on A
    // goes to 1040 - 145 = 895. x 1900 to 2133, mostly on B, goes to 1920, with y at B's bottom,
    // 1024 - 145 = 879.
    const struct {
        const char* nome;
        QList<TAreaTela> telas;
        QPoint antes, depois;
    } casos[] = {
        {"on A", duas, quadro(100, 100), quadro(100, 100)},
        {"on B", duas, quadro(2500, 500), quadro(2500, 500)},
        {"across A and B", duas, quadro(1850, 300), quadro(1850, 300)},
        {"under A's panel, still on A", duas, quadro(100, 1080 - 145), quadro(100, 1080 - 145)},
        {"past A's bottom", duas, quadro(100, 1000), quadro(100, 1040 - 145)},
        {"past B's bottom", duas, quadro(2500, 950), quadro(2500, 1024 - 145)},
        {"in the corner below B that no screen covers", duas, quadro(2500, 1030), quadro(2500, 1024 - 145)},
        {"mostly on B, partly below A", duas, quadro(1900, 1000), quadro(1920, 1024 - 145)},
        {"far right of both", duas, quadro(9000, 10), quadro(3200 - 233, 10)},
        {"far left of both", duas, quadro(-9000, 10), quadro(0, 10)},
        {"a screen narrower than what shows: the strip's edge inside",
         {{QRect(0, 0, 200, 600), QRect(0, 0, 200, 600)}}, quadro(50, 10), quadro(200 - 233, 10)},
        {"no screen", {}, quadro(-9000, 10), quadro(-9000, 10)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // LugarNaTela takes the screens as an argument, so these cases do not depend on the
        // machine. Far right gives 3200 - 233, which puts the strip's edge at B's right. A screen
        // only 200 wide gives 200 - 233 = -33, keeping the strip's edge inside. With no screen the
        // place is left alone.
        EXPECT_EQ(LugarNaTela(c.antes, visivel, c.telas), c.depois);
    }
}

// Expanding near an edge shows the whole detail view and the strip;
// collapsing puts the summary view back where the user left it. Nothing is saved.
TEST(GadgetPosicao, ExpandingNearAnEdgeKeepsTheDetailViewOnTheScreen) {
    // Expanding shows the 569 × 212 detail view from the frame's origin, and the frame moves just
    // enough to keep it and the strip on the screen. x -340 becomes 0 and y H - 145 becomes H -
    // 212, while at W - 597 both already fit. Collapsing restores the place from before expanding,
    // and nothing is written to the file.
    const QRect tela = TelaPrimaria();
    const int W = tela.width(), H = tela.height();
    const struct {
        const char* nome;
        QPoint lugar, expandido;
    } casos[] = {
        {"left edge", QPoint(-340, 12), QPoint(0, 12)},
        {"bottom edge", QPoint(40, H - 145), QPoint(40, H - 212)},
        {"bottom left corner", QPoint(-300, H - 150), QPoint(0, H - 212)},
        {"right edge: the detail view is already on the screen", QPoint(W - 597, 12), QPoint(W - 597, 12)},
        {"inside", QPoint(40, 12), QPoint(40, 12)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        AmbienteGadget amb;
        TGadgetTeste& g = *amb.gadget;
        amb.config->setPosX(QString::number(c.lugar.x()));
        amb.config->setPosY(QString::number(c.lugar.y()));
        g.PosicionaGadGet();
        ASSERT_EQ(g.rtgGadget->pos(), c.lugar);

        g.RMaximizarClick(g.rtgMax);
        // isVisibleTo asks about visibility relative to the frame alone, whatever the host
        // window's state.
        ASSERT_TRUE(g.rtgDetalhe->isVisibleTo(g.rtgGadget));
        EXPECT_EQ(g.rtgGadget->pos(), c.expandido);
        EXPECT_TRUE(tela.contains(g.rtgDetalhe->geometry().translated(g.rtgGadget->pos())));
        EXPECT_TRUE(tela.contains(g.rtgMenu->geometry().translated(g.rtgGadget->pos())));

        g.RMinimizarClick(g.rtgMin);
        EXPECT_EQ(g.rtgGadget->pos(), c.lugar);
        EXPECT_TRUE(LidoDoIni(amb, "PosX").isEmpty());
    }

    // Dragged while expanded: collapsing leaves the frame where it was dragged.
    AmbienteGadget amb;
    // Dragging the expanded frame from (0, 12) by (50, 30) gives (50, 42). That release saves the
    // place, and collapsing keeps it rather than the place from before expanding.
    TGadgetTeste& g = *amb.gadget;
    amb.config->setPosX("-340");
    amb.config->setPosY("12");
    g.PosicionaGadGet();
    g.RMaximizarClick(g.rtgMax);
    ASSERT_EQ(g.rtgGadget->pos(), QPoint(0, 12));
    amb.cursor.posicao = QPoint(100, 100);
    amb.cursor.botoes = Qt::LeftButton;
    QTest::mousePress(g.rtgDetalhe, Qt::LeftButton, {}, QPoint(20, 20));
    amb.cursor.posicao = QPoint(150, 130);
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.rtgGadget->pos() == QPoint(50, 42); }, 2000));
    amb.cursor.botoes = Qt::NoButton;
    QTest::mouseRelease(g.rtgDetalhe, Qt::LeftButton, {}, QPoint(20, 20));
    g.RMinimizarClick(g.rtgMin);
    EXPECT_EQ(g.rtgGadget->pos(), QPoint(50, 42));
    EXPECT_EQ(LidoDoIni(amb, "PosX"), "50");
}

// A saved place the program cannot use gives the default place, without an
// error (the launch goes on to the first refresh), and the settings keep
// what they hold.
TEST(GadgetPosicao, PositionThatIsNotUsableGivesTheDefaultPlace) {
    const QRect tela = TelaPrimaria();
    // Each pair holds a coordinate that cannot be used: a decimal comma, letters, exponent
    // notation, values beyond int in either direction, or values that parse but lie far out.
    // Placement must not throw and falls back to the default, with the frame flush right and 20
    // down.
    const struct {
        const char* x;
        const char* y;
    } casos[] = {{"12,5", "1"}, {"abc", "40"}, {"40", "abc"}, {"1e3", "40"},
                 {"99999999999", "40"}, {"40", "-2147483649"}, {"20000000", "40"}, {"40", "-20000000"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y);
        AmbienteGadget amb;
        // Moving the frame first shows that placement sets the default rather than leaving the
        // frame where it was.
        amb.gadget->rtgGadget->move(3, 4);
        amb.config->setPosX(c.x);
        amb.config->setPosY(c.y);
        EXPECT_NO_THROW(amb.gadget->PosicionaGadGet());
        EXPECT_EQ(amb.gadget->rtgGadget->pos(), QPoint(tela.width() - amb.gadget->rtgGadget->width(), 20));
        // The settings keep the unusable text as given.
        EXPECT_EQ(amb.config->PosX(), c.x);
        EXPECT_EQ(amb.config->PosY(), c.y);
    }
}

// VerificaPosForm centres the dialog horizontally over the given view, with its top at the frame's
// top. VerificaMargens then pulls it onto the screen.
TEST(GadgetPosicao, DialogOverTheViewAndOnTheScreen) {
    const QRect tela = TelaPrimaria();
    const int W = tela.width(), H = tela.height();
    // In the first case, frame x 100 plus view x 364 plus (198 - 120) / 2 = 39 gives 503. When the
    // widths differ by one pixel, the half pixel goes to the even neighbour. 1363.5 and 1364.5
    // both become 1364, and with the frame at 1001, 1365.5 becomes 1366.
    const struct {
        QPoint gadget;
        int larguraDialogo, alturaDialogo;
        bool resumo;  // over the summary view (198 wide at 364, 0) or the detail view
        QPoint sobreVisao, naTela;
    } casos[] = {
        // wider dialog: centred on the view, at the frame's top
        {{100, 20}, 120, 100, true, {100 + 364 + 39, 20}, {503, 20}},
        {{1000, 20}, 400, 300, true, {1263, 20}, {std::min(1263, W - 400), 20}},
        // half pixels go to the even neighbour
        {{1000, 20}, 199, 50, true, {1364, 20}, {std::min(1364, W - 199), 20}},
        {{1000, 20}, 197, 50, true, {1364, 20}, {std::min(1364, W - 197), 20}},
        {{1001, 20}, 197, 50, true, {1366, 20}, {std::min(1366, W - 197), 20}},
        // same width: the view's corner
        {{100, 20}, 198, 50, true, {464, 20}, {464, 20}},
        // off the top-left and past the bottom
        {{-500, -30}, 100, 50, true, {-500 + 364 + 49, -30}, {0, 0}},
        {{10, H - 20}, 569, 100, false, {10, H - 20}, {10, H - 100}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.larguraDialogo);
        AmbienteGadget amb;
        TGadgetTeste& g = *amb.gadget;
        g.rtgGadget->move(c.gadget);
        QWidget dialogo;
        dialogo.resize(c.larguraDialogo, c.alturaDialogo);
        g.VerificaPosForm(&dialogo, c.resumo ? g.rtgResumo : g.rtgDetalhe);
        EXPECT_EQ(dialogo.pos(), c.sobreVisao);
        // Off the top-left, (-87, -30) becomes (0, 0). A dialog reaching past the bottom moves up
        // until its bottom meets the screen's, at H - 100 for one 100 tall.
        g.VerificaMargens(&dialogo);
        EXPECT_EQ(dialogo.pos(), c.naTela);
    }
}

// --- closing ----------------------------------------------------------------------

TEST(GadgetFechar, CloseRemovesAutostartAndIconSavesAndClosesTheHost) {
    // XDG_CONFIG_HOME is pointed at the test folder so the autostart entry is made there, and it
    // is restored at the end. Clicking close removes the entry, destroys the notification icon,
    // records IniWindows as 0 and hides the host window.
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    const QByteArray xdgAntes = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", amb.pasta.toUtf8());
    const QString entrada = amb.pasta + "/autostart/Gadget de Teste.desktop";
    IniciarComWindows(g.getTitulo(), true);
    ASSERT_TRUE(QFile::exists(entrada));
    CriaIcone(amb.frm.get(), g.getTitulo());
    ASSERT_NE(IconeNotificacao(), nullptr);
    amb.frm->show();
    amb.config->setPosX("15");  // the position is not saved here
    EXPECT_EQ(amb.config->IniWindows(), "1");

    QTest::mouseClick(g.rtgFechar, Qt::LeftButton, {}, QPoint(10, 10));

    EXPECT_FALSE(QFile::exists(entrada));
    EXPECT_EQ(IconeNotificacao(), nullptr);
    EXPECT_EQ(LidoDoIni(amb, "IniWindows"), "0");
    // The ini file gets PosX from the settings, 15, not from the frame's place.
    EXPECT_EQ(LidoDoIni(amb, "PosX"), "15");
    EXPECT_FALSE(amb.frm->isVisible());
    // The variable is unset again if it was absent, rather than left set to an empty value.
    if (xdgAntes.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdgAntes);
}

// --- the other buttons and the views --------------------------------------------

TEST(GadgetMenu, ButtonsRunTheMostDerivedHandlers) {
    // Left clicks on the configure and about buttons reach the test gadget's overrides, which
    // count them.
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    QTest::mouseClick(g.rtgConfig, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(g.rtgAbout, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(g.Configurar, 1);
    EXPECT_EQ(g.Sobre, 1);
    // A right click is no click.
    QTest::mouseClick(g.rtgConfig, Qt::RightButton, {}, QPoint(5, 5));
    // The right click left the count at 1.
    EXPECT_EQ(g.Configurar, 1);

    // Expanding swaps the size buttons and the views. The detail view goes to the frame's origin
    // and the frame keeps its 602 × 222.
    QTest::mouseClick(g.rtgMax, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(g.rtgMax->isHidden());
    EXPECT_FALSE(g.rtgMin->isHidden());
    EXPECT_TRUE(g.rtgResumo->isHidden());
    EXPECT_FALSE(g.rtgDetalhe->isHidden());
    EXPECT_EQ(g.rtgDetalhe->pos(), QPoint(0, 0));
    EXPECT_EQ(g.rtgGadget->size(), QSize(602, 222));

    QTest::mouseClick(g.rtgMin, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(g.rtgMax->isHidden());
    EXPECT_TRUE(g.rtgMin->isHidden());
    EXPECT_FALSE(g.rtgResumo->isHidden());
    // Collapsing reverses every swap.
    EXPECT_TRUE(g.rtgDetalhe->isHidden());
    EXPECT_FALSE(QFile::exists(amb.arquivoIni));  // nothing saved
}

// Each button of the strip says what it does when the pointer rests on it;
// expanded, the button in the expand button's place is the one that collapses.
TEST(GadgetMenu, ButtonsSayWhatTheyDo) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    const std::pair<QWidget*, const char*> botoes[] = {
        {g.rtgFechar, "Fechar"},     {g.rtgMax, "Expandir"}, {g.rtgMin, "Recolher"},
        {g.rtgConfig, "Configurar"}, {g.rtgAbout, "Sobre"},  {g.rtgMover, "Mover"},
    };
    // Tooltips are compared as UTF-8 text.
    for (const auto& [botao, dica] : botoes) EXPECT_EQ(botao->toolTip(), QString::fromUtf8(dica)) << dica;
    QTest::mouseClick(g.rtgMax, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_FALSE(g.rtgMin->isHidden());
    // After expanding, rtgMin has rtgMax's geometry, so the collapse button sits where the expand
    // button was.
    EXPECT_EQ(g.rtgMin->geometry(), g.rtgMax->geometry());
}

TEST(GadgetMenu, RefreshTimerRunsIniciarGadget) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    // A 10 ms interval and a wait for two runs show that the timer repeats rather than firing
    // once.
    g.tmrPrincipal->setInterval(10);
    g.tmrPrincipal->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.Inicios >= 2; }, 3000));
}

// --- shared start steps -------------------------------------------------------------

TEST(GadgetInicio, IntervalOpacityAndIcon) {
    // AtualizaDados counts minutes, so "1" gives 60000 ms. 35791 × 60000 = 2147460000, just below
    // the int limit, and "99999" is cut to the same value. 0 and negative values give interval 0
    // with the timer stopped. Transparency 40 gives both views 0.4, and a notification icon with
    // the title as tooltip is created.
    const struct {
        const char* atualiza;
        int intervalo;
        bool ativo;
    } casos[] = {{"1", 60000, true}, {"0", 0, false}, {"35791", 2147460000, true},
                 {"99999", 2147460000, true}, {"-5", 0, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.atualiza);
        AmbienteGadget amb;
        TGadgetTeste& g = *amb.gadget;
        amb.config->setAtualizaDados(c.atualiza);
        amb.config->setTransparencia("40");
        g.IniciarGadget(&g);  // the test gadget's own step only
        // The base steps, called explicitly past the override.
        g.TGadgetABC::IniciarGadget(&g);
        EXPECT_EQ(g.tmrPrincipal->interval(), c.intervalo);
        EXPECT_EQ(g.tmrPrincipal->isActive(), c.ativo);
        EXPECT_DOUBLE_EQ(g.rtgResumo->Opacidade(), 0.4);
        EXPECT_DOUBLE_EQ(g.rtgDetalhe->Opacidade(), 0.4);
        ASSERT_NE(IconeNotificacao(), nullptr);
        EXPECT_EQ(IconeNotificacao()->toolTip(), "Gadget de Teste");
        // IconeNotificacao is reached without the gadget, so each case removes the icon before the
        // next one starts.
        DestroiIcone();
    }
}

TEST(GadgetInicio, SettingThatIsNotAWholeNumberStopsTheSteps) {
    // A transparency that is not a whole number makes the base steps throw TValorInvalido. By then
    // the interval is already 60000 ms, but the opacity is unchanged and no icon exists. So the
    // interval is handled first, then the opacity, with the icon after both.
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    amb.config->setAtualizaDados("1");
    amb.config->setTransparencia("meio");
    EXPECT_THROW(g.TGadgetABC::IniciarGadget(&g), TValorInvalido);
    EXPECT_EQ(g.tmrPrincipal->interval(), 60000);
    EXPECT_DOUBLE_EQ(g.rtgResumo->Opacidade(), 1.0);
    EXPECT_EQ(IconeNotificacao(), nullptr);

    // A bad AtualizaDados throws before the opacity is touched.
    amb.config->setAtualizaDados("x");
    amb.config->setTransparencia("20");
    EXPECT_THROW(g.TGadgetABC::IniciarGadget(&g), TValorInvalido);
    EXPECT_DOUBLE_EQ(g.rtgResumo->Opacidade(), 1.0);

    // Through the timer the error goes to the guard, not through the event loop.
    QStringList erros;
    // Errors from the timer's runs go to this reporter, and the wait ends at the first one.
    SetGuardReporter([&](const QString& texto) { erros << texto; });
    g.ComInicioComum = true;
    g.tmrPrincipal->setInterval(5);
    g.tmrPrincipal->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !erros.isEmpty(); }, 3000));
    g.tmrPrincipal->stop();
    // The reporter captures the local list by reference, so it is cleared before the list goes out
    // of scope. The expected text quotes the bad value and gives the allowed range of 0 to 35791.
    SetGuardReporter({});
    // The text names the key, the value and the file.
    EXPECT_EQ(erros.first(), QStringLiteral("AtualizaDados \"x\" em %1: use 0 a 35791").arg(amb.arquivoIni));
}

// Called with no drag, the base steps start the refresh timer. Called while a left-button press
// holds a drag, they leave it stopped, and the release starts it again.
TEST(GadgetInicio, TimerRunsFromTheLaunchButNotDuringADrag) {
    AmbienteGadget amb;
    TGadgetTeste& g = *amb.gadget;
    g.TGadgetABC::IniciarGadget(&g);
    EXPECT_TRUE(g.tmrPrincipal->isActive());
    amb.cursor.botoes = Qt::LeftButton;
    QTest::mousePress(g.rtgResumo, Qt::LeftButton, {}, QPoint(5, 5));
    g.TGadgetABC::IniciarGadget(&g);
    EXPECT_FALSE(g.tmrPrincipal->isActive());
    amb.cursor.botoes = Qt::NoButton;
    QTest::mouseRelease(g.rtgResumo, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(g.tmrPrincipal->isActive());
    // Removes the icon the base steps created.
    DestroiIcone();
}

// --- columns --------------------------------------------------------------------

TEST(GadgetColuna, AjustaColuna) {
    // Each case passes AjustaColuna a prefix, x, width and alignment, then checks that column's
    // seven labels. A width of -1 moves lblSegValor to 284 but keeps its width of 59. The unknown
    // prefix lblNada changes nothing, so lblSegValor stays at 294, 59 wide and trailing.
    const struct {
        const char* coluna;
        int x, largura;
        TTextAlign alinhamento;
        QRect esperado1;
        TTextAlign alinhamentoEsperado;
    } casos[] = {
        {"lblPriValor", 249, 35, TTextAlign::Center, {249, 30, 35, 15}, TTextAlign::Center},
        {"lblSegValor", 284, -1, TTextAlign::Center, {284, 30, 59, 15}, TTextAlign::Center},
        {"lblNada", 10, 10, TTextAlign::Leading, {294, 30, 59, 15}, TTextAlign::Trailing},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        AmbienteGadget amb;
        TGadgetTeste& g = *amb.gadget;
        g.AjustaColuna(c.coluna, c.x, c.largura, c.alinhamento);
        // For the unknown prefix the labels checked are lblSegValor's, to show nothing else moved.
        const QString prefixo = QString::fromLatin1(c.coluna) == "lblNada" ? "lblSegValor" : c.coluna;
        for (int i = 1; i <= 7; ++i) {
            auto* label = g.rtgDetalhe->Encontra<TLabel>(prefixo + QString::number(i));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->x(), c.esperado1.x());
            EXPECT_EQ(label->width(), c.esperado1.width());
            EXPECT_EQ(label->Alinhamento(), c.alinhamentoEsperado);
        }
        // Column titles are not moved: lblTitPriVal keeps its box even when lblPriValor narrows to
        // 35.
        EXPECT_EQ(g.lblTitPriVal->geometry(), QRect(249, 12, 45, 15));
    }
}
