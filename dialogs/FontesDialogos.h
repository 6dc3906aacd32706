#pragma once
// Fonts of the dialogs. Sizes are in pixels (the layout's logical units);
// a fractional size such as 10.5 is kept exactly. "Segoe UI" (the
// user-interface font) and "Segoe UI Semibold" fall back to DejaVu Sans
// (its condensed face, closer to Segoe UI's widths), Tahoma comes from the Tahoma-metric files registered for the gadgets.
#include <QFont>
#include <QString>

inline const QString FONTE_PADRAO = QStringLiteral("Segoe UI");
inline constexpr double TAMANHO_FONTE_PADRAO = 11;

QFont FonteDialogo(const QString& familia, double tamanho, bool negrito = false);
// The user-interface default font at `tamanho`.
QFont FontePadrao(double tamanho = TAMANHO_FONTE_PADRAO, bool negrito = false);
