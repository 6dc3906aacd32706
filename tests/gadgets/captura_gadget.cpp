// Draws the test gadget's two views, as they show with the pointer away
// (opacity 100 and 60), to PNG files in the folder given. With --tela it then
// shows the summary and the detail view on the screen for 3 s each, for a
// screenshot of the real window.
//   gadget_captura DIR [--tela]
#include "GadgetTeste.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <cstdio>

namespace {

// Fills every title, the seven detail rows and the footer with fixed sample text so the pictures
// show a full ranking.
void Preenche(TGadgetTeste& g) {
    g.lblTitResumo->setText("Vendedores Top 5");
    g.lblTitDesc->setText("Vendedor");
    g.lblTitPriVal->setText("Código");
    g.lblTitSegVal->setText("Qtd. Vend.");
    g.lblTitTerVal->setText("Venda Bruta");
    g.lblTitQuaVal->setText("Lucro");
    const char* nomes[] = {"JOSÉ DA SILVA", "MARIA APARECIDA SOUZA", "ANTÔNIO PEREIRA", "ANA LÚCIA",
                           "CARLOS EDUARDO", "FERNANDA LIMA", "PAULO ROBERTO"};
    for (int i = 1; i <= 7; ++i) {
        const QString n = QString::number(i);
        g.rtgDetalhe->Encontra<TLabel>("lblDesc" + n)->setText(nomes[i - 1]);
        // Row 3 as a worked case: code 21 padded to "0021", quantity 420 - 93 = "327,00", gross
        // sale 90 - 27 and 333 % 1000 give "R$ 63.333,00".
        g.rtgDetalhe->Encontra<TLabel>("lblPriValor" + n)->setText(QString("%1").arg(i * 7, 4, 10, QChar('0')));
        g.rtgDetalhe->Encontra<TLabel>("lblSegValor" + n)->setText(QString::number(420 - i * 31) + ",00");
        g.rtgDetalhe->Encontra<TLabel>("lblTerValor" + n)->setText(QString("R$ %1.%2,00").arg(90 - i * 9).arg(i * 111 % 1000, 3, 10, QChar('0')));
        g.rtgDetalhe->Encontra<TLabel>("lblQuaValor" + n)->setText(QString("R$ %1.%2,50").arg(30 - i * 3).arg(i * 77 % 1000, 3, 10, QChar('0')));
        // Only the summary lookup is null-checked; the detail lookups above are used unchecked, so
        // all seven rows of each detail label must exist.
        if (auto* r = g.rtgResumo->Encontra<TLabel>("lblDescRes" + n)) r->setText(nomes[i - 1]);
    }
    g.lblPeriodMax->setText("Período: 01/05/2024 a 31/05/2024");
    g.lblFilialMax->setText("Todas as Filiais");
    g.lblPeriodMin->setText("01/05/2024 a 31/05/2024");
    g.lblFilialMin->setText("Todas as Filiais");
    g.txtTotTit1->setText("Total Lucro (Empresa)");
    g.txtTotTit2->setText("Total Lucro (Ranking)");
    g.txtTotTit3->setText("% Total (Ranking)");
    g.lblTotValor1->setText("R$ 250.431,77");
    g.lblTotValor2->setText("R$ 171.220,10");
    g.lblTotValor3->setText("68,37%");
}

// Renders only rtgGadget, into an image of its size with alpha, so the translucent parts blend
// over the grey filled first.
void Grava(AmbienteGadget& amb, const QString& arquivo) {
    // Over a mid-grey desktop, as the panel would show on screen.
    QImage imagem(amb.gadget->rtgGadget->size(), QImage::Format_ARGB32_Premultiplied);
    imagem.fill(QColor(0x6A, 0x8C, 0xAF));
    // DrawChildren without DrawWindowBackground keeps the widget's own background from covering
    // the grey fill.
    amb.gadget->rtgGadget->render(&imagem, QPoint(), QRegion(), QWidget::DrawChildren);
    imagem.save(arquivo);
    // The path goes to stdout so a caller can collect the files written.
    std::printf("%s\n", qPrintable(arquivo));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    // Each opacity gets a fresh AmbienteGadget, with its own settings folder and widgets, so the
    // two runs share no state.
    for (const char* transparencia : {"100", "60"}) {
        AmbienteGadget amb;
        TGadgetTeste& g = *amb.gadget;
        amb.frm->setGeometry(QGuiApplication::primaryScreen()->geometry());
        amb.frm->show();
        Preenche(g);
        // The opacity is stored as text, as the configuration keeps it.
        amb.config->setTransparencia(transparencia);
        // Entering then leaving drives the same path the pointer would, leaving the views at the
        // set opacity.
        QEnterEvent entra(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(g.rtgResumo, &entra);  // strip shown
        QEvent sai(QEvent::Leave);
        QApplication::sendEvent(g.rtgResumo, &sai);  // views at the set opacity
        const QString t = QString::fromLatin1(transparencia);
        Grava(amb, pasta + "/resumo-" + t + ".png");
        // With rtgMax as sender this switches to the detail view before the second image.
        g.RMaximizarClick(g.rtgMax);
        Grava(amb, pasta + "/detalhe-" + t + ".png");
        // The flag is only looked for as the second argument; qWait keeps processing events so the
        // window is painted during each 3 s pause, once per opacity.
        if (argc > 2 && QString::fromLatin1(argv[2]) == "--tela") {
            g.rtgGadget->move(300, 200);
            g.RMinimizarClick(g.rtgMin);
            QTest::qWait(3000);
            g.RMaximizarClick(g.rtgMax);
            QTest::qWait(3000);
        }
    }
    return 0;
}
