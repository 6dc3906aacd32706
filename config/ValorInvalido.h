#pragma once
// A setting whose value the program cannot use names itself: the key, the
// value read and the INI file in use, then what the key takes:
//   TipoDeLucro "-5" em /home/ana/.config/TempBrix/ConfigGadGet.Ini: use 0 a 5
// Every place that converts a setting and cannot go on with its value raises
// TValorInvalido; the message box shows this text and the error log writes it
// with its cause, when there is one (the database's own text, for a branch
// code the database refuses).
#include "config/RegistroErros.h"

#include <QString>

// The text above, for the file CaminhoArqIni() names (--config included).
QString TextoValorInvalido(const QString& chave, const QString& valor, const QString& uso);

class TValorInvalido : public TErroComCausa {
public:
    TValorInvalido(const QString& chave, const QString& valor, const QString& uso, QString causa = QString());
    const QString& Chave() const { return FChave; }

private:
    QString FChave;
};

// What a key takes, for TValorInvalido.
QString UsoInteiro();                      // "use um número inteiro"
QString UsoIntervalo(int minimo, int maximo); // "use 0 a 5"
QString UsoData();                         // "use uma data dd/mm/aaaa", with the locale's separator

// The whole number the key `chave` holds (the rule of Numeros.h); raises
// TValorInvalido with `uso` when it holds none.
int LeInteiroConfig(const QString& chave, const QString& valor, const QString& uso = UsoInteiro());
