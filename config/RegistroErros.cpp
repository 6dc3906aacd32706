#include "config/RegistroErros.h"

#include <cerrno>
#include <cstring>
#ifdef _WIN32
#include "config/SistemaWin32.h"
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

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
    QString linha = QStringLiteral("%1 %2[%3]: erro: %4")
                        .arg(quando.toOffsetFromUtc(quando.offsetFromUtc()).toString(Qt::ISODateWithMs), QStringLiteral("rankvendedores"))
                        .arg(qint64(::getpid()))
                        .arg(UmaLinha(texto.isEmpty() ? QStringLiteral("Erro desconhecido.") : texto));
    const QString motivo = UmaLinha(causa);
    if (!motivo.isEmpty()) linha += QStringLiteral(" (causa: %1)").arg(motivo);
    return linha;
}

void RegistrarErro(const QString& texto, const QString& causa) {
    const QByteArray linha = (LinhaRegistroErro(QDateTime::currentDateTime(), texto, causa) + u'\n').toUtf8();
#ifdef _WIN32
    // A Windows program without a console has no standard error: the log
    // is a file beside the INI.
    AcrescentarRegistroArquivo(linha);
#else
    // One write call, so lines of several threads never interleave.
    const char* p = linha.constData();
    qsizetype falta = linha.size();
    while (falta > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, size_t(falta));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nowhere to write: the box still shows the error
        p += n;
        falta -= n;
    }
#endif
}

QString MotivoDoSistema(int numeroErro) {
    if (numeroErro == 0) return QString();
    char buffer[256];
#ifdef _WIN32
    if (strerror_s(buffer, sizeof buffer, numeroErro) != 0) return QString::number(numeroErro);
    return QString::fromLocal8Bit(buffer);
#else
    // The GNU strerror_r returns the text, which may not be in the buffer.
    const char* texto = strerror_r(numeroErro, buffer, sizeof buffer);
    return QString::fromLocal8Bit(texto);
#endif
}
