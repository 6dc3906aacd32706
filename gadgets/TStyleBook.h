#pragma once
// A named style set owned by a window: a Qt style sheet that a gadget finds by
// name on its host window and applies as the window's current style.
#include <QObject>
#include <QString>

class TStyleBook : public QObject {
    Q_OBJECT
public:
    TStyleBook(const QString& nome, const QString& folhaEstilo, QObject* dono)
        : QObject(dono), FFolhaEstilo(folhaEstilo) { setObjectName(nome); }
    const QString& FolhaEstilo() const { return FFolhaEstilo; }

private:
    QString FFolhaEstilo;
};
