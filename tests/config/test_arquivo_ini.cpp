// The INI reader and writer (config/IniFile.h): the reading rules as a table,
// the writing rules as a table of files before and after, byte for byte, and
// the atomic replacement (permissions, links, refusals that change nothing).
#include "config/IniFile.h"
#include "config/Windows1252.h"

#include "tests/config/UtilConfig.h"

#include <QDir>

#include <csignal>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::literals;
using namespace utilcfg;

namespace {

// Passes the size explicitly, so the embedded NUL bytes of the `s` literals in the tables reach
// the reader. `QByteArray(const char*)` alone would stop at the first NUL.
QByteArray B(std::string_view s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Copies by size for the same reason as `B`, so `EXPECT_EQ` compares every byte, NULs included.
std::string S(const QByteArray& b) {
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// Lists hidden, system and dot-named entries too, sorted by name. A leftover temporary file beside
// the INI file therefore makes the comparison with a one-name list fail.
QStringList Entradas(const QString& pasta) {
    return QDir(pasta).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// ------------------------------------------------------------------ reading

struct CasoLeitura {
    const char* nome;
    // Raw bytes of the file under test, so a row can hold NUL bytes, CRLF, a byte order mark or
    // Windows-1252 bytes that are not valid UTF-8.
    std::string arquivo;
    const char* secao;
    const char* chave;
    // Decoded text the lookup must return; an empty string is also what a missing section or key
    // yields.
    QString esperado;
};

std::string Repetir(char c, size_t n) {
    return std::string(n, c);
}

// One MiB of 'm' (1 << 20 = 1,048,576 bytes), far past the 2,047-character cut. It is defined
// above both tables, so it is initialized before the suite registrations that build them, as
// statics in one file initialize in order.
const std::string kMega = Repetir('m', 1 << 20);

// Each row is checked twice by `LeOValorPelasRegras`: once on bytes in memory and once through a
// file on disk.
std::vector<CasoLeitura> CasosLeitura() {
    return {
        {"empty file", "", "S", "K", ""},
        {"plain LF", "[S]\nK=v\n", "S", "K", "v"},
        {"no final line break", "[S]\nK=v", "S", "K", "v"},
        {"CRLF: the CR is not part of the value", "[S]\r\nK=v\r\n", "S", "K", "v"},
        {"names without regard to case", "[gadget]\nPOSX=10\n", "GadGet", "posx", "10"},
        {"non-ASCII names without regard to case", "[SEÇÃO]\nÇ=1\n", "seção", "ç", "1"},
        {"missing section", "[T]\nK=v\n", "S", "K", ""},
        {"missing key", "[S]\nA=v\n", "S", "K", ""},
        {"key of another section", "[S]\nA=1\n[T]\nK=v\n", "S", "K", ""},
        {"duplicate key: the first counts", "[S]\nK=1\nK=2\n", "S", "K", "1"},
        {"duplicate key in other case: the first counts", "[S]\nk=1\nK=2\n", "S", "K", "1"},
        {"duplicate section: the first counts", "[S]\nK=1\n[T]\n[S]\nK=2\n", "S", "K", "1"},
        {"duplicate section: a later one is ignored", "[S]\nA=1\n[s]\nK=2\n", "S", "K", ""},
        {"keys before the first section belong to none", "K=x\n[S]\n", "S", "K", ""},
        {"a line without '=' is not a key", "[S]\nK\n", "S", "K", ""},
        {"a line without '=' before the key", "[S]\nK\nK=v\n", "S", "K", "v"},
        {"a comment is never a key", "[S]\n;K=x\n", "S", "K", ""},
        {"an indented comment is never a key", "[S]\n  ; K=x\nK=v\n", "S", "K", "v"},
        {"'#' is no comment mark", "[S]\n#K=x\nK=v\n", "S", "K", "v"},
        {"blanks around name, '=' and value", "[S]\n \t K \t=\t v v \t\n", "S", "K", "v v"},
        {"blanks around the section name", "  [  S  ]  \nK=v\n", "S", "K", "v"},
        {"text after ']' is ignored", "[S] tail\nK=v\n", "S", "K", "v"},
        {"the name ends at the last ']'", "[S] x ] tail\nK=v\n", "S] x", "K", "v"},
        {"'[' without ']' neither opens nor ends a section", "[S]\n[broken\nK=v\n", "S", "K", "v"},
        {"a lone CR does not end a line", "[S]\rK=v\n", "S", "K", ""},
        {"empty value", "[S]\nK=\n", "S", "K", ""},
        {"first '=' splits name and value", "[S]\nK=a=b\n", "S", "K", "a=b"},
        {"no inline comments", "[S]\nK=1 ; note\n", "S", "K", "1 ; note"},
        {"double quotes are removed", "[S]\nK=\"  a b  \"\n", "S", "K", "  a b  "},
        {"single quotes are removed", "[S]\nK='x'\n", "S", "K", "x"},
        {"only one pair is removed", "[S]\nK=\"\"x\"\"\n", "S", "K", "\"x\""},
        {"unmatched quotes stay", "[S]\nK=\"x'\n", "S", "K", "\"x'"},
        {"a quote alone stays", "[S]\nK=\"\n", "S", "K", "\""},
        {"two quotes give empty text", "[S]\nK=\"\"\n", "S", "K", ""},
        {"quote inside only", "[S]\nK=a\"b\"\n", "S", "K", "a\"b\""},
        {"NUL ends the value", "[S]\nK=ab\0cd\nL=2\n"s, "S", "K", "ab"},
        {"NUL elsewhere is harmless", "[S]\n\0\0junk\0\nK=v\0"s, "S", "K", "v"},
        {"NUL in a name is an ordinary character", "[S]\nK\0=x\nK=v\n"s, "S", "K", "v"},
        {"UTF-8 value", "[S]\nK=ação €\n", "S", "K", "ação €"},
        {"Windows-1252 value", "[S]\nK=a\xE7\xE3o \x80\x96\x93\n", "S", "K", "ação €–“"},
        {"Windows-1252 undefined byte", "[S]\nK=\x81\x9D\n", "S", "K",
         QString(QChar(0x81)) + QChar(0x9D)},
        {"Windows-1252 names", "[Se\xC7\xC3O]\nK=1\n", "seção", "K", "1"},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF[S]\nK=v", "S", "K", "v"},
        {"empty section or key names are not looked up", "[]\n=v\n", "", "", ""},
        {"blank names are not looked up", "[ ]\n =v\n", " ", " ", ""},
        {"names asked for lose surrounding blanks", "[S]\nK=v\n", " S ", "\tK ", "v"},
        {"value of 2,047 characters is whole", "[S]\nK=" + Repetir('x', 2047) + "\n", "S", "K",
         QString(2047, u'x')},
        {"value of 2,048 characters is cut to 2,047", "[S]\nK=" + Repetir('x', 2048) + "\n", "S",
         "K", QString(2047, u'x')},
        {"2,047 counts characters, not bytes",
         "[S]\nK=" + Repetir('a', 10) +
             [] {
                 // Builds 3,000 "ç", two UTF-8 bytes each (6,000 bytes). After the 10 'a' the cut
                 // keeps 2,047 characters, 10 + 2,037, which proves the limit counts characters,
                 // not bytes.
                 std::string s;
                 for (int i = 0; i < 3000; ++i)
                     s += "ç";
                 return s;
             }() +
             "\n",
         "S", "K", QString(10, u'a') + QString(2037, QChar(0xE7))},
        {"quotes go before the cut", "[S]\nK=\"" + Repetir('y', 2047) + "\"\n", "S", "K",
         QString(2047, u'y')},
        {"the cut never splits a surrogate pair", "[S]\nK=" + Repetir('a', 2046) + "😀\n", "S", "K",
         QString(2046, u'a')},
        {"megabyte comment line before the key", "[S]\n;" + kMega + "\nK=v\n", "S", "K", "v"},
        {"megabyte line without '=' before the key", "[S]\n" + kMega + "\nK=v\n", "S", "K", "v"},
        {"megabyte value is cut", "[S]\nK=" + kMega + "\nL=w\n", "S", "K", QString(2047, u'm')},
        {"key after a megabyte value", "[S]\nK=" + kMega + "\nL=w\n", "S", "L", "w"},
    };
}

// Lets GoogleTest print a failing case by its label instead of dumping the struct. It is found by
// argument-dependent lookup because it sits in the struct's namespace.
void PrintTo(const CasoLeitura& c, std::ostream* os) {
    *os << c.nome;
}

class LeituraIni : public ::testing::TestWithParam<CasoLeitura> {};

// The in-memory `TArquivoIni` and the file-based `LerStringIni` must agree on every row, so both
// paths follow one set of rules.
TEST_P(LeituraIni, LeOValorPelasRegras) {
    const CasoLeitura& c = GetParam();
    const TArquivoIni ini(B(c.arquivo));
    EXPECT_EQ(ini.LerString(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave)), c.esperado)
        << c.nome;

    // The same through the file.
    const QString caminho = PastaNova("ini-read") + "/t.ini";
    Escrever(caminho, c.arquivo);
    EXPECT_EQ(LerStringIni(caminho, QString::fromUtf8(c.secao), QString::fromUtf8(c.chave)),
              c.esperado)
        << c.nome;
}

// GoogleTest names allow only letters, digits and underscores, and the labels hold spaces and
// quotes, so each instance is named by its index in the table.
INSTANTIATE_TEST_SUITE_P(Tabela, LeituraIni, ::testing::ValuesIn(CasosLeitura()),
                         [](const auto& info) { return "caso" + std::to_string(info.index); });

// None of these paths may throw; each reads as the empty string, like a missing key.
TEST(LeituraIniArquivo, ArquivoAusenteOuIlegivelLeVazio) {
    const QString pasta = PastaNova("ini-missing");
    EXPECT_EQ(LerStringIni(pasta + "/none.ini", "S", "K"), "");
    EXPECT_EQ(LerStringIni(pasta, "S", "K"), ""); // a folder
    Escrever(pasta + "/file", "[S]\nK=v\n");
    EXPECT_EQ(LerStringIni(pasta + "/file/x.ini", "S", "K"), ""); // folder is a file
    // An empty path is one more unusable name and must read as empty like the others.
    EXPECT_EQ(LerStringIni("", "S", "K"), "");
    // A FIFO with no writer makes a plain blocking open-for-read wait forever. The `ASSERT` stops
    // the test if the FIFO cannot be created.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pasta + "/fifo").constData(), 0600), 0);
    EXPECT_EQ(LerStringIni(pasta + "/fifo", "S", "K"), ""); // does not hang
}

// ------------------------------------------------------------------ text

TEST(TextoIni, Utf8Estrito) {
    struct {
        std::string bytes;
        bool valido;
    } casos[] = {
        {"", true},
        {"ascii\0with nul"s, true},
        {"ação €😀", true},
        {"\xC3", false},             // cut short
        {"\xC3(", false},            // bad continuation
        {"\xC0\x80", false},         // overlong NUL
        {"\xE0\x80\xAF", false},     // overlong '/'
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {"Jo\xE3o", false}, // Windows-1252
    };
    for (const auto& c : casos)
        EXPECT_EQ(Utf8Valido(B(c.bytes)), c.valido) << c.bytes;
}

// Decodes every byte value 0 to 255 and encodes the result back. 256 characters out and the same
// 256 bytes back show the mapping is one-to-one.
TEST(TextoIni, Windows1252IdaEVoltaDeTodosOsBytes) {
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(static_cast<char>(i));
    const QString texto = DecodificarWindows1252(todos);
    // Stops before indexing 0x80, 0x9F and 0xE3 if the decoded text is shorter than expected.
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(texto[0x80], QChar(0x20AC));
    EXPECT_EQ(texto[0x9F], QChar(0x0178));
    // Bytes in the 0xA0–0xFF range map to the code point of the same number.
    EXPECT_EQ(texto[0xE3], QChar(0xE3));
    EXPECT_EQ(CodificarWindows1252(texto), todos);
    // "✓" is one UTF-16 unit and "😀" is a surrogate pair, yet each becomes a single '?': four
    // bytes in all, not five.
    EXPECT_EQ(S(CodificarWindows1252(u"a✓😀b")), "a??b");
}

// ------------------------------------------------------------------ writing

struct CasoEscrita {
    const char* nome;
    std::string antes; // "<missing>": no file
    QString secao;
    QString chave;
    QString valor;
    // Exact bytes the file must hold after the write, compared with `Ler` byte for byte.
    std::string depois;
};

// When a row's `antes` equals this text, `MudaSoOQueEscreve` creates no file before writing.
const std::string kAusente = "<missing>";

// Line break style, a missing final line break and the file's encoding all come from the existing
// bytes; only the written line or the added lines change.
std::vector<CasoEscrita> CasosEscrita() {
    return {
        {"missing file", kAusente, "S", "K", "v", "[S]\nK=v\n"},
        {"empty file", "", "S", "K", "v", "[S]\nK=v\n"},
        {"byte order mark only", "\xEF\xBB\xBF", "S", "K", "v", "\xEF\xBB\xBF[S]\nK=v\n"},
        {"new section at the end", "[T]\nX=1\n", "S", "K", "v", "[T]\nX=1\n[S]\nK=v\n"},
        {"new section, file without final line break", "[T]\nX=1", "S", "K", "v",
         "[T]\nX=1\n[S]\nK=v"},
        {"new section, CRLF file", "[T]\r\nX=1\r\n", "S", "K", "v", "[T]\r\nX=1\r\n[S]\r\nK=v\r\n"},
        {"new section after blank lines", "[T]\nX=1\n\n\n", "S", "K", "v",
         "[T]\nX=1\n\n\n[S]\nK=v\n"},
        {"replace in place", "[S]\nA=1\nK=old\nB=2\n", "S", "K", "new", "[S]\nA=1\nK=new\nB=2\n"},
        {"replace keeps everything up to '=' and the line break", "[S]\r\n  k \t= old  \r\n", "S",
         "K", "new", "[S]\r\n  k \t=new\r\n"},
        {"replace the last line without final break", "[S]\nK=old", "S", "K", "new", "[S]\nK=new"},
        {"replace with empty", "[S]\nK=old\n", "S", "K", "", "[S]\nK=\n"},
        {"replace the first duplicate only", "[S]\nK=1\nk=2\n", "S", "K", "v", "[S]\nK=v\nk=2\n"},
        {"write into the first duplicate section", "[S]\nA=1\n[S]\nK=2\n", "S", "K", "v",
         "[S]\nA=1\nK=v\n[S]\nK=2\n"},
        {"section name in other case", "[s]\nA=1\n", "S", "K", "v", "[s]\nA=1\nK=v\n"},
        {"new key after the last key, before blanks and comments of the next section",
         "[S]\nA=1\n\n; about T\n[T]\nX=1\n", "S", "K", "v",
         "[S]\nA=1\nK=v\n\n; about T\n[T]\nX=1\n"},
        {"new key in a section with only comments", "[S]\n; c\n[T]\n", "S", "K", "v",
         "[S]\nK=v\n; c\n[T]\n"},
        {"new key in a header-only section", "[S]\n", "S", "K", "v", "[S]\nK=v\n"},
        {"new key in a header-only section without final break", "[S]", "S", "K", "v", "[S]\nK=v"},
        {"new key in the last section without final break", "[S]\nA=1", "S", "K", "v",
         "[S]\nA=1\nK=v"},
        {"new key keeps CRLF", "[S]\r\nA=1\r\n", "S", "K", "v", "[S]\r\nA=1\r\nK=v\r\n"},
        {"new key after a line without '='", "[S]\nA=1\njunk\n\n", "S", "K", "v",
         "[S]\nA=1\njunk\nK=v\n\n"},
        {"a commented key is not replaced", "[S]\nA=1\n;K=1\n", "S", "K", "v",
         "[S]\nA=1\nK=v\n;K=1\n"},
        {"a key before the first section is not replaced", "K=1\n[S]\n", "S", "K", "v",
         "K=1\n[S]\nK=v\n"},
        {"'[' without ']' stays inside the section", "[S]\n[broken\n", "S", "K", "v",
         "[S]\n[broken\nK=v\n"},
        {"NUL bytes elsewhere are kept", "[S]\n\0\0x\nK=1\0y\n[T]\0\n"s, "S", "K", "2",
         "[S]\n\0\0x\nK=2\n[T]\0\n"s},
        {"UTF-8 file: value in UTF-8", "[S]\nN=São\n", "S", "K", "ação", "[S]\nN=São\nK=ação\n"},
        {"Windows-1252 file: value in Windows-1252", "; Jo\xE3o\n[S]\nN=S\xE3o\nK=1\n", "S", "K",
         "ação €", "; Jo\xE3o\n[S]\nN=S\xE3o\nK=a\xE7\xE3o \x80\n"},
        {"Windows-1252 file: what it cannot hold becomes '?'", "[S]\nN=\xE3\n", "S", "K", "✓",
         "[S]\nN=\xE3\nK=?\n"},
        {"Windows-1252 file: names found and written in Windows-1252", "[Se\xE7\xE3o]\n", "SEÇÃO",
         "Chave", "v", "[Se\xE7\xE3o]\nChave=v\n"},
        {"values written as given: quotes and blanks", "[S]\n", "S", "K", " \"x\" ",
         "[S]\nK= \"x\" \n"},
        {"line breaks in a value become spaces", "[S]\n", "S", "K", "a\r\nb\nc", "[S]\nK=a  b c\n"},
        {"a value ends at NUL", "[S]\n", "S", "K", QString("a") + QChar(0) + "b", "[S]\nK=a\n"},
        {"line breaks in names become spaces", "", "S\n[X]", "K\n", "v", "[S [X]]\nK=v\n"},
        {"names asked for lose surrounding blanks", "[S]\nK=1\n", " S\t", " K ", "v", "[S]\nK=v\n"},
        {"long values are written whole", "[S]\n", "S", "K", QString(3000, u'z'),
         "[S]\nK=" + Repetir('z', 3000) + "\n"},
        {"megabyte lines are kept", "[S]\n;" + kMega + "\nA=" + kMega + "\n" + kMega, "S", "A", "1",
         "[S]\n;" + kMega + "\nA=1\n" + kMega + "\nK=v"},
    };
}

void PrintTo(const CasoEscrita& c, std::ostream* os) {
    *os << c.nome;
}

class EscritaIni : public ::testing::TestWithParam<CasoEscrita> {};

TEST_P(EscritaIni, MudaSoOQueEscreve) {
    const CasoEscrita& c = GetParam();
    const QString caminho = PastaNova("ini-write") + "/t.ini";
    // For the `kAusente` rows the path does not exist yet, so `GravarStringIni` must create the
    // file.
    if (c.antes != kAusente)
        Escrever(caminho, c.antes);
    // The megabyte case writes key A; add K too to check appending after it.
    GravarStringIni(caminho, c.secao, c.chave, c.valor);
    // Matched by the exact label text: renaming that row drops the second write, and its expected
    // tail "\nK=v" would then fail.
    if (std::string_view(c.nome) == "megabyte lines are kept")
        GravarStringIni(caminho, "S", "K", "v");
    EXPECT_EQ(Ler(caminho), c.depois) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(Tabela, EscritaIni, ::testing::ValuesIn(CasosEscrita()),
                         [](const auto& info) { return "caso" + std::to_string(info.index); });

// The values hold '=', ';' and '['. They need no escaping because the reader splits at the first
// '=' and has no inline comments. 2,047 'q' is the longest value that reads back whole.
TEST(EscritaIniArquivo, ValoresEscritosVoltamNaLeitura) {
    const QString caminho = PastaNova("ini-roundtrip") + "/t.ini";
    // A leading comment and CRLF lines must survive each of the six rewrites, and A must keep
    // reading "1" after every one.
    Escrever(caminho, "; x\r\n[S]\r\nA=1\r\n");
    const QString valores[] = {"",      "simples",     "ação €",
                               "a=b;c", "[não seção]", QString(2047, u'q')};
    for (const QString& v : valores) {
        GravarStringIni(caminho, "S", "K", v);
        EXPECT_EQ(LerStringIni(caminho, "S", "K"), v);
        EXPECT_EQ(LerStringIni(caminho, "S", "A"), "1");
    }
}

// B is replaced in place; A and C are appended in the order given. "a" matches A without regard to
// case, so its "3" replaces the "1" while the line keeps the name "A" as first written, giving
// "[S]\nB=2\nA=3\nC=\n".
TEST(EscritaIniArquivo, VariasChavesNumaSoTroca) {
    const QString caminho = PastaNova("ini-many") + "/t.ini";
    Escrever(caminho, "[S]\nB=old\n");
    GravarStringsIni(caminho, "S", {{"A", "1"}, {"B", "2"}, {"C", ""}, {"a", "3"}});
    EXPECT_EQ(Ler(caminho), "[S]\nB=2\nA=3\nC=\n");
}

// The inode tells rewrite from no rewrite: the same bytes leave the file untouched, and a real
// change puts a new inode in its place.
TEST(EscritaIniArquivo, SemMudancaOArquivoNaoEReescrito) {
    const QString caminho = PastaNova("ini-same") + "/t.ini";
    Escrever(caminho, "[S]\nK=v\n");
    const ino_t antes = Inode(caminho);
    GravarStringIni(caminho, "S", "K", "v");
    EXPECT_EQ(Inode(caminho), antes);
    GravarStringIni(caminho, "S", "K", "w");
    EXPECT_NE(Inode(caminho), antes); // replaced by a rename
    EXPECT_EQ(Ler(caminho), "[S]\nK=w\n");
}

// Names are trimmed before the check, so " " counts as empty and is refused like "".
TEST(EscritaIniArquivo, DefinirRecusaNomesVazios) {
    TArquivoIni ini;
    EXPECT_THROW(ini.DefinirString("", "K", "v"), std::invalid_argument);
    EXPECT_THROW(ini.DefinirString("S", "", "v"), std::invalid_argument);
    EXPECT_THROW(ini.DefinirString(" ", "K", "v"), std::invalid_argument);
    // The refused calls leave the buffer as it was: empty.
    EXPECT_TRUE(ini.Bytes().isEmpty());
}

// ------------------------------------------------------------------ the replacement

mode_t Modo(const QString& caminho) {
    // `EXPECT_EQ` does not stop the test. If `stat` fails, the zeroed struct yields mode 0 and the
    // caller's comparison fails.
    struct stat st {};
    EXPECT_EQ(::stat(Nome(caminho).c_str(), &st), 0);
    // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    return st.st_mode & 07777;
}

// The replacement copies the old file's mode (0640 here) instead of taking the one a new file
// would get.
TEST(TrocaAtomica, MantemAsPermissoes) {
    const QString pasta = PastaNova("ini-perm");
    const QString caminho = pasta + "/t.ini";
    Escrever(caminho, "[S]\nK=1\n");
    ASSERT_EQ(::chmod(Nome(caminho).c_str(), 0640), 0);
    GravarStringIni(caminho, "S", "K", "2");
    EXPECT_EQ(Modo(caminho), 0640u);
    EXPECT_EQ(Entradas(pasta), QStringList{"t.ini"}); // no temporary file left
}

TEST(TrocaAtomica, ArquivoNovoSegueAUmask) {
    const QString caminho = PastaNova("ini-umask") + "/t.ini";
    // `umask` 027 clears group write and every permission for others; the test expects 0640 for a
    // file that did not exist.
    const mode_t antiga = ::umask(027);
    GravarStringIni(caminho, "S", "K", "1");
    ::umask(antiga);
    EXPECT_EQ(Modo(caminho), 0640u);
}

TEST(TrocaAtomica, LinkSimbolicoContinuaLink) {
    const QString pasta = PastaNova("ini-link");
    Escrever(pasta + "/alvo.ini", "[S]\nK=1\n");
    // The relative target "alvo.ini" resolves against the link's own folder.
    ASSERT_EQ(::symlink("alvo.ini", Nome(pasta + "/link.ini").c_str()), 0);
    GravarStringIni(pasta + "/link.ini", "S", "K", "2");
    struct stat st {};
    // `lstat` looks at the link itself, so the check fails if the replacement put a regular file
    // where the link was.
    ASSERT_EQ(::lstat(Nome(pasta + "/link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Ler(pasta + "/alvo.ini"), "[S]\nK=2\n");
}

// Expects GravarStringIni on `caminho` to be refused with the exact text.
void EsperarRecusa(const QString& caminho) {
    try {
        GravarStringIni(caminho, "S", "K", "novo");
        // `ADD_FAILURE` does not stop the test, so callers still check that the file and folder
        // are unchanged.
        ADD_FAILURE() << "no error for " << Nome(caminho);
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + Nome(caminho));
    }
}

// The parent "folder" is a regular file. The refusal must leave that file's bytes as they were and
// add no entry beside it.
TEST(EscritaRecusada, PastaQueEUmArquivo) {
    const QString pasta = PastaNova("ini-notdir");
    const std::string conteudo = "not a folder\n";
    Escrever(pasta + "/arquivo", conteudo);
    EsperarRecusa(pasta + "/arquivo/ConfigGadGet.Ini");
    EXPECT_EQ(Ler(pasta + "/arquivo"), conteudo);
    EXPECT_EQ(Entradas(pasta), QStringList{"arquivo"});
}

// The missing folder is not created; the test folder stays empty.
TEST(EscritaRecusada, PastaAusente) {
    const QString pasta = PastaNova("ini-nodir");
    EsperarRecusa(pasta + "/falta/ConfigGadGet.Ini");
    EXPECT_TRUE(Entradas(pasta).isEmpty());
}

// The path names a folder. It must remain the only entry and stay empty inside: no file written
// into it.
TEST(EscritaRecusada, CaminhoQueEUmaPasta) {
    const QString pasta = PastaNova("ini-isdir");
    ASSERT_TRUE(QDir(pasta).mkdir("cfg.ini"));
    EsperarRecusa(pasta + "/cfg.ini");
    EXPECT_EQ(Entradas(pasta), QStringList{"cfg.ini"});
    EXPECT_TRUE(Entradas(pasta + "/cfg.ini").isEmpty());
}

// The link points at "nada.ini", which does not exist. The write is refused and does not create
// the target, so only the link remains.
TEST(EscritaRecusada, LinkQuebrado) {
    const QString pasta = PastaNova("ini-dangling");
    ASSERT_EQ(::symlink("nada.ini", Nome(pasta + "/link.ini").c_str()), 0);
    EsperarRecusa(pasta + "/link.ini");
    EXPECT_EQ(Entradas(pasta), QStringList{"link.ini"});
}

// A write that fails half way (the file-size limit stops it; root is bound by
// it too): the old file stays whole and no temporary file is left.
TEST(EscritaRecusada, FalhaNoMeioDaGravacao) {
    const QString pasta = PastaNova("ini-efbig");
    const QString caminho = pasta + "/t.ini";
    const std::string conteudo = "[S]\r\nK=" + Repetir('a', 1000) + "\r\n; fim\r\n";
    Escrever(caminho, conteudo);

    // The old limit is saved so it can be put back; lowering only the soft limit (`rlim_cur`)
    // keeps the hard limit intact.
    struct rlimit antigo {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antigo), 0);
    // The default action of SIGXFSZ ends the process. Ignored, a write past the limit fails with
    // an error the writer can report instead.
    auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit pequeno = antigo;
    // The existing file is 5 + 2 + 1,000 + 2 + 7 = 1,016 bytes, so any new copy crosses 512 bytes
    // part way through.
    pequeno.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &pequeno), 0);
    // Stays empty if nothing is thrown, and then the comparison below fails.
    std::string erro;
    try {
        GravarStringIni(caminho, "S", "Nova", "x");
    } catch (const std::runtime_error& e) {
        erro = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &antigo);
    std::signal(SIGXFSZ, sinal);

    EXPECT_EQ(erro, "Unable to write to " + Nome(caminho));
    EXPECT_EQ(Ler(caminho), conteudo);
    EXPECT_EQ(Entradas(pasta), QStringList{"t.ini"});
}

// File modes stop a write only when not running as root.
TEST(EscritaRecusada, ArquivoSomenteLeitura) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    const QString pasta = PastaNova("ini-ro");
    const QString caminho = pasta + "/t.ini";
    Escrever(caminho, "[S]\nK=1\n");
    ASSERT_EQ(::chmod(Nome(caminho).c_str(), 0444), 0);
    EsperarRecusa(caminho);
    // Refused also when nothing would change.
    EXPECT_THROW(GravarStringIni(caminho, "S", "K", "1"), std::runtime_error);
    EXPECT_EQ(Ler(caminho), "[S]\nK=1\n");
    EXPECT_EQ(Entradas(pasta), QStringList{"t.ini"});
}

// With mode 0200 the file can be written but not read. The save is refused and the file keeps its
// old bytes.
TEST(EscritaRecusada, ArquivoIlegivel) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads unreadable files";
    const QString caminho = PastaNova("ini-wo") + "/t.ini";
    Escrever(caminho, "[S]\nK=1\n");
    ASSERT_EQ(::chmod(Nome(caminho).c_str(), 0200), 0);
    EsperarRecusa(caminho);
    ::chmod(Nome(caminho).c_str(), 0600);
    EXPECT_EQ(Ler(caminho), "[S]\nK=1\n");
}

} // namespace
