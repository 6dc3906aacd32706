#pragma once
// What both dialogs share: the window itself (frameless, translucent, modal,
// of a fixed size, with its name and title) and its style set, read from the
// dialogs' compiled style sheets.
#include <QString>

class QDialog;
class QSize;
class TStyleBook;

void PreparaJanelaDialogo(QDialog* dialogo, const QString& nome, const QString& titulo, const QSize& tamanho);

// Makes the dialog's style set "StyleBook1" from the style sheet `caminho`
// (":/dialogs/estilos/…") and applies it to the dialog.
TStyleBook* AplicaEstiloDialogo(QDialog* dialogo, const QString& caminho);
