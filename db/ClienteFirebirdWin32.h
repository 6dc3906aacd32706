#pragma once
// The Firebird client on Windows: the shop's own fbclient.dll, loaded when
// the program first needs it (built for Windows only).
#include "db/ClienteFirebird.h"

#include <QString>
#include <QStringList>

namespace Firebird {
class IMaster;
}

namespace fb {

// The folders looked in for fbclient.dll, in order: the program's own
// folder, then the Firebird installation the registry names (its folder and
// its bin folder). The system's own search (the system folders and PATH)
// comes last and is not listed.
QStringList PastasClienteFirebird();

// CarregarMestreFirebird (ClienteFirebird.h) loads fbclient.dll from the
// first of those places that has it and gives its master interface. It raises
// TErroBanco, in Portuguese, naming the file and every place looked in, when
// none has a usable one.

// The text of that error for the places `pastas` (tested on its own).
QString TextoClienteAusente(const QStringList& pastas, const QString& detalhe = QString());

}  // namespace fb
