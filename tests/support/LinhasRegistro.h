#pragma once
// The error log's lines among what a test captured of standard error (Qt and
// the client library may write their own warnings there too).
#include <QRegularExpression>
#include <QString>
#include <QStringList>

inline QStringList LinhasRegistro(const QString& saidaErros) {
    static const QRegularExpression linhaRegistro(QStringLiteral("^\\S+ rankvendedores\\[\\d+\\]: erro: "));
    QStringList linhas;
    for (const QString& linha : saidaErros.split(u'\n'))
        if (linhaRegistro.match(linha).hasMatch()) linhas << linha;
    return linhas;
}
