// rank-render-icon: writes the program icon as a PNG file of a given size.
// The build runs it to fill the icon theme of the installed package with the
// same picture, drawn by the same function, that the program shows as its
// window and tray icon. Not installed.
//
//   rank-render-icon SIZE FILE.png
#include "assets/Recursos.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("Uso: rank-render-icon TAMANHO ARQUIVO.png\n", stderr);
        return 2;
    }
    bool ok = false;
    const int lado = QByteArray(argv[1]).toInt(&ok);
    if (!ok || lado < 1 || lado > 4096) {
        std::fprintf(stderr, "rank-render-icon: tamanho inválido: %s\n", argv[1]);
        return 2;
    }
    // No display is needed to draw into an image. The build has no session:
    // a private runtime folder spares Qt's warning about the missing one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir execucao;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && execucao.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(execucao.path()));
    QGuiApplication app(argc, argv);

    // RenderizaSvg gives a transparent picture for a missing or broken
    // source; here that must stop the build rather than install a blank icon.
    IniciarRecursos();
    if (!QSvgRenderer(CaminhoImagem(ARQUIVO_ICONE_PROGRAMA)).isValid()) {
        std::fprintf(stderr, "rank-render-icon: %s não é uma imagem SVG válida\n",
                     qPrintable(ARQUIVO_ICONE_PROGRAMA));
        return 1;
    }
    const QImage imagem = RenderizaSvg(ARQUIVO_ICONE_PROGRAMA, QSize(lado, lado)).toImage();
    const QString arquivo = QString::fromLocal8Bit(argv[2]);
    if (imagem.size() != QSize(lado, lado) || !imagem.save(arquivo, "PNG")) {
        std::fprintf(stderr, "rank-render-icon: não foi possível gravar %s\n", qPrintable(arquivo));
        return 1;
    }
    return 0;
}
