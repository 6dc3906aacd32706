#pragma once
// The program's pictures: SVG sources compiled into the binary and rendered
// at the size in which they are used.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// Registers the compiled pictures; harmless when called again. Every function
// below calls it, so callers only need it to read the files themselves.
void IniciarRecursos();

// Resource path of a picture of assets/img, e.g. ":/assets/img/icone_fechar.svg".
QString CaminhoImagem(const QString& arquivo);

// Renders the SVG picture `arquivo` (a file name of assets/img) to exactly
// `tamanho` pixels, transparent where the picture draws nothing. An unknown
// or invalid picture gives a transparent pixmap of that size.
QPixmap RenderizaSvg(const QString& arquivo, const QSize& tamanho);

// File name (in assets/img) of the program icon's picture; the installed
// package's icon theme entries are rendered from the same file.
inline const QString ARQUIVO_ICONE_PROGRAMA = QStringLiteral("icone_programa.svg");

// The program icon (window and tray), at the usual icon sizes. Set it as the
// application's window icon (QApplication::setWindowIcon) so the tray uses it.
QIcon ImagemIconePrograma();
