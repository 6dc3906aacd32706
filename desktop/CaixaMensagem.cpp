#include "desktop/CaixaMensagem.h"

#include "desktop/DesktopPlatform.h"

#include <memory>
#include <utility>
#include <QObject>

namespace {

void DefineTitulo(QMessageBox& caixa, const QString& titulo) {
    if (titulo.isEmpty()) {
        // Qt shows the application's name for an empty title; the native
        // window gets its caption directly, before it is shown.
        caixa.winId();
        plataforma::DefineTituloNativo(&caixa, titulo);
    }
}

}  // namespace

void MostraCaixaMensagem(QMessageBox::Icon icone, const QString& titulo, const QString& texto) {
    QMessageBox caixa(icone, titulo, texto, QMessageBox::Ok);
    DefineTitulo(caixa, titulo);
    caixa.exec();
}

void AbreCaixaMensagem(QMessageBox::Icon icone, const QString& titulo, const QString& texto,
                       std::function<void()> aoFechar) {
    auto* caixa = new QMessageBox(icone, titulo, texto, QMessageBox::Ok);
    caixa->setAttribute(Qt::WA_DeleteOnClose);
    caixa->setWindowModality(Qt::ApplicationModal);
    // Closed or destroyed, whichever comes first: the hook runs once.
    auto hook = std::make_shared<std::function<void()>>(std::move(aoFechar));
    const auto fechar = [hook] {
        if (!*hook) return;
        const std::function<void()> f = std::exchange(*hook, {});
        f();
    };
    QObject::connect(caixa, &QDialog::finished, caixa, fechar);
    QObject::connect(caixa, &QObject::destroyed, fechar);
    DefineTitulo(*caixa, titulo);
    caixa->show();
}
