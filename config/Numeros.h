#pragma once
// Whole numbers in setting texts. The settings object holds numbers as text;
// every place that reads one as a whole number (period, position, opacity,
// refresh interval, list indexes, ranking order) follows this one rule:
//  - blanks (Brancos.h: any character U+0020 or below) and Unicode white
//    space (U+00A0, U+2003, ...; QChar::isSpace) at either end are ignored;
//  - what remains is an optional '+' or '-' followed by ASCII digits 0-9,
//    nothing else: no group separators, decimal point, exponent, "0x" or
//    other digits;
//  - the value fits an int (-2147483648 to 2147483647).
#include <QString>
#include <QStringView>

// The number `texto` holds; 0, with *ok false, when it holds none.
int ConverteInteiro(QStringView texto, bool* ok = nullptr);

// The number `texto` holds; raises std::runtime_error("'<texto>' não é um
// valor inteiro válido") when it holds none.
int LeInteiro(const QString& texto);
