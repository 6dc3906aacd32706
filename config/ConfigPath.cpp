/*
 * Converts file names between raw bytes and text that keeps every byte, and holds the INI path
 * chosen for the run. NomeDeArquivo decodes valid UTF-8 sequences as usual and turns each stray
 * byte into U+DC00 + byte. NomeNativo reverses that mapping, and NomeLegivel replaces unpaired
 * surrogates with U+FFFD for display. ArquivoExiste calls stat on NomeNativo's bytes, and
 * CaminhoAbsoluto reads the current folder through NomeDeArquivo. The chosen path is one
 * file-scope string, set by DefinirCaminhoArqIni and read by CaminhoArqIni.
 */
#include "config/ConfigPath.h"

#include "config/Sistema.h"

#include <QDir>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString g_caminhoDefinido; // empty: the default place

// Length of the valid UTF-8 sequence at `p` (strict: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when there is none.
int SequenciaUtf8(const unsigned char* p, qsizetype resta) {
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    int n;
    // These are the bounds on the second byte. E0 needs A0..BF, which rules out overlong forms,
    // and ED needs 80..9F, which rules out surrogates. F0 needs 90..BF and F4 needs 80..8F, which
    // stops at U+10FFFF. C0, C1 and F5..FF never start a sequence.
    unsigned char min2 = 0x80, max2 = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) { n = 3; min2 = 0xA0; }
    else if (c == 0xED) { n = 3; max2 = 0x9F; }
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) { n = 4; min2 = 0x90; }
    else if (c == 0xF4) { n = 4; max2 = 0x8F; }
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else return 0;
    // The length is checked before p[1] is read, so a sequence cut short at the end of the name
    // gives 0 and only its lead byte is escaped.
    if (resta < n || p[1] < min2 || p[1] > max2) return 0;
    for (int i = 2; i < n; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return n;
}

bool EhEscape(char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; }
}  // namespace

QString NomeDeArquivo(const QByteArray& nativo) {
    QString r;
    r.reserve(nativo.size());
    const auto* p = reinterpret_cast<const unsigned char*>(nativo.constData());
    const qsizetype n = nativo.size();
    qsizetype i = 0;
    while (i < n) {
        const int len = SequenciaUtf8(p + i, n - i);
        if (len == 0) {
            // For example, a lone Latin-1 byte E9 becomes U+DCE9, and decoding resumes at the next
            // byte.
            r += QChar(char16_t(0xDC00 + p[i]));
            ++i;
        } else {
            r += QString::fromUtf8(reinterpret_cast<const char*>(p + i), len);
            i += len;
        }
    }
    return r;
}

QByteArray NomeNativo(const QString& caminho) {
    QByteArray r;
    r.reserve(caminho.size());
    const qsizetype n = caminho.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = caminho.at(i).unicode();
        // A valid pair goes out as a single four-byte UTF-8 sequence, which encoding each half on
        // its own would not produce.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(caminho.at(i + 1).unicode())) {
            r += QStringView(caminho).mid(i, 2).toUtf8();
            ++i;
        } else if (EhEscape(u)) {
            r += char(u - 0xDC00);
        } else {
            r += QStringView(caminho).mid(i, 1).toUtf8();
        }
    }
    return r;
}

QString NomeLegivel(const QString& caminho) {
    QString r = caminho;
    const qsizetype n = r.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = r.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(r.at(i + 1).unicode())) {
            ++i;
        } else if (QChar::isSurrogate(u)) {
            r[i] = QChar(QChar::ReplacementCharacter);
        }
    }
    return r;
}

bool ArquivoExiste(const QString& caminho) {
    struct stat st {};
    return !caminho.isEmpty() && ::stat(NomeNativo(caminho).constData(), &st) == 0;
}

QString CaminhoAbsoluto(const QString& caminho) {
    if (caminho.isEmpty() || caminho.startsWith(u'/')) return QDir::cleanPath(caminho);
    QString pasta;
    // The folder is read as bytes so that a folder name that is not UTF-8 stays intact; the buffer
    // from getcwd is freed here, and QDir::currentPath is used only when getcwd fails.
    if (char* atual = ::getcwd(nullptr, 0)) {
        pasta = NomeDeArquivo(QByteArray(atual));
        std::free(atual);
    } else {
        pasta = QDir::currentPath();
    }
    return QDir::cleanPath(pasta + u'/' + caminho);
}

QString CaminhoArqIni() {
    if (!g_caminhoDefinido.isEmpty())
        return g_caminhoDefinido;
    return CaminhoArqIniPadrao();
}

void DefinirCaminhoArqIni(const QString& caminho) {
    g_caminhoDefinido = caminho;
}
