/*
 * Renders the SVG pictures compiled into the binary as pixmaps, and builds the program icon from
 * them. IniciarRecursos registers the resource once, and RenderizaSvg calls it before each read,
 * so callers need no set-up first.
 */
#include "assets/Recursos.h"

#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegistrarRecursoAssets() { Q_INIT_RESOURCE(assets); }

void IniciarRecursos() {
    // The static's initializer runs only on the first call, so later calls skip registration.
    static const bool registrado = [] {
        RegistrarRecursoAssets();
        return true;
    }();
    (void)registrado;
}

QString CaminhoImagem(const QString& arquivo) { return QStringLiteral(":/assets/img/") + arquivo; }

QPixmap RenderizaSvg(const QString& arquivo, const QSize& tamanho) {
    IniciarRecursos();
    QPixmap imagem(tamanho);
    // Filled first, so a missing or invalid picture still returns a transparent pixmap of the
    // requested size.
    imagem.fill(Qt::transparent);
    QSvgRenderer svg(CaminhoImagem(arquivo));
    if (svg.isValid() && !tamanho.isEmpty()) {
        QPainter pintor(&imagem);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        svg.render(&pintor, QRectF(QPointF(0, 0), QSizeF(tamanho)));
    }
    return imagem;
}

QIcon ImagemIconePrograma() {
    QIcon icone;
    // Adds one rendered pixmap per size.
    for (int lado : {16, 22, 24, 32, 48, 64, 128, 256})
        icone.addPixmap(RenderizaSvg(ARQUIVO_ICONE_PROGRAMA, QSize(lado, lado)));
    return icone;
}
