/*
 * Sets up the window and the style shared by the dialogs. Both functions register the compiled
 * "dialogs" resource first, so the style sheet paths resolve whichever function is called first.
 */
#include "dialogs/JanelaDialogo.h"

#include "gadgets/TStyleBook.h"

#include <QDialog>
#include <QFile>
#include <QSize>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegistrarRecursoDialogos() { Q_INIT_RESOURCE(dialogs); }

void PreparaJanelaDialogo(QDialog* dialogo, const QString& nome, const QString& titulo, const QSize& tamanho) {
    RegistrarRecursoDialogos();
    dialogo->setObjectName(nome);
    dialogo->setWindowTitle(titulo);
    dialogo->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialogo->setAttribute(Qt::WA_TranslucentBackground);
    dialogo->setFixedSize(tamanho);
    dialogo->setModal(true);
}

TStyleBook* AplicaEstiloDialogo(QDialog* dialogo, const QString& caminho) {
    RegistrarRecursoDialogos();
    QString folha;
    QFile arquivo(caminho);
    // An unreadable sheet leaves the text empty: the dialog still gets its style set, with no
    // rules.
    if (arquivo.open(QIODevice::ReadOnly)) folha = QString::fromUtf8(arquivo.readAll());
    auto* estilo = new TStyleBook(QStringLiteral("StyleBook1"), folha, dialogo);
    dialogo->setStyleSheet(estilo->FolhaEstilo());
    return estilo;
}
