// The element tree: ownership and names, inherited opacity, text colours.
#include "gadgets/Elementos.h"
#include "desktop/FormaEntrada.h"
#include "gadgets/TImagensIcones.h"
#include "gadgets/TStyleBook.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

// Builds two sibling rectangles under a plain window and hangs labels and a text off the first.
// Encontra searches the owner's components by name and by the requested type, ignoring the case of
// the name. The owner, not the Qt parent, decides which list an element joins.
TEST(Elementos, OwnerFindsItsElementsByName) {
    QWidget janela;
    auto* visao = new TRetangulo(&janela);
    auto* outra = new TRetangulo(&janela);
    auto* label = new TLabel(visao);
    label->setNome("lblDesc3");
    auto* semNome = new TLabel(visao);
    auto* texto = new TTexto(visao);
    texto->setNome("txtTotTit1");
    // Owned by the view, drawn in another element.
    auto* emOutra = new TLabel(visao, outra);
    // The two-argument constructor takes the owner first and the drawing parent second. The checks
    // below find this label through visao even though outra is its Qt parent.
    emOutra->setNome("lblLonge");

    EXPECT_EQ(visao->Encontra<TLabel>("lblDesc3"), label);
    // The upper-case spelling finds the same label, so name matching ignores case.
    EXPECT_EQ(visao->Encontra<TLabel>("LBLDESC3"), label);
    EXPECT_EQ(visao->Encontra<TTexto>("txtTotTit1"), texto);
    // The name exists but belongs to a TTexto, and asking for a TLabel returns nullptr, so the
    // lookup checks the kind as well as the name.
    EXPECT_EQ(visao->Encontra<TLabel>("txtTotTit1"), nullptr);  // wrong kind
    EXPECT_EQ(visao->Encontra<TLabel>("lblDesc9"), nullptr);
    // An empty name finds nothing even though semNome has one, so unnamed elements cannot be
    // looked up.
    EXPECT_EQ(visao->EncontraComponente(""), nullptr);
    EXPECT_EQ(visao->Encontra<TLabel>("lblLonge"), emOutra);
    EXPECT_EQ(emOutra->parentWidget(), outra);
    // outra is emOutra's Qt parent yet has no components, because component lists follow the owner
    // only.
    EXPECT_EQ(outra->Componentes().size(), 0);
    // Components come back in creation order, unnamed ones included.
    EXPECT_EQ(visao->Componentes(), (QList<TElemento*>{label, semNome, texto, emOutra}));
    EXPECT_EQ(janela.findChildren<TRetangulo*>().size(), 2);
}

// setNome rejects a name already held by another element of the same owner by throwing
// std::invalid_argument. The check is per owner: the same name under another owner is accepted, as
// are re-setting an element's own name and repeated empty names.
TEST(Elementos, NamesAreUniqueWithinTheirOwner) {
    QWidget janela;
    auto* visao = new TRetangulo(&janela);
    auto* outra = new TRetangulo(&janela);
    auto* a = new TLabel(visao);
    a->setNome("lblDesc1");
    auto* b = new TLabel(visao);
    EXPECT_THROW(b->setNome("lblDesc1"), std::invalid_argument);
    // A rejected name leaves the element's previous, empty name in place.
    EXPECT_TRUE(b->Nome().isEmpty());
    auto* c = new TLabel(outra);
    EXPECT_NO_THROW(c->setNome("lblDesc1"));
    EXPECT_NO_THROW(a->setNome("lblDesc1"));
    auto* d = new TLabel(visao);
    EXPECT_NO_THROW(d->setNome(""));

    // A destroyed element leaves its owner's list.
    delete a;
    EXPECT_EQ(visao->Encontra<TLabel>("lblDesc1"), nullptr);
    // With a gone, its name is free again under the same owner.
    EXPECT_NO_THROW(b->setNome("lblDesc1"));
}

// OpacidadeHerdada multiplies an element's own opacity by each ancestor's. The view at 0.5 and the
// child at 1 give the child 0.5; with the child also at 0.5 the label gets 0.5 × 0.5 = 0.25.
// setOpacidade clamps to the range 0 to 1.
TEST(Elementos, ViewOpacityFadesEverythingInIt) {
    QWidget janela;
    janela.resize(100, 60);
    auto* visao = new TRetangulo(&janela);
    visao->setGeometry(0, 0, 100, 60);
    visao->setCorPreenchimento(QColor::fromRgba(0xFF000000u));
    auto* filho = new TRetangulo(visao);
    filho->setGeometry(10, 10, 20, 20);
    filho->setCorPreenchimento(QColor::fromRgba(0xFFFFFFFFu));
    auto* label = new TLabel(filho);

    visao->setOpacidade(0.5);
    EXPECT_DOUBLE_EQ(filho->OpacidadeHerdada(), 0.5);
    EXPECT_DOUBLE_EQ(label->OpacidadeHerdada(), 0.5);
    filho->setOpacidade(0.5);
    EXPECT_DOUBLE_EQ(label->OpacidadeHerdada(), 0.25);
    visao->setOpacidade(1.7);
    EXPECT_DOUBLE_EQ(visao->Opacidade(), 1.0);
    visao->setOpacidade(-0.2);
    EXPECT_DOUBLE_EQ(visao->Opacidade(), 0.0);

    // Painted over black: a white child drawn in a view at 0.5 shows mid-grey.
    visao->setOpacidade(0.5);
    // The view's fill becomes fully transparent so that only the white child paints over the black
    // image.
    visao->setCorPreenchimento(QColor::fromRgba(0x00000000u));
    filho->setOpacidade(1.0);
    // RGB32 has no alpha channel, so the blend ends up as a plain grey level. White at half
    // opacity over black is about 255 × 0.5 ≈ 128, and the tolerance of 3 covers rounding.
    QImage imagem(100, 60, QImage::Format_RGB32);
    imagem.fill(Qt::black);
    visao->render(&imagem, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_NEAR(qGray(imagem.pixel(20, 20)), 128, 3);
    // (50, 50) is outside the child's 10..29 square and the view itself draws nothing there, so
    // the black shows through.
    EXPECT_EQ(qGray(imagem.pixel(50, 50)), 0);
}

// In tiled mode a 2 × 2 picture repeats across the 6 × 6 rectangle, three tiles per side, so even
// the last pixel (5, 5) is red. The second rectangle has only a green outline: its corner pixel is
// green and its centre stays transparent.
TEST(Elementos, PictureFillTiledOrStretched) {
    QWidget janela;
    QPixmap xadrez(2, 2);
    xadrez.fill(Qt::red);
    auto* ladrilho = new TRetangulo(&janela);
    ladrilho->setGeometry(0, 0, 6, 6);
    // With a transparent outline the corner pixel takes its colour from the picture alone.
    ladrilho->setCorContorno(QColor::fromRgba(0x00000000u));
    ladrilho->setImagemPreenchimento(xadrez, TRetangulo::TModoImagem::LadoALado);
    QImage imagem(6, 6, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::transparent);
    ladrilho->render(&imagem, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(QColor(imagem.pixel(5, 5)), QColor(Qt::red));

    auto* contorno = new TRetangulo(&janela);
    contorno->setGeometry(0, 0, 6, 6);
    contorno->setCorPreenchimento(QColor::fromRgba(0x00000000u));
    contorno->setCorContorno(QColor::fromRgba(0xFF00FF00u));
    imagem.fill(Qt::transparent);
    contorno->render(&imagem, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(QColor(imagem.pixel(0, 0)), QColor(Qt::green));  // square corner
    // (3, 3) is inside the outline and the fill is transparent, so nothing is drawn there.
    EXPECT_EQ(qAlpha(imagem.pixel(3, 3)), 0);
}

// A label's text colour comes from the window's style sheet rule for QLabel. TTexto keeps its own
// Cor, black here, whatever the sheet says.
TEST(Elementos, LabelColourFromTheWindowStyleTextElementOwn) {
    QWidget janela;
    auto* visao = new TRetangulo(&janela);
    auto* label = new TLabel(visao);
    auto* texto = new TTexto(visao);
    janela.setStyleSheet("QLabel { color: #A9A9A9; }");
    // ensurePolished applies the current style sheet at once, so the palette can be read without
    // showing the window.
    label->ensurePolished();
    texto->ensurePolished();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFA9A9A9u));
    EXPECT_EQ(texto->Cor(), QColor::fromRgba(0xFF000000u));
    // Replacing the sheet and polishing again turns the colour black, so the label follows later
    // sheet changes too.
    janela.setStyleSheet("QLabel { color: #000000; }");
    label->ensurePolished();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF000000u));

    // Labels and texts pass the pointer to what is under them.
    EXPECT_TRUE(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(texto->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The rectangle underneath keeps receiving pointer events, so a click through a label or text
    // arrives there.
    EXPECT_FALSE(visao->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// With AutoSize off, setLargura fixes the width and a 10-pixel font gives a height of 15. Turning
// AutoSize on fits the width to the text and keeps the height. Turning it off freezes the size
// reached, so a shorter text no longer shrinks the label.
TEST(Elementos, AutoSizeFollowsTheText) {
    QWidget janela;
    auto* label = new TLabel(&janela);
    label->setTamanhoFonte(10);
    label->setLargura(18);
    EXPECT_EQ(label->size(), QSize(18, 15));
    label->setText(QString("7") + QChar(0x00B0));
    // Setting AutoSize after the text still fits the label to the text already present.
    label->setAutoSize(true);
    const QSize curto = label->size();
    label->setText("Vendedores Top 5");
    EXPECT_GT(label->width(), curto.width());
    // Only the width grows with the longer text.
    EXPECT_EQ(label->height(), curto.height());
    label->setAutoSize(false);
    label->setText("x");
    EXPECT_GT(label->width(), curto.width());  // keeps its size
}

// A figure wider than its label is drawn smaller, whole; one that fits keeps
// the label's font. The "Lucro" column is 55 wide in 10-pixel Tahoma.
TEST(Elementos, ATextThatDoesNotFitIsDrawnSmallerToFit) {
    // Each case gives a text, the label's width and whether the text fits at the label's own size.
    // The long figures are wider than 55 or 40 pixels and must shrink; the short figure and the
    // empty text fit as they are.
    const struct {
        const char* texto;
        int largura;
        bool cabe;  // fits with the label's own font
    } casos[] = {{"447.853.308,16", 55, false},
                 {"-447.853.308,16", 55, false},
                 {"1.234.567.890.123,45", 40, false},
                 {"8,16", 55, true},
                 {"", 55, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        QWidget janela;
        auto* label = new TLabel(&janela);
        label->setFonte("Tahoma");
        label->setTamanhoFonte(10);
        label->setAlinhamento(TTextAlign::Trailing);
        label->setLargura(c.largura);
        label->setText(QString::fromLatin1(c.texto));
        // FonteDesenho is the font the label draws with and FonteTexto the one it was given. The
        // checks want the drawn text within the width and in the same family, drawn either in the
        // given font unchanged or at a smaller pixel size.
        const QFont fonte = label->FonteDesenho();
        EXPECT_LE(QFontMetricsF(fonte).horizontalAdvance(label->text()), c.largura);
        EXPECT_EQ(fonte.family(), label->FonteTexto().family());
        if (c.cabe)
            EXPECT_EQ(fonte, label->FonteTexto());
        else
            EXPECT_LT(fonte.pixelSize(), label->FonteTexto().pixelSize());
    }
}

// CriaImagensIcones creates the holder once and stores it in the global ImagensIcones, and calling
// it again returns the same object. Every listed picture is rendered at its size and is nearly
// opaque at its centre, with alpha above 200.
TEST(Elementos, ImageHolderRendersEveryPictureAtItsSize) {
    TImagensIcones* imagens = CriaImagensIcones();
    ASSERT_EQ(imagens, ImagensIcones);
    EXPECT_EQ(CriaImagensIcones(), imagens);
    const struct {
        const char* nome;
        QSize tamanho;
    } casos[] = {{"imgIcoFechar", {23, 23}}, {"imgIcoMax", {23, 23}},   {"imgIcoMin", {23, 23}},
                 {"imgIcoConfig", {23, 23}}, {"imgIcoAbout", {23, 23}}, {"imgIcoMover", {23, 23}},
                 {"imgABCDet", {570, 215}},  {"imgABCRes", {198, 145}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QImage imagem = imagens->Imagem(c.nome).toImage();
        EXPECT_EQ(imagem.size(), c.tamanho);
        // Drawn, and dark in the middle of the backgrounds (grey text must read).
        EXPECT_GT(qAlpha(imagem.pixel(c.tamanho.width() / 2, c.tamanho.height() / 2)), 200);
    }
    // Both view backgrounds are also sampled off-centre at (100, 60), where a grey level below
    // 0x60 is required.
    EXPECT_LT(qGray(imagens->imgABCDet.toImage().pixel(100, 60)), 0x60);
    EXPECT_LT(qGray(imagens->imgABCRes.toImage().pixel(100, 60)), 0x60);
    // An unknown name gives a null pixmap rather than an error.
    EXPECT_TRUE(imagens->Imagem("imgNenhuma").isNull());
}

// In a window that keeps its shape, a rectangle's shape is what it draws: a
// picture with rounded corners leaves its corners out, a transparent
// rectangle takes its children's shapes (within its own rectangle), and a
// coloured one its whole rectangle.
TEST(Elementos, FormaDaJanelaSegueOQueORetanguloDesenha) {
    // The 300 × 200 frame at (10, 20) is transparent in fill and outline, so it adds nothing of
    // its own to the shape. It does limit what its children add.
    QWidget janela;
    janela.resize(400, 300);
    // MantemFormaEntrada keeps the window's mask equal to RegiaoDesenhada, so later changes to the
    // elements update janela.mask() without any further call.
    MantemFormaEntrada(&janela);
    auto* quadro = new TRetangulo(&janela);
    quadro->setGeometry(10, 20, 300, 200);
    quadro->setCorPreenchimento(Qt::transparent);
    quadro->setCorContorno(Qt::transparent);

    // A picture of 40 x 30 with corners of radius 8, stretched; partly
    // outside the frame at the top.
    QPixmap arredondada(40, 30);
    arredondada.fill(Qt::transparent);
    {
        QPainter p(&arredondada);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::darkGray);
        p.drawRoundedRect(QRectF(0, 0, 40, 30), 8, 8);
    }
    auto* visao = new TRetangulo(quadro);
    // y = -5 puts the view's top 5 rows above the frame, outside the area the frame limits the
    // shape to.
    visao->setGeometry(50, -5, 80, 60);
    // Stretched from 40 × 30 to 80 × 60, the picture's corners of radius 8 become 16 pixels each
    // way, so the view's corner pixels are transparent.
    visao->setImagemPreenchimento(arredondada, TRetangulo::TModoImagem::Esticada);
    visao->setCorContorno(Qt::transparent);
    // A transparent strip with one coloured button.
    auto* faixa = new TRetangulo(quadro);
    faixa->setGeometry(200, 0, 20, 100);
    faixa->setCorPreenchimento(Qt::transparent);
    faixa->setCorContorno(Qt::transparent);
    auto* botao = new TRetangulo(faixa);
    botao->setGeometry(0, 10, 20, 20);
    botao->setCorPreenchimento(Qt::red);

    const QRegion forma = RegiaoDesenhada(&janela);
    EXPECT_EQ(janela.mask(), forma);
    // The view: its middle, not its corners, nor what lies above the frame.
    const QPoint v = QPoint(10 + 50, 20 - 5);
    EXPECT_TRUE(forma.contains(v + QPoint(40, 30)));
    EXPECT_FALSE(forma.contains(v + QPoint(79, 59))) << "square corner";
    EXPECT_FALSE(forma.contains(v + QPoint(0, 59))) << "square corner";
    // Row 19 is above the frame's top at 20, so it is left out even though the picture draws
    // there.
    EXPECT_FALSE(forma.contains(QPoint(v.x() + 40, 19))) << "drawn outside the frame";
    EXPECT_TRUE(forma.contains(QPoint(v.x() + 40, 20)));
    // The strip is its button only.
    EXPECT_TRUE(forma.contains(QRect(210, 30, 20, 20)));
    // (215, 70) lies in the strip below its button, and the transparent strip adds nothing. The
    // button itself sits at window (210, 30): strip (200, 0) plus button (0, 10) plus frame (10,
    // 20).
    EXPECT_FALSE(forma.contains(QPoint(215, 70)));
    EXPECT_FALSE(forma.contains(QPoint(100, 150))) << "the transparent frame is in the shape";

    // What is drawn changes: the shape follows.
    botao->hide();
    // Hiding the button takes it out of the mask straight away.
    EXPECT_FALSE(janela.mask().contains(QPoint(215, 40)));
    // A solid fill covers the rounded picture's transparent corners, so the corner pixel (139, 74)
    // now belongs to the shape.
    visao->setCorPreenchimento(Qt::blue);  // square now
    EXPECT_TRUE(janela.mask().contains(QPoint(v.x() + 79, v.y() + 59)));
    faixa->setCorPreenchimento(Qt::green);
    // The strip filled green counts whole, including where no button is.
    EXPECT_TRUE(janela.mask().contains(QPoint(215, 70)));
}
