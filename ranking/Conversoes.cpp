#include "ranking/Conversoes.h"

#include "config/Datas.h"
#include "config/Numeros.h"

#include <QStringList>
#include <stdexcept>

namespace {

[[noreturn]] void Falha(const QString& texto, const QString& descricao, const QString& nomeConfig) {
    throw std::invalid_argument(QStringLiteral("'%1' não é %2 (%3)")
                                    .arg(texto, descricao, nomeConfig)
                                    .toStdString());
}

bool SoDigitos(const QString& s, qsizetype min, qsizetype max) {
    if (s.size() < min || s.size() > max) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

int TextoParaInteiro(const QString& nomeConfig, const QString& texto) {
    bool ok = false;
    const int valor = ConverteInteiro(texto, &ok);
    if (!ok) Falha(texto, QStringLiteral("um valor inteiro válido"), nomeConfig);
    return valor;
}

QDate TextoParaData(const QString& nomeConfig, const QString& texto) {
    const QStringList partes = texto.trimmed().split(SeparadorData());
    if (partes.size() == 3 && SoDigitos(partes[0], 1, 2) && SoDigitos(partes[1], 1, 2) &&
        SoDigitos(partes[2], 4, 4)) {
        const QDate data(partes[2].toInt(), partes[1].toInt(), partes[0].toInt());
        if (data.isValid()) return data;
    }
    Falha(texto, QStringLiteral("uma data válida"), nomeConfig);
}
