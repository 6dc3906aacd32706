#pragma once
// Blanks in setting texts. "Blank" means a character U+0020 or below (space,
// tab, line breaks and the other control characters): what Delphi's Trim
// removes, and what the settings' "blank" checks and whole-number reads
// ignore. A text is blank when it is empty or holds blanks only.
#include <QString>
#include <QStringView>

constexpr bool EhBranco(QChar c) { return c.unicode() <= 0x20; }

inline bool EmBranco(QStringView texto) {
    for (QChar c : texto)
        if (!EhBranco(c))
            return false;
    return true;
}

// `texto` without the characters `branco` accepts at either end. The INI
// reader trims names with its own, narrower set of blanks (IniFile.h).
template <typename Predicado>
QStringView Aparar(QStringView texto, Predicado branco) {
    qsizetype i = 0;
    qsizetype f = texto.size();
    while (i < f && branco(texto[i]))
        ++i;
    while (f > i && branco(texto[f - 1]))
        --f;
    return texto.mid(i, f - i);
}

// `texto` without blanks at either end.
inline QString SemBrancos(QStringView texto) {
    return Aparar(texto, EhBranco).toString();
}
