#include "desktop/CaixaMensagem.h"

#include "desktop/DesktopPlatform.h"

#include <memory>
#include <utility>
#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWindow>

namespace {

void DefineTitulo(QMessageBox& caixa, const QString& titulo) {
    if (titulo.isEmpty()) {
        // Qt shows the application's name for an empty title; the native
        // window gets its caption directly, before it is shown.
        caixa.winId();
        plataforma::DefineTituloNativo(&caixa, titulo);
    }
}

// The window the box belongs to: the dialog open now (a box of the
// configuration dialog), else the program's main window (the panel's host
// window); none before either shows.
QWidget* JanelaDona(const QWidget* caixa) {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != caixa && modal->isVisible())
        return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != caixa && w->isVisible() && w->windowType() == Qt::Window && !qobject_cast<QDialog*>(w)) return w;
    return nullptr;
}

// The box opens above the panel even when the panel is kept above the other
// windows ("Sempre Visível"): it is kept above them too, and it is transient
// for the window it belongs to, so the window manager stacks it over that
// window and keeps it there when that window is raised (a click on the
// panel). Not as a child widget: the host window's style sheet would restyle
// the box.
void AcimaDoPainel(QMessageBox& caixa) {
    caixa.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QWidget* dona = JanelaDona(&caixa);
    if (!dona) return;
    caixa.winId();
    if (QWindow* janela = caixa.windowHandle(); janela && dona->windowHandle())
        janela->setTransientParent(dona->windowHandle());
    // Where the host window is out of the window manager's hands (XWayland),
    // the box goes the same way, or the compositor would keep it under.
    plataforma::DialogoSobreJanela(&caixa, dona);
}

void MostraAcima(QMessageBox& caixa) {
    caixa.show();
    caixa.raise();
    caixa.activateWindow();
}

}  // namespace

void MostraCaixaMensagem(QMessageBox::Icon icone, const QString& titulo, const QString& texto) {
    QMessageBox caixa(icone, titulo, texto, QMessageBox::Ok);
    AcimaDoPainel(caixa);
    DefineTitulo(caixa, titulo);
    // exec shows the box itself; raised once it shows.
    QTimer::singleShot(0, &caixa, [&caixa] { MostraAcima(caixa); });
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
    AcimaDoPainel(*caixa);
    DefineTitulo(*caixa, titulo);
    MostraAcima(*caixa);
}
