/*
 * Registers the gadget fonts once per process. It adds whichever of the two Tahoma files exist.
 * When neither loads it substitutes DejaVu Sans for Tahoma, and it always substitutes DejaVu Sans
 * for Segoe UI.
 */
#include "gadgets/Fontes.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

void RegistraFontesGadget() {
    // The static local's initialiser runs once, so later calls do nothing.
    static const bool registradas = [] {
        bool temTahoma = false;
        for (const char* arquivo : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
            const QString caminho = QString::fromLatin1(arquivo);
            // Tahoma counts as available if either file loads.
            if (QFile::exists(caminho) && QFontDatabase::addApplicationFont(caminho) >= 0) temTahoma = true;
        }
        const QString reserva = QStringLiteral("DejaVu Sans");
        if (!temTahoma) QFont::insertSubstitution(QStringLiteral("Tahoma"), reserva);
        QFont::insertSubstitution(QStringLiteral("Segoe UI"), reserva);
        return true;
    }();
    (void)registradas;
}
