#include "ranking/FormatFloat.h"

#include <cmath>

QString FormatFloat(const QString& formato, double valor, const QLocale& local) {
    if (!std::isfinite(valor)) return QLocale::c().toString(valor);

    // The digits come from the C locale (correctly rounded to two places);
    // the separators are then the locale's, so the grouping is by threes
    // whatever the locale's own grouping rules say.
    QString digitos = QString::number(std::fabs(valor), 'f', 2);
    const bool negativo = valor < 0 && digitos != QLatin1String("0.00");

    const qsizetype ponto = digitos.indexOf(u'.');
    QString inteira = digitos.left(ponto);
    const QString decimais = digitos.mid(ponto + 1);

    if (formato.contains(u',')) {
        const QString separador = local.groupSeparator();
        for (qsizetype i = inteira.size() - 3; i > 0; i -= 3) inteira.insert(i, separador);
    }

    QString texto;
    if (negativo) texto += u'-';
    texto += inteira;
    texto += local.decimalPoint();
    texto += decimais;
    return texto;
}
