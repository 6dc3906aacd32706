#include "dialogs/FontesDialogos.h"

#include "gadgets/Fontes.h"

#include <cmath>

namespace {
void RegistraFontes() {
    static const bool registradas = [] {
        RegistraFontesGadget();
        QFont::insertSubstitution(QStringLiteral("Segoe UI Semibold"), QStringLiteral("DejaVu Sans"));
        return true;
    }();
    (void)registradas;
}
}  // namespace

QFont FonteDialogo(const QString& familia, double tamanho, bool negrito) {
    RegistraFontes();
    QFont fonte(familia);
    if (tamanho == std::floor(tamanho))
        fonte.setPixelSize(int(tamanho));
    else
        fonte.setPointSizeF(tamanho * 72.0 / 96.0);  // pixels at the 96-dpi reference
    fonte.setBold(negrito);
    // DejaVu Sans, standing in for Segoe UI, runs about a tenth wider; its
    // condensed face keeps the texts within the widths they were laid out for.
    if (familia.startsWith(QStringLiteral("Segoe UI"))) fonte.setStretch(QFont::SemiCondensed);
    fonte.setStyleStrategy(QFont::PreferAntialias);
    return fonte;
}

QFont FontePadrao(double tamanho, bool negrito) { return FonteDialogo(FONTE_PADRAO, tamanho, negrito); }
