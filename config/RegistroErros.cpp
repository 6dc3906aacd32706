/*
 * Formats one error as a single log line (ISO time with its UTC offset, program name, process id,
 * text, optional cause) and hands it, UTF-8 with a trailing line break, to the platform writer;
 * CausaDoErro pulls the cause from a TErroComCausa.
 */
#include "config/RegistroErros.h"

#include "config/Sistema.h"

namespace {

// CRLF is folded first so one break yields one " / ". Example: "a\r\nb\tc" becomes "a / b c".
QString UmaLinha(QString texto) {
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto = texto.trimmed();
    texto.replace(QLatin1Char('\n'), QLatin1String(" / "));
    texto.replace(QLatin1Char('\r'), QLatin1String(" / "));
    texto.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return texto;
}


}  // namespace

QString CausaDoErro(const std::exception& erro) {
    if (auto* e = dynamic_cast<const TErroComCausa*>(&erro)) return e->Causa();
    return QString();
}

QString LinhaRegistroErro(const QDateTime& quando, const QString& texto, const QString& causa) {
    // Converting to its own offset makes ISODateWithMs print the offset explicitly.
    QString linha = QStringLiteral("%1 %2[%3]: erro: %4")
                        .arg(quando.toOffsetFromUtc(quando.offsetFromUtc()).toString(Qt::ISODateWithMs), QStringLiteral("rankvendedores"))
                        .arg(IdProcesso())
                        .arg(UmaLinha(texto.isEmpty() ? QStringLiteral("Erro desconhecido.") : texto));
    // A blank cause trims to empty and adds no " (causa: ...)" suffix.
    const QString motivo = UmaLinha(causa);
    if (!motivo.isEmpty()) linha += QStringLiteral(" (causa: %1)").arg(motivo);
    return linha;
}

void RegistrarErro(const QString& texto, const QString& causa) {
    EscreverLinhaRegistro((LinhaRegistroErro(QDateTime::currentDateTime(), texto, causa) + u'\n').toUtf8());
}
