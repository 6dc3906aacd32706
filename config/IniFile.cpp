// The INI reader and writer. The rules are listed in IniFile.h.
//
// Parsing works on the raw bytes: the characters that shape the file ('[',
// ']', '=', ';', blanks, LF) are ASCII, and neither UTF-8 nor Windows-1252 uses
// those byte values inside other characters, so the structure is found without
// decoding, and only names and values are decoded. Every write edits the byte
// array in place (one splice per key), which keeps all other bytes untouched.
#include "config/IniFile.h"

#include "config/Brancos.h"
#include "config/ConfigPath.h"
#include "config/TrocaIni.h"
#include "config/Windows1252.h"

#include "config/RegistroErros.h"
#include "config/Sistema.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>


namespace {

// A buffer of 2,048 characters, as the gadget's GetPrivateProfileString calls
// use, holds 2,047 characters and the terminating NUL.
constexpr qsizetype kMaxValor = 2047;

const QByteArray kBom("\xEF\xBB\xBF", 3);

// The INI file's own blanks (narrower than the settings' blanks of Brancos.h).
bool EhBrancoIni(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Narrows the bytes [s, e) of `d` to leave out the blanks at either end.
void ApararBytes(const char* d, qsizetype& s, qsizetype& e) {
    while (s < e && EhBrancoIni(d[s]))
        ++s;
    while (e > s && EhBrancoIni(d[e - 1]))
        --e;
}

enum class TTipoLinha { Vazia, Comentario, Secao, Chave, Outra };

struct TLinha {
    qsizetype inicio = 0;   // first byte (after the byte order mark on the first line)
    qsizetype fimTexto = 0; // end of the text, before the line break (CRLF or LF)
    qsizetype fim = 0;      // after the line break; == fimTexto when there is none
    bool temQuebra = false; // the line ends with a line break
    TTipoLinha tipo = TTipoLinha::Vazia;
    qsizetype nomeInicio = 0; // section or key name, without surrounding blanks
    qsizetype nomeFim = 0;
    qsizetype igual = 0; // key lines: position of the first '='
};

bool ComecaComBom(const QByteArray& b) {
    return b.startsWith(kBom);
}

void Classificar(const char* d, TLinha& l) {
    qsizetype s = l.inicio;
    qsizetype e = l.fimTexto;
    ApararBytes(d, s, e);
    if (s == e) {
        l.tipo = TTipoLinha::Vazia;
        return;
    }
    if (d[s] == ';') {
        l.tipo = TTipoLinha::Comentario;
        return;
    }
    if (d[s] == '[') {
        qsizetype fecha = e - 1;
        while (fecha > s && d[fecha] != ']')
            --fecha;
        if (fecha == s) { // no ']': neither a header nor a key
            l.tipo = TTipoLinha::Outra;
            return;
        }
        qsizetype ni = s + 1;
        qsizetype nf = fecha;
        ApararBytes(d, ni, nf);
        l.tipo = TTipoLinha::Secao;
        l.nomeInicio = ni;
        l.nomeFim = nf;
        return;
    }
    const void* igual = std::memchr(d + s, '=', static_cast<size_t>(e - s));
    if (!igual) {
        l.tipo = TTipoLinha::Outra;
        return;
    }
    l.tipo = TTipoLinha::Chave;
    l.igual = static_cast<const char*>(igual) - d;
    qsizetype nf = l.igual;
    while (nf > s && EhBrancoIni(d[nf - 1]))
        --nf;
    l.nomeInicio = s;
    l.nomeFim = nf;
}

std::vector<TLinha> Analisar(const QByteArray& b) {
    std::vector<TLinha> linhas;
    const char* d = b.constData();
    const qsizetype n = b.size();
    qsizetype pos = ComecaComBom(b) ? kBom.size() : 0;
    while (pos < n) {
        TLinha l;
        l.inicio = pos;
        const void* lf = std::memchr(d + pos, '\n', static_cast<size_t>(n - pos));
        if (lf) {
            const qsizetype p = static_cast<const char*>(lf) - d;
            l.fim = p + 1;
            l.fimTexto = (p > pos && d[p - 1] == '\r') ? p - 1 : p;
            l.temQuebra = true;
        } else {
            l.fim = n;
            l.fimTexto = n;
        }
        Classificar(d, l);
        linhas.push_back(l);
        pos = l.fim;
    }
    return linhas;
}

QString Decodificar(TCodificacaoIni cod, QByteArrayView bytes) {
    return cod == TCodificacaoIni::Utf8 ? QString::fromUtf8(bytes) : DecodificarWindows1252(bytes);
}

QByteArray Codificar(TCodificacaoIni cod, QStringView texto) {
    return cod == TCodificacaoIni::Utf8 ? texto.toUtf8() : CodificarWindows1252(texto);
}

bool NomeIgual(const QByteArray& b, TCodificacaoIni cod, const TLinha& l, const QString& nome) {
    const QByteArrayView bytes(b.constData() + l.nomeInicio, l.nomeFim - l.nomeInicio);
    return Decodificar(cod, bytes).compare(nome, Qt::CaseInsensitive) == 0;
}

// Index of the first header named `secao`, or -1.
qsizetype AcharSecao(const QByteArray& b, TCodificacaoIni cod, const std::vector<TLinha>& linhas,
                     const QString& secao) {
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].tipo == TTipoLinha::Secao && NomeIgual(b, cod, linhas[i], secao))
            return static_cast<qsizetype>(i);
    return -1;
}

// Index one past the last line of the section whose header is at `cabecalho`.
qsizetype FimSecao(const std::vector<TLinha>& linhas, qsizetype cabecalho) {
    qsizetype i = cabecalho + 1;
    while (i < static_cast<qsizetype>(linhas.size()) && linhas[i].tipo != TTipoLinha::Secao)
        ++i;
    return i;
}

// Index of the first key line named `chave` in [de, ate), or -1.
qsizetype AcharChave(const QByteArray& b, TCodificacaoIni cod, const std::vector<TLinha>& linhas,
                     qsizetype de, qsizetype ate, const QString& chave) {
    for (qsizetype i = de; i < ate; ++i)
        if (linhas[i].tipo == TTipoLinha::Chave && NomeIgual(b, cod, linhas[i], chave))
            return i;
    return -1;
}

// Names as looked up: without surrounding blanks, as they are parsed.
QString SemBrancosIni(const QString& s) {
    return Aparar(s, [](QChar c) { return c.unicode() < 0x80 && EhBrancoIni(char(c.unicode())); })
        .toString();
}

// Names and values as written: cut at the first NUL, CR and LF as spaces.
QString Sanear(const QString& texto) {
    QString s = texto;
    const qsizetype nul = s.indexOf(QChar(u'\0'));
    if (nul >= 0)
        s.truncate(nul);
    s.replace(QChar(u'\r'), QChar(u' '));
    s.replace(QChar(u'\n'), QChar(u' '));
    return s;
}

// The file's own line break; a file with none gets the system's.
QByteArray QuebraDoArquivo(const QByteArray& b) {
    const qsizetype lf = b.indexOf('\n');
    if (lf < 0) return QuebraDeLinhaDoSistema();
    if (lf > 0 && b.at(lf - 1) == '\r')
        return QByteArrayLiteral("\r\n");
    return QByteArrayLiteral("\n");
}

// The refusal of a save: the file could not be read before the write. Its
// text is the profile routines' own; the cause for the error log is the file
// and the system's reason for the call that failed just before (errno, taken
// at the call).
[[noreturn]] void Recusar(const QString& caminho, const QString& motivo = MotivoDoSistema(errno)) {
    const QString nome = NomeLegivel(caminho);
    throw TErroGravacaoIni(
        caminho,
        motivo.isEmpty() ? QStringLiteral("arquivo \"%1\"").arg(nome)
                         : QStringLiteral("arquivo \"%1\": %2").arg(nome, motivo),
        motivo.isEmpty() ? QStringLiteral("o arquivo \"%1\" não pôde ser lido").arg(nome)
                         : QStringLiteral("o arquivo \"%1\" não pôde ser lido (%2)").arg(nome, motivo));
}

} // namespace

// ---------------------------------------------------------------- file

// LerBytesArquivo: one per platform (SistemaPosix.cpp, ArquivoIniWin32.cpp).

// ---------------------------------------------------------------- document

TArquivoIni::TArquivoIni(QByteArray bytes)
    : FBytes(std::move(bytes)),
      FCodificacao(Utf8Valido(FBytes) ? TCodificacaoIni::Utf8 : TCodificacaoIni::Windows1252) {}

TArquivoIni TArquivoIni::Carregar(const QString& caminho) {
    LimparTemporariosIni(caminho); // the first load of a run tidies the folder
    QByteArray bytes;
    if (LerBytesArquivo(caminho, bytes) != TLeituraIni::Lido)
        return TArquivoIni();
    return TArquivoIni(std::move(bytes));
}

TArquivoIni TArquivoIni::CarregarParaGravar(const QString& caminho) {
    QByteArray bytes;
    switch (LerBytesArquivo(caminho, bytes)) {
    case TLeituraIni::Lido:
        return TArquivoIni(std::move(bytes));
    case TLeituraIni::Ausente:
        return TArquivoIni();
    case TLeituraIni::Erro:
        break;
    }
    Recusar(caminho);
}

QString TArquivoIni::LerString(const QString& nomeSecao, const QString& nomeChave) const {
    const QString secao = SemBrancosIni(nomeSecao);
    const QString chave = SemBrancosIni(nomeChave);
    if (secao.isEmpty() || chave.isEmpty())
        return {};
    const std::vector<TLinha> linhas = Analisar(FBytes);
    const qsizetype cab = AcharSecao(FBytes, FCodificacao, linhas, secao);
    if (cab < 0)
        return {};
    const qsizetype i =
        AcharChave(FBytes, FCodificacao, linhas, cab + 1, FimSecao(linhas, cab), chave);
    if (i < 0)
        return {};

    const TLinha& l = linhas[i];
    const char* d = FBytes.constData();
    qsizetype s = l.igual + 1;
    qsizetype e = l.fimTexto;
    if (const void* nul = std::memchr(d + s, '\0', static_cast<size_t>(e - s)))
        e = static_cast<const char*>(nul) - d;
    ApararBytes(d, s, e);
    QString v = Decodificar(FCodificacao, QByteArrayView(d + s, e - s));
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    if (v.size() > kMaxValor) {
        v.truncate(kMaxValor);
        if (v.back().isHighSurrogate())
            v.chop(1);
    }
    return v;
}

void TArquivoIni::DefinirString(const QString& secao, const QString& chave, const QString& valor) {
    const QString nomeSecao = SemBrancosIni(Sanear(secao));
    const QString nomeChave = SemBrancosIni(Sanear(chave));
    if (nomeSecao.isEmpty() || nomeChave.isEmpty())
        throw std::invalid_argument("INI section and key names must not be empty");
    const QByteArray linhaChave =
        Codificar(FCodificacao, nomeChave) + '=' + Codificar(FCodificacao, Sanear(valor));
    const QByteArray quebra = QuebraDoArquivo(FBytes);
    const std::vector<TLinha> linhas = Analisar(FBytes);

    const qsizetype cab = AcharSecao(FBytes, FCodificacao, linhas, nomeSecao);
    if (cab < 0) {
        // A new section at the end of the file.
        const QByteArray novas =
            '[' + Codificar(FCodificacao, nomeSecao) + ']' + quebra + linhaChave;
        const bool fimLimpo = FBytes.isEmpty() || FBytes.endsWith('\n') || FBytes == kBom;
        if (fimLimpo)
            FBytes += novas + quebra;
        else
            FBytes += quebra + novas;
        return;
    }
    const qsizetype fimSecao = FimSecao(linhas, cab);
    const qsizetype i = AcharChave(FBytes, FCodificacao, linhas, cab + 1, fimSecao, nomeChave);
    if (i >= 0) {
        // Replace the text after the '='; the rest of the line stays.
        const TLinha& l = linhas[i];
        const QByteArray novoValor = Codificar(FCodificacao, Sanear(valor));
        FBytes.replace(l.igual + 1, l.fimTexto - (l.igual + 1), novoValor);
        return;
    }
    // A new key after the section's last line that is neither blank nor a comment.
    qsizetype apos = cab;
    for (qsizetype k = cab + 1; k < fimSecao; ++k)
        if (linhas[k].tipo != TTipoLinha::Vazia && linhas[k].tipo != TTipoLinha::Comentario)
            apos = k;
    const TLinha& l = linhas[apos];
    if (l.temQuebra)
        FBytes.insert(l.fim, linhaChave + quebra);
    else
        FBytes.insert(l.fim, quebra + linhaChave); // last line of a file without a final break
}

// ---------------------------------------------------------------- one-call forms

QString LerStringIni(const QString& caminho, const QString& secao, const QString& chave) {
    return TArquivoIni::Carregar(caminho).LerString(secao, chave);
}

void GravarStringsIni(const QString& caminho, const QString& secao,
                      const std::vector<std::pair<QString, QString>>& chavesValores) {
    if (chavesValores.empty()) {
        (void)TArquivoIni::CarregarParaGravar(caminho); // an unreadable file is still refused
        return;
    }
    // The keys are set on the bytes read in each cycle of the replacement, so
    // a cycle that starts over works on the other program's newer content.
    TrocarConteudoIni(caminho, [&](const QByteArray& atual) {
        TArquivoIni ini(atual);
        for (const auto& [chave, valor] : chavesValores)
            ini.DefinirString(secao, chave, valor);
        return ini.Bytes();
    });
}

void GravarStringIni(const QString& caminho, const QString& secao, const QString& chave,
                     const QString& valor) {
    GravarStringsIni(caminho, secao, {{chave, valor}});
}
