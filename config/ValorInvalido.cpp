/*
 * Builds the Portuguese text for a setting the program cannot use, and the exception that carries
 * it. TextoValorInvalido joins the key, the value, the INI path and a usage hint, and the Uso
 * functions supply the hints. LeInteiroConfig converts a value and raises TValorInvalido with that
 * hint when the conversion fails.
 */
#include "config/ValorInvalido.h"

#include "config/ConfigPath.h"
#include "config/Datas.h"
#include "config/Numeros.h"

QString TextoValorInvalido(const QString& chave, const QString& valor, const QString& uso) {
    return QStringLiteral("%1 \"%2\" em %3: %4").arg(chave, valor, CaminhoArqIni(), uso);
}

TValorInvalido::TValorInvalido(const QString& chave, const QString& valor, const QString& uso, QString causa)
    : TErroComCausa(TextoValorInvalido(chave, valor, uso), std::move(causa)), FChave(chave) {}

QString UsoInteiro() { return QStringLiteral("use um número inteiro"); }

QString UsoIntervalo(int minimo, int maximo) { return QStringLiteral("use %1 a %2").arg(minimo).arg(maximo); }

QString UsoData() {
    // The order the settings are read in (Datas.h): day, month, year.
    const QString sep = SeparadorData();
    return QStringLiteral("use uma data dd%1mm%1aaaa").arg(sep);
}

int LeInteiroConfig(const QString& chave, const QString& valor, const QString& uso) {
    bool ok = false;
    const int numero = ConverteInteiro(valor, &ok);
    // The value is quoted exactly as read, so the user sees what the file holds.
    if (!ok) throw TValorInvalido(chave, valor, uso);
    return numero;
}
