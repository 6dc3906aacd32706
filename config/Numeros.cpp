#include "config/Numeros.h"

#include "config/Brancos.h"

#include <stdexcept>

int ConverteInteiro(QStringView texto, bool* ok) {
    // Base 10 in the C locale: sign and ASCII digits, no group separators.
    return Aparar(texto, [](QChar c) { return EhBranco(c) || c.isSpace(); }).toInt(ok, 10);
}

int LeInteiro(const QString& texto) {
    bool ok = false;
    const int valor = ConverteInteiro(texto, &ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um valor inteiro válido").arg(texto).toStdString());
    return valor;
}
