#pragma once
// The INI file reader and writer that stand in for the Windows profile-string
// routines (GetPrivateProfileStringW / WritePrivateProfileStringW), with the
// same rules. The file is shared with another program, so a write
// changes only the bytes of the keys it writes and replaces the file
// atomically.
//
// The rules, every choice spelled out (see also IniFile.cpp):
//
// Text
//  - The file is read as bytes. It is UTF-8 when all of it is valid UTF-8
//    (strict: no overlong forms, no surrogates, nothing above U+10FFFF),
//    Windows-1252 otherwise (the codec of Windows1252.h). Values written go
//    back in that same encoding (an empty or missing file counts as UTF-8).
//    Characters Windows-1252 cannot hold are written as '?', as
//    WideCharToMultiByte does. The five bytes Windows-1252 leaves undefined
//    (81 8D 8F 90 9D) read as the C1 control characters of the same number,
//    so every byte reads and writes back as itself.
//  - A UTF-8 byte order mark at the very start of the file is skipped when
//    parsing and kept when writing. UTF-16 files are not recognised.
//
// Lines
//  - A line ends at LF. A CR right before the LF belongs to the line break;
//    any other CR is an ordinary character (a blank, see below).
//  - "Blank" means space, tab, CR, vertical tab or form feed (ASCII only).
//  - Leading and trailing blanks of a line are ignored when parsing.
//  - A line whose first non-blank character is ';' is a comment, also when it
//    holds '='. It is never a key and is kept as it is.
//  - A line whose first non-blank character is '[' and that holds a ']' opens a
//    section; the name is the text between the '[' and the LAST ']' of the
//    line, without surrounding blanks (as Wine does); text after that ']' is
//    ignored. A '[' line without ']' is not a header and not a key: it is
//    ignored and does not end the current section.
//  - Any other line holding '=' is a key line: the name is the text before the
//    first '=', the value the text after it, both without surrounding blanks.
//    There are no inline comments: "a=1 ; x" has the value "1 ; x".
//  - Any other line (no '=') is not a key (GetPrivateProfileString would not
//    find a value in it either); it is ignored on reading and kept on writing.
//  - Key lines before the first section header belong to no section: they are
//    never read and never written.
//
// Reading
//  - Names asked for lose their surrounding blanks too (" S " finds [S]); an
//    empty name finds nothing.
//  - Section and key names compare without regard to case (Unicode simple case
//    folding, QString::compare with Qt::CaseInsensitive).
//  - Duplicates: the first section with the name is the section; later sections
//    with the same name are ignored (read and write), as in Wine. Within it the
//    first key with the name counts; later duplicates are ignored.
//  - The value: cut at its first NUL byte (the routines hand values back as
//    NUL-terminated strings; NUL is an ordinary character everywhere else),
//    blanks removed at both ends, then one pair of matching surrounding quotes
//    removed (a value of two or more characters that begins and ends with the
//    same ' or ", as GetPrivateProfileString does), then cut to 2,047 UTF-16
//    characters (a buffer of 2,048); a surrogate pair is never split (the cut
//    is then 2,046).
//  - A missing file, section or key, or a file that cannot be read, reads as
//    empty text, never as an error.
//
// Writing
//  - Every write re-reads the file first, and works on a version of it that no
//    other program is in the middle of writing; when the file changes before
//    the replacement, the write starts over from the new content (TrocaIni.h).
//    The key's line (first match of the
//    first matching section) keeps everything up to and including its '='
//    (indentation, the name as spelt in the file, blanks before '=') and its
//    own line break; the text after the '=' is replaced by the value.
//  - A key not in its section is added as "name=value" after the last line of
//    the section that is neither blank nor a comment (after the header when
//    there is none), so blank lines and comments before the next header stay
//    in front of that header.
//  - A missing section is added at the end of the file as "[name]" and then
//    "name=value" (no blank line is added before it).
//  - Added lines use the file's line break: the one of its first line (CRLF or
//    LF); LF when the file has no line break yet. When something is added after
//    a last line that has no line break, a line break is put before the new
//    line and none after it, so a file without a final line break stays
//    without one. Lines added to an empty file end with a line break.
//  - Values are written as given, without quotes and without trimming (so a
//    value with surrounding blanks or quotes does not read back the same, as
//    with the profile routines). A value is cut at its first NUL, and CR and LF
//    in names and values are written as spaces, so a write can never add lines.
//  - Every other byte of the file stays as it was (comments, unknown keys and
//    sections, blank lines, line breaks, NUL bytes, long lines, encoding).
//  - The file is replaced atomically: a temporary file in the same folder
//    (unnamed until the end, readable by this user only), flushed to disk,
//    then exchanged with the file. The new file keeps the old
//    one's permission bits and (when allowed) owner and group; a new file gets
//    0666 less the umask. When the path is a symbolic link the file it points
//    to is replaced, so the link stays. Extended attributes and ACLs are not
//    copied.
//  - When the file may be written but its folder may not, it is written in
//    place instead, as the profile routines write it: re-read, checked
//    unchanged since that read, the whole content in one write, flushed to
//    disk (TrocaIni.h). Mode, owner, links and attributes stay as they are.
//  - A write is refused, with TErroGravacaoIni("Unable to write to <path>"),
//    and no change at all, when: the file exists but is not a regular file or
//    cannot be read (it could not be kept), access(W_OK) denies the file (the
//    profile routines refuse such a file even though a rename could replace
//    it), any step of the replacement fails (folder missing or not a folder,
//    disk full, ...), or other programs change the file under every one of a
//    bounded number of attempts. No temporary file is left in any case.
//  - When the new content equals the old, the file is not rewritten (the
//    refusal checks still run, so a refused write is refused either way).

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

enum class TCodificacaoIni { Utf8, Windows1252 };

class TArquivoIni {
public:
    // An empty document (what a missing file reads as).
    TArquivoIni() = default;
    // A document over the given bytes (encoding detected from them).
    explicit TArquivoIni(QByteArray bytes);

    // Reads the file for reading values: any failure (missing file, not a
    // file, unreadable) gives an empty document. Never throws.
    static TArquivoIni Carregar(const QString& caminho);
    // Reads the file before a write: a missing file gives an empty document; a
    // file that exists but cannot be read throws "Unable to write to <path>".
    static TArquivoIni CarregarParaGravar(const QString& caminho);

    // The value of `chave` in `secao` by the reading rules; empty when missing.
    QString LerString(const QString& secao, const QString& chave) const;
    // Sets `chave` in `secao` in the document, by the writing rules.
    // Names lose surrounding blanks; empty ones are rejected with
    // std::invalid_argument.
    void DefinirString(const QString& secao, const QString& chave, const QString& valor);

    const QByteArray& Bytes() const { return FBytes; }
    TCodificacaoIni Codificacao() const { return FCodificacao; }

private:
    QByteArray FBytes;
    TCodificacaoIni FCodificacao = TCodificacaoIni::Utf8;
};

// One-call forms, like the profile routines.
QString LerStringIni(const QString& caminho, const QString& secao, const QString& chave);
// Re-reads the file, sets the keys in the order given, and replaces the file
// once; a refused write changes nothing.
void GravarStringsIni(const QString& caminho, const QString& secao,
                      const std::vector<std::pair<QString, QString>>& chavesValores);
void GravarStringIni(const QString& caminho, const QString& secao, const QString& chave,
                     const QString& valor);

// Reads a whole file as bytes (without following FIFOs or reading folders).
enum class TLeituraIni { Lido, Ausente, Erro };
// Ausente: the file does not exist (ENOENT, or a folder of the path is not a
// folder). Erro: it exists but is not a regular file or cannot be read.
TLeituraIni LerBytesArquivo(const QString& caminho, QByteArray& bytes);
