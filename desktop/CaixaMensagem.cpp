#include "desktop/CaixaMensagem.h"

#include "desktop/DesktopPlatform.h"

void MostraCaixaMensagem(QMessageBox::Icon icone, const QString& titulo, const QString& texto) {
    QMessageBox caixa(icone, titulo, texto, QMessageBox::Ok);
    if (titulo.isEmpty()) {
        // Qt shows the application's name for an empty title; the native
        // window gets its caption directly, before it is shown.
        caixa.winId();
        plataforma::DefineTituloNativo(&caixa, titulo);
    }
    caixa.exec();
}
