#pragma once
// Conversion of the settings the ranking statements read: the settings object
// holds numbers and dates as text, and a value that does not convert ends the
// refresh with TValorInvalido (config/ValorInvalido.h), whose text names the
// key, the value read and the INI file, and says what the key takes.
#include "config/ValorInvalido.h"

#include <QDate>
#include <QString>
#include <exception>

// A whole number by the settings' one rule (config/Numeros.h): "2", " -1 ".
// Anything else raises TValorInvalido ("use um número inteiro").
int TextoParaInteiro(const QString& nomeConfig, const QString& texto);

// A date written day, month, year, separated by the locale's date separator
// (the text the settings object writes, "05/08/2017" in pt_BR; "5/8/2017" is
// read too).
// Day and month take one or two digits, the year four; the day must exist in
// that month. Anything else raises TValorInvalido ("use uma data dd/mm/aaaa").
QDate TextoParaData(const QString& nomeConfig, const QString& texto);

// The branch code the database refuses. The statements of a reading bind no
// other text, so with a branch chosen (`empresa` not empty) an error of the
// engine saying a text was longer than its column ("string right truncation")
// is the code in Empresa: raises TValorInvalido for Empresa, with `causa`
// (the engine's own text, for the log). Returns for any other error.
void ConfereEmpresaRecusada(const QString& empresa, const std::exception& erro, const QString& causa);
