#pragma once
// The program's message boxes: modal, one OK button, with the caption given,
// an empty caption staying empty (the program's title is empty). A box opens
// above the panel, also a panel kept above the other windows: it is kept
// above the other windows itself, transient for the open dialog or the
// program's main window, and raised and activated when it shows.
#include <functional>
#include <QMessageBox>
#include <QString>

// Shows the box and waits until the user closes it (the start-up's messages,
// before the program's event loop runs).
void MostraCaixaMensagem(QMessageBox::Icon icone, const QString& titulo, const QString& texto);

// Shows the box and returns at once: no event loop runs inside the caller,
// so timers, the refresh's results and every other event go on while the box
// is open. The box is modal to the whole application all the same: the
// pointer reaches no other window of the program until it is closed.
// `aoFechar` runs once when the box is closed (OK, Escape, the window's close
// button) or destroyed.
void AbreCaixaMensagem(QMessageBox::Icon icone, const QString& titulo, const QString& texto,
                       std::function<void()> aoFechar);
