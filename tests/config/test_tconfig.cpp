// The settings object: defaults per gadget code as a table, saved
// files byte for byte, the object without a section, RetornaContasCaixa, a
// refused save, the date texts and the file's place. The locale is pt_BR
// (tests/support/test_main.cpp).
#include "config/ConfigPath.h"
#include "config/Datas.h"
#include "config/Relogio.h"
#include "config/TConfig.h"

#include "tests/config/UtilConfig.h"

#include <QDir>
#include <QLocale>

#include <csignal>
#include <map>
#include <stdexcept>
#include <string>

#include <sys/resource.h>

using namespace utilcfg;

namespace {

// Section of the gadget under test; the loading test shows that the file's section header and keys
// are matched without regard to case.
const QString kSecao = QStringLiteral("GadGetABCVendedores");

using Campos = std::map<std::string, QString>;

// TCONFIG_CAMPOS expands LER_CAMPO once per field and stores each getter's value under the field's
// name, so a whole object can be compared with one EXPECT_EQ and a mismatch prints by name.
Campos LerCampos(const TConfig& c) {
    Campos m;
#define LER_CAMPO(n) m[#n] = c.n();
    TCONFIG_CAMPOS(LER_CAMPO)
#undef LER_CAMPO
    return m;
}

// Each name is tested against every field in the expansion, and the matching setter is called; a
// name that no field has fails the ASSERT, which returns from this helper only, so the calling
// test goes on with the fields set so far.
void DefinirCampos(TConfig& c, const Campos& valores) {
    for (const auto& [nome, valor] : valores) {
        bool achou = false;
#define DEFINIR_CAMPO(n)                                                                           \
    if (nome == #n) {                                                                              \
        c.set##n(valor);                                                                           \
        achou = true;                                                                              \
    }
        TCONFIG_CAMPOS(DEFINIR_CAMPO)
#undef DEFINIR_CAMPO
        ASSERT_TRUE(achou) << "no field " << nome;
    }
}

// base is taken by value, so the caller's map is untouched; each change replaces or adds one key.
// For example, kComuns overlaid with Empresa=00 gives the six common keys plus Empresa.
Campos Sobrepor(Campos base, const Campos& mudancas) {
    for (const auto& [k, v] : mudancas)
        base[k] = v;
    return base;
}

// Each test gets its own INI path and a fixed "today".
class ConfigTeste : public ::testing::Test {
protected:
    // Redirects the INI path to a file in the folder PastaNova returns, so the code under test
    // reads and writes FCaminho instead of the default from CaminhoArqIni; today is fixed at 15
    // Aug 2017 for date-derived defaults.
    void SetUp() override {
        FPasta = PastaNova("tconfig");
        FCaminho = FPasta + "/ConfigGadGet.Ini";
        DefinirCaminhoArqIni(FCaminho);
        Relogio::Fixar(QDate(2017, 8, 15));
    }
    // An empty path returns to the default path and an invalid date returns to the real clock, as
    // tests below show; pt_BR is restored because one test changes the locale and the expected
    // dates are dd/MM/yyyy.
    void TearDown() override {
        DefinirCaminhoArqIni(QString());
        Relogio::Fixar(QDate());
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    QString FPasta;
    QString FCaminho;
};

// ------------------------------------------------------------------ InstanciaVariaveis

struct CasoInstancia {
    const char* nome;
    const char* codigo;
    // Fixed on the clock before InstanciaVariaveis runs, since the month bounds and period dates
    // are derived from it.
    QDate hoje;
    Campos antes;
    Campos mudancas; // every other field must keep its value
};

// What step 1 gives to a settings object whose fields are all empty.
const Campos kComuns = {{"IniWindows", "1"},    {"Transparencia", "100"},
                        {"AtualizaDados", "1"}, {"SempreVisivel", "0"},
                        {"MostraPedidos", "0"}, {"PedidosImportados", "0"}};

// The same day SetUp fixes; most rows use it so the computed dates can be checked by hand.
const QDate k15Ago2017(2017, 8, 15);

// The rows pin the common rules. An unknown code gets only the common defaults, and codes compare
// case-sensitively ("gcv" is not GCV). Empty fields get defaults, while blank ones (spaces or
// tabs) are mostly kept; yet a blank MostraPedidos becomes "0", blank GCV and GTV fields are
// replaced, and IniWindows becomes "1" even when set to "0".
std::vector<CasoInstancia> CasosInstancia() {
    // Common fields already set to non-default values, to show that InstanciaVariaveis keeps them.
    const Campos preenchidos = {{"Transparencia", "60"},
                                {"AtualizaDados", "5"},
                                {"SempreVisivel", "1"},
                                {"MostraPedidos", "2"},
                                {"PedidosImportados", "1"}};
    // GCV period arithmetic from 15/08/2017: Periodo 0 is the current month (01/08 to 31/08), 1
    // starts 7 days back (08/08), 2 starts 30 back (16/07) and 3 starts 60 back (16/06). Periodo 4
    // from 15/01/2017 starts 90 back, on 17/10/2016. " 3 " is trimmed to 3. "abc", "2.5" and an
    // overflowing number act as 0, and Periodo is rewritten to "0". Values 7 and -1 leave the
    // dates as they were. February 2016 ends on the 29th, February 2100 on the 28th.
    return {
        {"unknown code: only the common defaults", "XYZ", k15Ago2017, {}, kComuns},
        {"codes compare exactly", "gcv", k15Ago2017, {{"Periodo", "3"}}, kComuns},
        {"common: values kept, IniWindows always 1",
         "XYZ",
         k15Ago2017,
         Sobrepor(preenchidos, {{"IniWindows", "0"}}),
         {{"IniWindows", "1"}}},
        {"common: empty versus blank",
         "XYZ",
         k15Ago2017,
         {{"Transparencia", "  "},
          {"AtualizaDados", "\t"},
          {"SempreVisivel", " "},
          {"MostraPedidos", " \t "},
          {"PedidosImportados", " "}},
         {{"IniWindows", "1"}, {"MostraPedidos", "0"}}},
        {"GRT: Empresa when empty", "GRT", k15Ago2017, {}, Sobrepor(kComuns, {{"Empresa", "00"}})},
        {"GRT: blank Empresa stays",
         "GRT",
         k15Ago2017,
         Sobrepor(preenchidos, {{"Empresa", " "}}),
         {{"IniWindows", "1"}}},
        {"GPP: Margem when empty", "GPP", k15Ago2017, {}, Sobrepor(kComuns, {{"Margem", "20"}})},
        {"GPP: Margem kept", "GPP", k15Ago2017, {{"Margem", "35"}}, kComuns},
        {"GVH: day and hours when empty",
         "GVH",
         k15Ago2017,
         {},
         Sobrepor(kComuns, {{"Dia", "15/08/2017"}, {"HoraIni", "8"}, {"HoraFim", "18"}})},
        {"GVH: blank or set values stay",
         "GVH",
         k15Ago2017,
         {{"Dia", " "}, {"HoraIni", "7"}, {"HoraFim", "\t"}},
         kComuns},
        {"GPM: list, profit and the month when empty",
         "GPM",
         QDate(2016, 2, 10),
         {},
         Sobrepor(kComuns, {{"Listar", "0"},
                            {"TipoDeLucro", "1"},
                            {"DataInicial", "01/02/2016"},
                            {"DataFinal", "29/02/2016"}})},
        {"GCG: same as GPM, blank or set values stay",
         "GCG",
         k15Ago2017,
         {{"Listar", " "}, {"TipoDeLucro", "4"}, {"DataInicial", "01/01/2017"}, {"DataFinal", " "}},
         kComuns},
        {"GCG: April has 30 days",
         "GCG",
         QDate(2017, 4, 30),
         {},
         Sobrepor(kComuns, {{"Listar", "0"},
                            {"TipoDeLucro", "1"},
                            {"DataInicial", "01/04/2017"},
                            {"DataFinal", "30/04/2017"}})},
        {"GCV: all empty gives Periodo 0, the current month",
         "GCV",
         k15Ago2017,
         {},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"},
                            {"Listar", "0"},
                            {"Periodo", "0"},
                            {"DataInicial", "01/08/2017"},
                            {"DataFinal", "31/08/2017"}})},
        {"GCV: blank values are replaced",
         "GCV",
         k15Ago2017,
         {{"TipoDeLucro", " "}, {"Listar", "\t"}, {"Periodo", "  "}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"},
                            {"Listar", "0"},
                            {"Periodo", "0"},
                            {"DataInicial", "01/08/2017"},
                            {"DataFinal", "31/08/2017"}})},
        {"GCV: Periodo 0 overwrites the dates",
         "GCV",
         k15Ago2017,
         {{"TipoDeLucro", "3"},
          {"Listar", "2"},
          {"Periodo", "0"},
          {"DataInicial", "01/01/2000"},
          {"DataFinal", "x"}},
         Sobrepor(kComuns, {{"DataInicial", "01/08/2017"}, {"DataFinal", "31/08/2017"}})},
        {"GCV: Periodo 0 in February of a leap year ends on the 29th",
         "GCV",
         QDate(2016, 2, 29),
         {{"Periodo", "0"}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"},
                            {"Listar", "0"},
                            {"DataInicial", "01/02/2016"},
                            {"DataFinal", "29/02/2016"}})},
        {"GCV: Periodo 0 in February of 2100 ends on the 28th",
         "GCV",
         QDate(2100, 2, 1),
         {{"Periodo", "0"}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"},
                            {"Listar", "0"},
                            {"DataInicial", "01/02/2100"},
                            {"DataFinal", "28/02/2100"}})},
        {"GCV: Periodo 1 is today minus 7 days",
         "GCV",
         k15Ago2017,
         {{"Periodo", "1"}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"},
                            {"Listar", "0"},
                            {"DataInicial", "08/08/2017"},
                            {"DataFinal", "15/08/2017"}})},
        {"GCV: Periodo 2 is today minus 30 days",
         "GCV",
         k15Ago2017,
         {{"Periodo", "2"}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"},
                            {"Listar", "0"},
                            {"DataInicial", "16/07/2017"},
                            {"DataFinal", "15/08/2017"}})},
        {"GCV: Periodo 3 on 15 August 2017",
         "GCV",
         k15Ago2017,
         {{"Periodo", "3"}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"},
                            {"Listar", "0"},
                            {"DataInicial", "16/06/2017"},
                            {"DataFinal", "15/08/2017"}})},
        {"GCV: Periodo 4 crosses the year",
         "GCV",
         QDate(2017, 1, 15),
         {{"Periodo", "4"}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"},
                            {"Listar", "0"},
                            {"DataInicial", "17/10/2016"},
                            {"DataFinal", "15/01/2017"}})},
        {"GCV: Periodo with blanks around is a whole number",
         "GCV",
         k15Ago2017,
         {{"Periodo", " 3 "}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"},
                            {"Listar", "0"},
                            {"DataInicial", "16/06/2017"},
                            {"DataFinal", "15/08/2017"}})},
        {"GCV: Periodo 7 leaves the dates",
         "GCV",
         k15Ago2017,
         {{"Periodo", "7"}, {"DataInicial", "01/01/2017"}, {"DataFinal", "31/01/2017"}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"}, {"Listar", "0"}})},
        {"GCV: Periodo 7 leaves empty dates empty",
         "GCV",
         k15Ago2017,
         {{"Periodo", "7"}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"}, {"Listar", "0"}})},
        {"GCV: Periodo -1 leaves the dates",
         "GCV",
         k15Ago2017,
         {{"Periodo", "-1"}, {"DataFinal", "x"}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"}, {"Listar", "0"}})},
        {"GCV: Periodo abc acts as 0",
         "GCV",
         k15Ago2017,
         {{"Periodo", "abc"}, {"DataInicial", "01/01/2017"}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"},
                            {"Listar", "0"},
                            {"Periodo", "0"},
                            {"DataInicial", "01/08/2017"},
                            {"DataFinal", "31/08/2017"}})},
        {"GCV: Periodo 2.5 acts as 0",
         "GCV",
         k15Ago2017,
         {{"Periodo", "2.5"}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"},
                            {"Listar", "0"},
                            {"Periodo", "0"},
                            {"DataInicial", "01/08/2017"},
                            {"DataFinal", "31/08/2017"}})},
        {"GCV: Periodo too large for a whole number acts as 0",
         "GCV",
         k15Ago2017,
         {{"Periodo", "99999999999999999999"}},
         Sobrepor(kComuns, {{"TipoDeLucro", "0"},
                            {"Listar", "0"},
                            {"Periodo", "0"},
                            {"DataInicial", "01/08/2017"},
                            {"DataFinal", "31/08/2017"}})},
        {"GTV: blank values get defaults, today's date",
         "GTV",
         k15Ago2017,
         {{"Meta", " "}, {"HoraIniExp", "\t"}},
         Sobrepor(kComuns, {{"Meta", "0"},
                            {"Pedidos", "0"},
                            {"HoraIni", "0"},
                            {"HoraIniExp", "00:00"},
                            {"HoraFim", "0"},
                            {"HoraFimExp", "23:59"},
                            {"FiltroData", "0"},
                            {"DataInicial", "15/08/2017"},
                            {"DataFinal", "15/08/2017"},
                            {"TipoVenda", "0"}})},
        {"GTV: set values stay",
         "GTV",
         k15Ago2017,
         {{"Meta", "9"},
          {"Pedidos", "1"},
          {"HoraIni", "6"},
          {"HoraIniExp", "06:00"},
          {"HoraFim", "20"},
          {"HoraFimExp", "20:00"},
          {"FiltroData", "1"},
          {"DataInicial", "01/01/2017"},
          {"DataFinal", "02/01/2017"},
          {"TipoVenda", "2"}},
         kComuns},
    };
}

// googletest finds this overload by argument-dependent lookup and prints only the row's name in
// failure messages, instead of a byte dump of the struct.
void PrintTo(const CasoInstancia& c, std::ostream* os) {
    *os << c.nome;
}

class InstanciaVariaveis : public ConfigTeste,
                           public ::testing::WithParamInterface<CasoInstancia> {};

// The fields are read back after being set, so the expectation is the whole read map with only
// mudancas overlaid; any other field that changes fails the comparison.
TEST_P(InstanciaVariaveis, PreencheOsPadroes) {
    const CasoInstancia& c = GetParam();
    // Overrides the day from SetUp for rows such as the February and April ones.
    Relogio::Fixar(c.hoje);
    TConfig cfg(kSecao);
    DefinirCampos(cfg, c.antes);
    const Campos antes = LerCampos(cfg);
    cfg.InstanciaVariaveis(QString::fromLatin1(c.codigo));
    EXPECT_EQ(LerCampos(cfg), Sobrepor(antes, c.mudancas)) << c.nome;
    // InstanciaVariaveis must not alter the section name.
    EXPECT_EQ(cfg.Secao(), kSecao);
}

// Rows are named caso0, caso1 and so on, because googletest test names take only letters, digits
// and underscores, and the row names hold spaces and colons.
INSTANTIATE_TEST_SUITE_P(Tabela, InstanciaVariaveis, ::testing::ValuesIn(CasosInstancia()),
                         [](const auto& info) { return "caso" + std::to_string(info.index); });

// ------------------------------------------------------------------ construction and loading

TEST_F(ConfigTeste, ConstrucaoDeixaTudoVazio) {
    // Both constructors leave every field empty; only the section name differs.
    const TConfig com(kSecao);
    EXPECT_EQ(com.Secao(), kSecao);
    for (const auto& [nome, valor] : LerCampos(com))
        EXPECT_EQ(valor, "") << nome;
    // Default construction gives an empty section name, used below for the section-less object.
    const TConfig sem;
    EXPECT_EQ(sem.Secao(), "");
    for (const auto& [nome, valor] : LerCampos(sem))
        EXPECT_EQ(valor, "") << nome;
}

// The lowercase section header and "SEMPREVISIVEL" check case-insensitive matching, and the quoted
// Senha is expected without its quotes. IniWindows, HoraIni, HoraFim, Dia and ContasCaixa are
// present yet expected empty after loading, and GadGet has no field at all.
const std::string kArquivoCompleto =
    "[Configuracoes]\n"
    "LocRem=R\nServidor=srv\nProtocolo=2\nCaminhoBanco=/dados/loja.fdb\nUsuario=SYSDBA\n"
    "Senha=\"masterkey\"\nFilial=03\n"
    "[gadgetabcvendedores]\n"
    "SEMPREVISIVEL=1\nTransparencia=80\nEmpresa=05\nAtualizaDados=10\nPosX=12\nPosY=34\n"
    "TipoDeLucro=2\nListar=1\nFaturados=F\nMargem=M\nMeta=ME\nHoraIniExp=08:00\nHoraFimExp=18:00\n"
    "Devolucoes=D\nTrocas=T\nPedidos=P\nTiposPedido=TP\nModo=MO\nFiltroData=FD\nTipoVenda=TV\n"
    "DataInicial=01/01/2017\nDataFinal=31/01/"
    "2017\nPeriodo=4\nMostraPedidos=2\nPedidosImportados=1\n"
    "IniWindows=1\nGadGet=titulo\nHoraIni=5\nHoraFim=6\nDia=07/07/2017\nContasCaixa=1,2\n";

// The expected map lists every field of TCONFIG_CAMPOS, so a field added there and not here makes
// the comparison fail.
TEST_F(ConfigTeste, CarregarIniLeCadaCampoDaSuaChave) {
    Escrever(FCaminho, kArquivoCompleto);
    TConfig cfg(kSecao);
    cfg.CarregarIni();
    const Campos esperado = {{"LocRem", "R"},
                             {"Servidor", "srv"},
                             {"Protocolo", "2"},
                             {"CaminhoBanco", "/dados/loja.fdb"},
                             {"Usuario", "SYSDBA"},
                             {"Senha", "masterkey"},
                             {"Filial", "03"},
                             {"SempreVisivel", "1"},
                             {"Transparencia", "80"},
                             {"Empresa", "05"},
                             {"TipoVenda", "TV"},
                             {"Periodo", "4"},
                             {"AtualizaDados", "10"},
                             {"PosX", "12"},
                             {"PosY", "34"},
                             {"IniWindows", ""},
                             {"DataInicial", "01/01/2017"},
                             {"DataFinal", "31/01/2017"},
                             {"TipoDeLucro", "2"},
                             {"Listar", "1"},
                             {"Faturados", "F"},
                             {"Contas", ""},
                             {"Margem", "M"},
                             {"HoraIni", ""},
                             {"HoraFim", ""},
                             {"Dia", ""},
                             {"Modo", "MO"},
                             {"FiltroData", "FD"},
                             {"Meta", "ME"},
                             {"Devolucoes", "D"},
                             {"Trocas", "T"},
                             {"Pedidos", "P"},
                             {"TiposPedido", "TP"},
                             {"HoraIniExp", "08:00"},
                             {"HoraFimExp", "18:00"},
                             {"MostraPedidos", "2"},
                             {"PedidosImportados", "1"}};
    EXPECT_EQ(LerCampos(cfg), esperado);
}

// A missing file is not an error: every field ends empty, including one set before loading, and no
// file is created.
TEST_F(ConfigTeste, CarregarIniArquivoAusenteDeixaTudoVazio) {
    TConfig cfg(kSecao);
    cfg.setEmpresa("05"); // a missing key empties its field
    cfg.CarregarIni();
    for (const auto& [nome, valor] : LerCampos(cfg))
        EXPECT_EQ(valor, "") << nome;
    EXPECT_FALSE(Existe(FCaminho));
}

// ------------------------------------------------------------------ without a section

TEST_F(ConfigTeste, SemSecaoNuncaLeNemGravaASecaoDoGadget) {
    // An empty-named "[]" section comes first with SempreVisivel=9; an object without a section
    // must not read it either, so SempreVisivel stays empty.
    const std::string arquivo = "[]\nSempreVisivel=9\n" + kArquivoCompleto;
    Escrever(FCaminho, arquivo);
    // The inode is kept to show that the file was not replaced by a new one, not just that its
    // bytes match.
    const ino_t inode = Inode(FCaminho);

    TConfig cfg;
    cfg.CarregarIni();
    Campos lidos = LerCampos(cfg);
    EXPECT_EQ(lidos["Servidor"], "srv");
    EXPECT_EQ(lidos["Filial"], "03");
    // The [Configuracoes] keys are read even without a section; they are dropped here so the rest
    // can be checked as empty.
    for (const char* banco :
         {"LocRem", "Servidor", "Protocolo", "CaminhoBanco", "Usuario", "Senha", "Filial"})
        lidos.erase(banco);
    for (const auto& [nome, valor] : lidos)
        EXPECT_EQ(valor, "") << nome;

    // Defaults and a position give SalvarIni something it could write.
    cfg.InstanciaVariaveis("GCV");
    cfg.setPosX("1");
    cfg.SalvarIni();
    EXPECT_EQ(Ler(FCaminho), arquivo);
    EXPECT_EQ(Inode(FCaminho), inode); // not even rewritten

    // Nor does it create a missing file.
    const QString outro = FPasta + "/outro.ini";
    // Points the path at a file that does not exist, to show that saving creates nothing there.
    DefinirCaminhoArqIni(outro);
    cfg.SalvarIni();
    EXPECT_FALSE(Existe(outro));
}

// The database settings as the file holds them at each call: another program
// may change the file between two calls.
TEST_F(ConfigTeste, CarregarConfigBancoLeOArquivoComoEstaAgora) {
    // Each CarregarConfigBanco call builds a new section-less object from the file's current
    // [Configuracoes].
    Escrever(FCaminho, kArquivoCompleto);
    const TConfig antes = CarregarConfigBanco();
    EXPECT_EQ(antes.Secao(), "");
    EXPECT_EQ(antes.LocRem(), "R");
    EXPECT_EQ(antes.Servidor(), "srv");
    EXPECT_EQ(antes.CaminhoBanco(), "/dados/loja.fdb");
    EXPECT_EQ(antes.Senha(), "masterkey");
    EXPECT_EQ(antes.Empresa(), ""); // the gadget section is not read

    // The new content has no Servidor key, so the second call returns it empty.
    Escrever(FCaminho, "[Configuracoes]\nLocRem=L\nCaminhoBanco=/outra/loja.fdb\n");
    const TConfig depois = CarregarConfigBanco();
    EXPECT_EQ(depois.LocRem(), "L");
    EXPECT_EQ(depois.CaminhoBanco(), "/outra/loja.fdb");
    EXPECT_EQ(depois.Servidor(), ""); // a key gone from the file is gone here too

    // A missing file yields an all-empty object rather than an exception.
    DefinirCaminhoArqIni(FPasta + "/ausente.ini");
    for (const auto& [nome, valor] : LerCampos(CarregarConfigBanco()))
        EXPECT_EQ(valor, "") << nome;
}

// ------------------------------------------------------------------ SalvarIni, byte for byte

// Start-up: construct, load, defaults for "GCV", save.
TConfig Iniciar() {
    // Returns the object so a test can keep changing and saving it after the first save.
    TConfig cfg(kSecao);
    cfg.CarregarIni();
    cfg.InstanciaVariaveis("GCV");
    cfg.SalvarIni();
    return cfg;
}

// With the gadget section absent, SalvarIni appends it after the existing bytes in a fixed key
// order. Empresa, PosX, PosY, Modo and GadGet are written empty, while empty optional keys such as
// Margem or Faturados are left out. Periodo 0 on 15/08/2017 gives 01/08/2017 to 31/08/2017.
TEST_F(ConfigTeste, SalvarIniSecaoAusenteGravaAsChavesNaOrdem) {
    const std::string configuracoes = "[Configuracoes]\nLocRem=L\nCaminhoBanco=/dados/loja.fdb\n";
    Escrever(FCaminho, configuracoes);
    Iniciar();
    EXPECT_EQ(Ler(FCaminho), configuracoes + "[GadGetABCVendedores]\n"
                                             "SempreVisivel=0\n"
                                             "Transparencia=100\n"
                                             "Empresa=\n"
                                             "AtualizaDados=1\n"
                                             "PosX=\n"
                                             "PosY=\n"
                                             "IniWindows=1\n"
                                             "TipoDeLucro=0\n"
                                             "Listar=0\n"
                                             "DataInicial=01/08/2017\n"
                                             "DataFinal=31/08/2017\n"
                                             "Periodo=0\n"
                                             "MostraPedidos=0\n"
                                             "PedidosImportados=0\n"
                                             "Modo=\n"
                                             "GadGet=\n");
}

// Keys already in the section keep their place and line ending. For "  transparencia = 80 ", the
// text up to '=' is kept and the value rewritten, dropping the trailing blank. Unknown keys,
// comments, a line without '=' and the other sections stay as they are, including the last line
// without its final break. Missing keys go after the section's last non-blank line, before the
// blank line ahead of the next section, and end in CRLF like the file's lines. Periodo 3 gives
// 16/06/2017 to 15/08/2017.
TEST_F(ConfigTeste, SalvarIniSecaoComChavesAlheiasEComentariosEmCRLF) {
    Escrever(FCaminho, "; Arquivo do Painel de Controle\r\n"
                       "[Configuracoes]\r\n"
                       "LocRem=R\r\n"
                       "Servidor=srv\r\n"
                       "\r\n"
                       "[GadGetABCVendedores]\r\n"
                       "; posição salva pelo gadget\r\n"
                       "PosX=120\r\n"
                       "Estranha=foo\r\n"
                       "  transparencia = 80 \r\n"
                       "Periodo=3\r\n"
                       "sem igual\r\n"
                       "\r\n"
                       "; a seção seguinte é de outro gadget\r\n"
                       "[OutroGadget]\r\n"
                       "PosX=5\r\n"
                       "Empresa=7");
    TConfig cfg(kSecao);
    cfg.CarregarIni();
    cfg.InstanciaVariaveis("GCV");
    cfg.setPosY("40");
    cfg.SalvarIni();
    EXPECT_EQ(Ler(FCaminho), "; Arquivo do Painel de Controle\r\n"
                             "[Configuracoes]\r\n"
                             "LocRem=R\r\n"
                             "Servidor=srv\r\n"
                             "\r\n"
                             "[GadGetABCVendedores]\r\n"
                             "; posição salva pelo gadget\r\n"
                             "PosX=120\r\n"
                             "Estranha=foo\r\n"
                             "  transparencia =80\r\n"
                             "Periodo=3\r\n"
                             "sem igual\r\n"
                             "SempreVisivel=0\r\n"
                             "Empresa=\r\n"
                             "AtualizaDados=1\r\n"
                             "PosY=40\r\n"
                             "IniWindows=1\r\n"
                             "TipoDeLucro=0\r\n"
                             "Listar=0\r\n"
                             "DataInicial=16/06/2017\r\n"
                             "DataFinal=15/08/2017\r\n"
                             "MostraPedidos=0\r\n"
                             "PedidosImportados=0\r\n"
                             "Modo=\r\n"
                             "GadGet=\r\n"
                             "\r\n"
                             "; a seção seguinte é de outro gadget\r\n"
                             "[OutroGadget]\r\n"
                             "PosX=5\r\n"
                             "Empresa=7");
}

// Every loaded value already holds and Periodo 7 computes no dates, so the first save leaves the
// file byte for byte.
TEST_F(ConfigTeste, SalvarIniCampoEsvaziadoDuranteAExecucao) {
    const std::string antes = "[GadGetABCVendedores]\n"
                              "SempreVisivel=1\nTransparencia=60\nEmpresa=05\nAtualizaDados="
                              "2\nPosX=10\nPosY=20\nIniWindows=1\n"
                              "TipoDeLucro=2\nListar=1\nPeriodo=7\nMostraPedidos="
                              "1\nPedidosImportados=0\nMargem=30\nModo=m\n"
                              "GadGet=\n";
    Escrever(FCaminho, antes);
    TConfig cfg = Iniciar();
    EXPECT_EQ(Ler(FCaminho), antes); // Periodo 7 and every value as loaded: nothing changes

    // After four fields are emptied, Empresa and Modo are written empty, while the Listar and
    // Margem lines keep their old values.
    cfg.setListar("");
    cfg.setEmpresa("");
    cfg.setMargem("");
    cfg.setModo("");
    cfg.SalvarIni();
    EXPECT_EQ(Ler(FCaminho), "[GadGetABCVendedores]\n"
                             "SempreVisivel=1\nTransparencia=60\nEmpresa=\nAtualizaDados=2\nPosX="
                             "10\nPosY=20\nIniWindows=1\n"
                             "TipoDeLucro=2\nListar=1\nPeriodo=7\nMostraPedidos="
                             "1\nPedidosImportados=0\nMargem=30\nModo=\n"
                             "GadGet=\n");
}

// A Windows-1252 file: loading decodes CaminhoBanco from those bytes, every untouched line (the
// section header included) is kept byte for byte, and the new Modo text is written back in the
// same encoding. Periodo 1 gives 08/08/2017 to 15/08/2017.
TEST_F(ConfigTeste, SalvarIniNaoTocaBytesWindows1252) {
    const std::string antes = "[Configuracoes]\r\n"
                              "CaminhoBanco=C:\\Dados\\Loj\xE3o.fdb\r\n"
                              "\r\n"
                              "[Filial S\xE3o Paulo]\r\n"
                              "Descri\xE7\xE3o=Pra\xE7\x61 \x93\x80\x94\r\n"
                              "[GadGetABCVendedores]\r\n"
                              "; configura\xE7\xE3o do gadget\r\n"
                              "Empresa=01\r\n"
                              "Periodo=1\r\n"
                              "Modo=\r\n";
    Escrever(FCaminho, antes);
    TConfig cfg(kSecao);
    cfg.CarregarIni();
    EXPECT_EQ(cfg.CaminhoBanco(), "C:\\Dados\\Lojão.fdb");
    cfg.InstanciaVariaveis("GCV");
    cfg.setModo("ação");
    cfg.SalvarIni();
    EXPECT_EQ(Ler(FCaminho), "[Configuracoes]\r\n"
                             "CaminhoBanco=C:\\Dados\\Loj\xE3o.fdb\r\n"
                             "\r\n"
                             "[Filial S\xE3o Paulo]\r\n"
                             "Descri\xE7\xE3o=Pra\xE7\x61 \x93\x80\x94\r\n"
                             "[GadGetABCVendedores]\r\n"
                             "; configura\xE7\xE3o do gadget\r\n"
                             "Empresa=01\r\n"
                             "Periodo=1\r\n"
                             "Modo=a\xE7\xE3o\r\n"
                             "SempreVisivel=0\r\n"
                             "Transparencia=100\r\n"
                             "AtualizaDados=1\r\n"
                             "PosX=\r\n"
                             "PosY=\r\n"
                             "IniWindows=1\r\n"
                             "TipoDeLucro=0\r\n"
                             "Listar=0\r\n"
                             "DataInicial=08/08/2017\r\n"
                             "DataFinal=15/08/2017\r\n"
                             "MostraPedidos=0\r\n"
                             "PedidosImportados=0\r\n"
                             "GadGet=\r\n");
    // Reloading gives the same text back, so the written bytes decode as they were encoded.
    TConfig relido(kSecao);
    relido.CarregarIni();
    EXPECT_EQ(relido.Modo(), "ação");
}

// With no file, SalvarIni creates one holding only the gadget section, with LF line ends.
TEST_F(ConfigTeste, SalvarIniArquivoAusenteCriaSoASecao) {
    Iniciar();
    EXPECT_EQ(Ler(FCaminho), "[GadGetABCVendedores]\nSempreVisivel=0\nTransparencia=100\nEmpresa="
                             "\nAtualizaDados=1\nPosX=\n"
                             "PosY=\nIniWindows=1\nTipoDeLucro=0\nListar=0\nDataInicial=01/08/"
                             "2017\nDataFinal=31/08/2017\n"
                             "Periodo=0\nMostraPedidos=0\nPedidosImportados=0\nModo=\nGadGet=\n");
}

// Every setter gets its own name in lowercase, so each written value shows which field it came
// from. Only gadget keys are written, in the order expected below: Contas under the key
// ContasCaixa and GadGet empty, with neither HoraIni, HoraFim, Dia nor the database fields.
TEST_F(ConfigTeste, SalvarIniGravaTodosOsOpcionaisNaOrdem) {
    TConfig cfg(kSecao);
    const char* nomes[] = {
        "SempreVisivel", "Transparencia",     "Empresa",    "AtualizaDados", "PosX",      "PosY",
        "IniWindows",    "TipoDeLucro",       "Listar",     "Faturados",     "Contas",    "Margem",
        "Meta",          "HoraIniExp",        "HoraFimExp", "Devolucoes",    "Trocas",    "Pedidos",
        "TiposPedido",   "TipoVenda",         "FiltroData", "DataInicial",   "DataFinal", "Periodo",
        "MostraPedidos", "PedidosImportados", "Modo",       "HoraIni",       "HoraFim",   "Dia",
        "LocRem",        "Servidor",          "Protocolo",  "CaminhoBanco",  "Usuario",   "Senha",
        "Filial"};
    Campos valores;
    for (const char* n : nomes)
        valores[n] = QString::fromLatin1(n).toLower();
    DefinirCampos(cfg, valores);
    cfg.SalvarIni();
    EXPECT_EQ(
        Ler(FCaminho),
        "[GadGetABCVendedores]\nSempreVisivel=semprevisivel\nTransparencia=transparencia\n"
        "Empresa=empresa\nAtualizaDados=atualizadados\nPosX=posx\nPosY=posy\nIniWindows="
        "iniwindows\n"
        "TipoDeLucro=tipodelucro\nListar=listar\nFaturados=faturados\nContasCaixa=contas\n"
        "Margem=margem\nMeta=meta\nHoraIniExp=horainiexp\nHoraFimExp=horafimexp\n"
        "Devolucoes=devolucoes\nTrocas=trocas\nPedidos=pedidos\nTiposPedido=tipospedido\n"
        "TipoVenda=tipovenda\nFiltroData=filtrodata\nDataInicial=datainicial\nDataFinal=datafinal\n"
        "Periodo=periodo\nMostraPedidos=mostrapedidos\nPedidosImportados=pedidosimportados\n"
        "Modo=modo\nGadGet=\n");
}

// ------------------------------------------------------------------ refused saves

void EsperarRecusa(TConfig& cfg, const QString& caminho) {
    // SalvarIni must throw std::runtime_error naming the path; returning normally, or throwing
    // another type, fails the test.
    try {
        cfg.SalvarIni();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + caminho.toStdString());
    }
}

// A regular file stands where the folder should be; loading still works, saving is refused and
// that file keeps its content.
TEST_F(ConfigTeste, SalvarIniRecusadoPastaQueEUmArquivo) {
    Escrever(FPasta + "/TempBrix", "not a folder");
    const QString caminho = FPasta + "/TempBrix/ConfigGadGet.Ini";
    DefinirCaminhoArqIni(caminho);
    TConfig cfg(kSecao);
    cfg.CarregarIni();
    cfg.InstanciaVariaveis("GCV");
    EsperarRecusa(cfg, caminho);
    EXPECT_EQ(Ler(FPasta + "/TempBrix"), "not a folder");
}

// The save fails half way: no key at all is written, the file stays whole.
TEST_F(ConfigTeste, SalvarIniRecusadoNoMeioNaoMudaNada) {
    // The long comment makes the file large enough that a size limit just above it lets only part
    // of the new section through.
    const std::string antes = "[Configuracoes]\nLocRem=L\n; " + std::string(600, 'c') + "\n";
    Escrever(FCaminho, antes);
    TConfig cfg(kSecao);
    cfg.CarregarIni();
    cfg.InstanciaVariaveis("GCV");

    // The current file size limit is kept so it can be put back after the save.
    struct rlimit antigo {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antigo), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit pequeno = antigo;
    // For example, the file length plus 64 bytes: a few keys fit, but the whole section does not.
    pequeno.rlim_cur = antes.size() + 64; // room for a few keys, not all
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &pequeno), 0);
    std::string erro;
    try {
        cfg.SalvarIni();
    } catch (const std::runtime_error& e) {
        erro = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &antigo);
    std::signal(SIGXFSZ, sinal);

    // The save reported the refusal, and the file kept every byte it had before.
    EXPECT_EQ(erro, "Unable to write to " + FCaminho.toStdString());
    EXPECT_EQ(Ler(FCaminho), antes);
    // Besides the INI, no other entry, hidden ones included, is left in the folder.
    EXPECT_EQ(QDir(FPasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"ConfigGadGet.Ini"});
}

// ------------------------------------------------------------------ RetornaContasCaixa

struct CasoContas {
    const char* nome;
    std::string arquivo;
    QString esperado;
};

// RetornaContasCaixa scans the raw text for the first "ContasCaixa=" anywhere: in any section,
// inside a comment or after other text on its line. It returns the rest of that line unchanged.
// The marker is case-sensitive and blanks break it. A first match wins even when empty, a lone CR
// ends a line and the value is not shortened. Both Windows-1252 and UTF-8 text decode.
std::vector<CasoContas> CasosContas() {
    return {
        {"in its section, CRLF", "[Outro]\r\nx=1\r\n[GadGetContaCaixa]\r\nContasCaixa=1,2,3\r\n",
         "1,2,3"},
        {"the first line anywhere counts",
         "[A]\nContasCaixa=9\n[GadGetContaCaixa]\nContasCaixa=1\n", "9"},
        {"text before the marker", "[A]\nXContasCaixa=7;8\n[GadGetContaCaixa]\nContasCaixa=1\n",
         "7;8"},
        {"inside a comment", "; ContasCaixa=c\n[GadGetContaCaixa]\nContasCaixa=1\n", "c"},
        {"after the first occurrence", "ContasCaixa=a ContasCaixa=b\n", "a ContasCaixa=b"},
        {"unchanged: blanks and quotes", "ContasCaixa=  \"1\"  \n", "  \"1\"  "},
        {"empty after the marker", "ContasCaixa=\nContasCaixa=2\n", ""},
        {"the marker is case-sensitive", "contascaixa=1\nContasCaixa=2\n", "2"},
        {"blanks break the marker", "ContasCaixa = 1\n", ""},
        {"no marker", "[GadGetContaCaixa]\nContas=1\n", ""},
        {"empty file", "", ""},
        {"lone CR ends a line", "x=1\rContasCaixa=5\rY=2", "5"},
        {"no final line break", "[S]\nContasCaixa=4", "4"},
        {"not cut to 2,047 characters", "ContasCaixa=" + std::string(5000, '9') + "\n",
         QString(5000, u'9')},
        {"Windows-1252 text", "ContasCaixa=Caixa S\xE3o Jo\xE3o\n", "Caixa São João"},
        {"UTF-8 text", "ContasCaixa=Caixa São João\n", "Caixa São João"},
    };
}

void PrintTo(const CasoContas& c, std::ostream* os) {
    *os << c.nome;
}

class RetornaContasCaixa : public ConfigTeste, public ::testing::WithParamInterface<CasoContas> {};

// The same table is checked twice: directly, and through CarregarIni on an object whose section is
// GadGetContaCaixa, whose Contas must hold the same value.
TEST_P(RetornaContasCaixa, PrimeiraLinhaComAMarca) {
    const CasoContas& c = GetParam();
    Escrever(FCaminho, c.arquivo);
    // Called on an object of another section, so the result does not depend on the object's
    // section.
    EXPECT_EQ(TConfig(kSecao).RetornaContasCaixa(), c.esperado) << c.nome;
    TConfig caixa("GadGetContaCaixa");
    caixa.CarregarIni();
    EXPECT_EQ(caixa.Contas(), c.esperado) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(Tabela, RetornaContasCaixa, ::testing::ValuesIn(CasosContas()),
                         [](const auto& info) { return "caso" + std::to_string(info.index); });

// Contas is loaded only for the section name GadGetContaCaixa as written, and even then the value
// comes from the first marker, which here sits in the gadget's section above it.
TEST_F(ConfigTeste, ContasSoNaSecaoGadGetContaCaixa) {
    Escrever(FCaminho, "[GadGetABCVendedores]\nContasCaixa=1\n[gadgetcontacaixa]\nContasCaixa=2\n");
    TConfig outro(kSecao);
    outro.CarregarIni();
    EXPECT_EQ(outro.Contas(), "");
    TConfig minusculo("gadgetcontacaixa"); // the section name compares exactly here
    minusculo.CarregarIni();
    EXPECT_EQ(minusculo.Contas(), "");
    TConfig caixa("GadGetContaCaixa");
    caixa.CarregarIni();
    EXPECT_EQ(caixa.Contas(), "1");
}

// RetornaContasCaixa throws on a missing file, while CarregarIni leaves Contas empty; a folder at
// the path gives "Unable to read" with the path.
TEST_F(ConfigTeste, RetornaContasCaixaErroDeLeitura) {
    EXPECT_THROW(TConfig(kSecao).RetornaContasCaixa(), std::runtime_error); // missing file
    TConfig caixa("GadGetContaCaixa");
    EXPECT_NO_THROW(caixa.CarregarIni()); // loading a missing file never fails
    EXPECT_EQ(caixa.Contas(), "");

    ASSERT_TRUE(QDir(FPasta).mkdir("pasta.ini"));
    DefinirCaminhoArqIni(FPasta + "/pasta.ini");
    try {
        TConfig(kSecao).RetornaContasCaixa();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to read " + (FPasta + "/pasta.ini").toStdString());
    }
}

// ------------------------------------------------------------------ dates, clock, place

TEST_F(ConfigTeste, PrimeiroEUltimoDiaDoMes) {
    // Month bounds under a fixed clock: 2016 and 2000 are leap years, 1900 is not, and April ends
    // on the 30th.
    struct {
        QDate hoje;
        const char* primeiro;
        const char* ultimo;
    } casos[] = {
        {QDate(2017, 8, 15), "01/08/2017", "31/08/2017"},
        {QDate(2017, 4, 1), "01/04/2017", "30/04/2017"},
        {QDate(2016, 2, 1), "01/02/2016", "29/02/2016"},
        {QDate(2017, 2, 28), "01/02/2017", "28/02/2017"},
        {QDate(2000, 2, 10), "01/02/2000", "29/02/2000"},
        {QDate(1900, 2, 10), "01/02/1900", "28/02/1900"},
        {QDate(2017, 12, 31), "01/12/2017", "31/12/2017"},
    };
    for (const auto& c : casos) {
        Relogio::Fixar(c.hoje);
        EXPECT_EQ(RetornaPrimeiroDiaMes(), c.primeiro);
        EXPECT_EQ(RetornaUltimoDiaMes(), c.ultimo);
        // The parsed last day must equal QDate's own day count for that month, not just match the
        // expected text.
        EXPECT_EQ(LerDataCurta(RetornaUltimoDiaMes()),
                  QDate(c.hoje.year(), c.hoje.month(), c.hoje.daysInMonth()));
    }
}

// Only the separator follows the default locale; day, month and year stay two, two and four digits
// in that order, even for en_US. The C locale uses "/". Each text parses back under the same
// locale.
TEST_F(ConfigTeste, FormatoCurtoSegueOSeparadorDoLocale) {
    struct {
        QLocale locale;
        const char* texto;
    } casos[] = {
        {QLocale(QLocale::Portuguese, QLocale::Brazil), "05/03/2017"},
        {QLocale(QLocale::German, QLocale::Germany), "05.03.2017"},
        {QLocale(QLocale::Dutch, QLocale::Netherlands), "05-03-2017"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "05/03/2017"},
        {QLocale(QLocale::Slovak, QLocale::Slovakia), "05. 03. 2017"},
        {QLocale::c(), "05/03/2017"},
    };
    for (const auto& c : casos) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(FormatarDataCurta(QDate(2017, 3, 5)), c.texto) << c.locale.name().toStdString();
        EXPECT_EQ(LerDataCurta(c.texto), QDate(2017, 3, 5)) << c.locale.name().toStdString();
        Relogio::Fixar(QDate(2017, 3, 5));
        // Month bounds go through the same locale format, so they parse back too.
        EXPECT_EQ(LerDataCurta(RetornaPrimeiroDiaMes()), QDate(2017, 3, 1));
    }
    // Back in pt_BR, an ISO date and an empty text don't parse, and an invalid date formats as
    // empty.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_FALSE(LerDataCurta("2017-03-05").isValid());
    EXPECT_FALSE(LerDataCurta("").isValid());
    EXPECT_EQ(FormatarDataCurta(QDate()), "");
}

// This is not a fixture test, so it ends by unfixing the clock itself with an invalid date.
TEST(Relogio, FixadoOuReal) {
    Relogio::Fixar(QDate(2017, 8, 15));
    EXPECT_EQ(Relogio::Hoje(), QDate(2017, 8, 15));
    Relogio::Fixar(QDate());
    EXPECT_EQ(Relogio::Hoje(), QDate::currentDate());
}

TEST(CaminhoArqIni, PadraoXdgEDefinido) {
    // The variable's value and whether it existed are both saved, since this test changes the
    // process environment.
    const QByteArray xdgAntigo = qgetenv("XDG_CONFIG_HOME");
    const bool tinhaXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    // Clears any explicit path so the default is computed from the environment.
    DefinirCaminhoArqIni(QString());

    qputenv("XDG_CONFIG_HOME", "/cfg/x");
    // An absolute XDG_CONFIG_HOME is used as the base, with TempBrix/ConfigGadGet.Ini below it.
    EXPECT_EQ(CaminhoArqIni(), "/cfg/x/TempBrix/ConfigGadGet.Ini");
    qputenv("XDG_CONFIG_HOME", "relativo"); // not absolute: ignored
    EXPECT_EQ(CaminhoArqIni(), QDir::homePath() + "/.config/TempBrix/ConfigGadGet.Ini");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(CaminhoArqIni(), QDir::homePath() + "/.config/TempBrix/ConfigGadGet.Ini");

    DefinirCaminhoArqIni("/outro/arquivo.ini");
    // An explicit path wins over the environment until it is cleared with an empty string.
    EXPECT_EQ(CaminhoArqIni(), "/outro/arquivo.ini");
    DefinirCaminhoArqIni(QString());
    EXPECT_EQ(CaminhoArqIni(), QDir::homePath() + "/.config/TempBrix/ConfigGadGet.Ini");
    EXPECT_EQ(CAMINHO_ARQINI_WINDOWS, "C:\\TempBrix\\ConfigGadGet.Ini");

    // The variable is restored only if it was set; otherwise the earlier unset already leaves it
    // as it was.
    if (tinhaXdg)
        qputenv("XDG_CONFIG_HOME", xdgAntigo);
}

} // namespace

// The period's dates worked out again at each refresh (CalculaDatasPeriodo):
// the same settings object follows the calendar across midnight and across
// the 1st of a month; a Periodo outside 0..4 keeps the stored dates.
struct CasoPeriodoRefresco {
    // Used as the test name, so it has no spaces.
    const char* nome;
    const char* periodo;
    QDate antes, depois;
    const char* inicialDepois;
    const char* finalDepois;
    // Expected result of the second CalculaDatasPeriodo call: whether the dates changed.
    bool mudou;
};

// Crossing midnight or the 1st moves the dates: on 08/08/2017, seven days back is 01/08, and on
// 01/01/2018, thirty days back is 02/12/2017. Within one month, Periodo 0 changes nothing, and 7
// or -1 keep the stored dates and return false.
const CasoPeriodoRefresco CASOS_PERIODO_REFRESCO[] = {
    {"MesCorrenteNoDia1", "0", QDate(2017, 7, 31), QDate(2017, 8, 1), "01/08/2017", "31/08/2017", true},
    {"MesCorrenteMesmoMes", "0", QDate(2017, 8, 1), QDate(2017, 8, 31), "01/08/2017", "31/08/2017", false},
    {"MesCorrenteFevereiroBissexto", "0", QDate(2024, 1, 31), QDate(2024, 2, 1), "01/02/2024", "29/02/2024", true},
    {"SeteDiasMeiaNoite", "1", QDate(2017, 8, 7), QDate(2017, 8, 8), "01/08/2017", "08/08/2017", true},
    {"TrintaDiasViradaDoAno", "2", QDate(2017, 12, 31), QDate(2018, 1, 1), "02/12/2017", "01/01/2018", true},
    {"SessentaDias", "3", QDate(2017, 8, 14), QDate(2017, 8, 15), "16/06/2017", "15/08/2017", true},
    {"NoventaDias", "4", QDate(2017, 8, 14), QDate(2017, 8, 15), "17/05/2017", "15/08/2017", true},
    {"OutroPeriodoMantem", "7", QDate(2017, 8, 14), QDate(2017, 9, 15), "03/03/2017", "04/04/2017", false},
    {"SemEscolhaMantem", "-1", QDate(2017, 8, 14), QDate(2017, 9, 15), "03/03/2017", "04/04/2017", false},
};

class PeriodoNoRefresco : public ConfigTeste, public ::testing::WithParamInterface<CasoPeriodoRefresco> {};

// The first call, under antes, sets the dates for that day; the second, under depois, must report
// whether they moved.
TEST_P(PeriodoNoRefresco, DatasSeguemOCalendario) {
    const CasoPeriodoRefresco& c = GetParam();
    TConfig config(QStringLiteral("GadGetABCVendedores"));
    config.setPeriodo(QString::fromLatin1(c.periodo));
    // Dates that no computed period gives, so a kept date shows in the result.
    config.setDataInicial(QStringLiteral("03/03/2017"));
    config.setDataFinal(QStringLiteral("04/04/2017"));
    Relogio::Fixar(c.antes);
    config.CalculaDatasPeriodo();
    Relogio::Fixar(c.depois);
    EXPECT_EQ(config.CalculaDatasPeriodo(), c.mudou);
    EXPECT_EQ(config.DataInicial(), c.inicialDepois);
    EXPECT_EQ(config.DataFinal(), c.finalDepois);

    // Saved as before: the dates used are the ones written.
    config.SalvarIni();
    TConfig lida(QStringLiteral("GadGetABCVendedores"));
    lida.CarregarIni();
    EXPECT_EQ(lida.DataInicial(), c.inicialDepois);
    EXPECT_EQ(lida.DataFinal(), c.finalDepois);
}

// Rows are named by nome, which is already a valid test name.
INSTANTIATE_TEST_SUITE_P(Casos, PeriodoNoRefresco, ::testing::ValuesIn(CASOS_PERIODO_REFRESCO),
                         [](const auto& info) { return std::string(info.param.nome); });
