#pragma once
// Named parameters of a statement text. ":Name" outside string constants
// ('...' or "...") and comments (-- to the end of the line, /* ... */) is a
// parameter; it becomes a positional "?" for the client library, and the
// list of names says which name each "?" stands for, in order.
#include <QString>
#include <QStringList>

struct TSqlPosicional {
    QString Texto;      // the statement with every parameter replaced by "?"
    QStringList Nomes;  // the parameter of each "?", upper case, in order of appearance
    bool Tem(const QString& nome) const { return Nomes.contains(nome.toUpper()); }
};

TSqlPosicional TraduzirParametros(const QString& sql);
