#pragma once
// A query bound to the shared attachment and transaction. Its text is built
// line by line; parameters are written :Name and every occurrence of a name
// takes the bound value. Errors raise std::runtime_error with the database's
// own text.
#include <memory>
#include <QDate>
#include <QString>
#include <QStringList>

class TBancoDados;
class TTransacao;

class TQuery {
public:
    TQuery(TBancoDados* banco, TTransacao* transacao);
    ~TQuery();
    TQuery(const TQuery&) = delete;
    TQuery& operator=(const TQuery&) = delete;

    // Statement text.
    void SQLClear();
    void SQLAdd(const QString& linha);
    const QStringList& SQL() const;

    // Parameters; a name the statement does not have raises.
    void ParamAsDate(const QString& nome, const QDate& data);   // date, no time of day
    void ParamAsString(const QString& nome, const QString& valor);

    // Rows: Open prepares, executes and moves to the first row.
    void Open();
    void Close();
    bool Active() const;
    void Next();
    void First();  // back to the first row
    bool Eof() const;

    // Columns of the current row by name, letter case ignored.
    double FieldAsFloat(const QString& nome) const;    // integer, scaled NUMERIC, DOUBLE; null 0
    qint64 FieldAsInteger(const QString& nome) const;  // null 0
    QString FieldAsString(const QString& nome) const;  // null empty; 8-bit text decoded
    bool FieldIsNull(const QString& nome) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
