#pragma once
// The program's message boxes: modal, one OK button, with the caption given,
// an empty caption staying empty (the program's title is empty).
#include <QMessageBox>
#include <QString>

void MostraCaixaMensagem(QMessageBox::Icon icone, const QString& titulo, const QString& texto);
