// The configure and about buttons of the ranking gadget.
#include "ranking/TABCVendedores.h"

void TABCVendedores::RConfClick(QObject* Sender)
{
    // opened by the dialogs
    (void)Sender;
}

void TABCVendedores::RAboutClick(QObject* Sender)
{
    // opened by the dialogs
    (void)Sender;
}
