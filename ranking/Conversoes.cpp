/*
 * Turns settings text into whole numbers and dates. When a branch is chosen, a database error
 * about text too long for its column is turned into a TValorInvalido for Empresa.
 */
#include "ranking/Conversoes.h"

#include "config/Datas.h"
#include "config/ValorInvalido.h"
#include "db/ErroBanco.h"

#include <QStringList>

namespace {

// True only for text of min..max characters, all of them '0' to '9'; so "+5" or " 5" fails.
bool SoDigitos(const QString& s, qsizetype min, qsizetype max) {
    if (s.size() < min || s.size() > max) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

int TextoParaInteiro(const QString& nomeConfig, const QString& texto) { return LeInteiroConfig(nomeConfig, texto); }

QDate TextoParaData(const QString& nomeConfig, const QString& texto) {
    // Trimming lets " 5/8/2017 " through. A two-digit year fails the digit checks, and QDate
    // refuses 31/02/2017.
    const QStringList partes = texto.trimmed().split(SeparadorData());
    if (partes.size() == 3 && SoDigitos(partes[0], 1, 2) && SoDigitos(partes[1], 1, 2) &&
        SoDigitos(partes[2], 4, 4)) {
        const QDate data(partes[2].toInt(), partes[1].toInt(), partes[0].toInt());
        if (data.isValid()) return data;
    }
    throw TValorInvalido(nomeConfig, texto, UsoData());
}

void ConfereEmpresaRecusada(const QString& empresa, const std::exception& erro, const QString& causa) {
    if (empresa.isEmpty() || !ErroTruncamentoTexto(erro)) return;
    throw TValorInvalido(QStringLiteral("Empresa"), empresa, QStringLiteral("use o código de uma filial"), causa);
}
