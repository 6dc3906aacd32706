// The INI file on Windows: the fixed place, the replacement with the Win32
// calls (every foreign byte kept, no temporary file left, a read-only file
// refused, another writer's change never undone) and the error log beside it.
#include "config/ConfigPath.h"
#include "config/IniFile.h"
#include "config/RegistroErros.h"
#include "config/SistemaWin32.h"
#include "config/TrocaIni.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <windows.h>

namespace {

QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<ausente>");
    return f.readAll();
}

void Escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList Temporarios(const QString& pasta) {
    return QDir(pasta).entryList({QStringLiteral(".*.tmp-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

class IniWindows : public ::testing::Test {
protected:
    void SetUp() override {
        FPasta = testpaths::freshDir(QStringLiteral("iniwin"));
        FCaminho = FPasta + QStringLiteral("/ConfigGadGet.Ini");
    }
    void TearDown() override { DefinirCaminhoArqIni(QString()); }
    QString FPasta, FCaminho;
};

TEST(CaminhoIniWindows, LugarFixoSalvoQuandoConfigDefineOutro) {
    DefinirCaminhoArqIni(QString());
    EXPECT_EQ(CaminhoArqIni(), QStringLiteral("C:\\TempBrix\\ConfigGadGet.Ini"));
    DefinirCaminhoArqIni(QStringLiteral("D:/outro/Config.ini"));
    EXPECT_EQ(CaminhoArqIni(), QStringLiteral("D:/outro/Config.ini"));
    DefinirCaminhoArqIni(QString());
}

// Each case: the file as another program left it, the key written, and the
// file expected afterwards, byte for byte.
struct CasoBytes {
    const char* nome;
    QByteArray antes;
    const char* secao;
    const char* chave;
    QString valor;
    QByteArray depois;
};

class BytesPreservados : public IniWindows, public ::testing::WithParamInterface<CasoBytes> {};

TEST_P(BytesPreservados, SoAChaveMuda) {
    const CasoBytes& c = GetParam();
    if (!c.antes.isNull()) Escrever(FCaminho, c.antes);
    GravarStringIni(FCaminho, QString::fromLatin1(c.secao), QString::fromLatin1(c.chave), c.valor);
    EXPECT_EQ(Ler(FCaminho), c.depois);
    EXPECT_TRUE(Temporarios(FPasta).isEmpty()) << Temporarios(FPasta).join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, BytesPreservados,
    ::testing::Values(
        CasoBytes{"crlf_comentarios_windows1252",
                  QByteArray("; feito pelo painel \xE9\r\n[Configuracoes]\r\nSenha=x\r\n\r\n[GadGetABCVendedores]\r\n"
                             "Desconhecida=\xE7\xE3o\r\nPosX=1\r\n; fim\r\n"),
                  "GadGetABCVendedores", "PosX", QStringLiteral("250"),
                  QByteArray("; feito pelo painel \xE9\r\n[Configuracoes]\r\nSenha=x\r\n\r\n[GadGetABCVendedores]\r\n"
                             "Desconhecida=\xE7\xE3o\r\nPosX=250\r\n; fim\r\n")},
        CasoBytes{"chave_nova_no_fim_da_secao_windows1252",
                  QByteArray("[GadGetABCVendedores]\r\nPosX=1\r\n[Outra]\r\nA=\xC3\r\n"), "GadGetABCVendedores",
                  "Empresa", QStringLiteral("Loja São João"),
                  QByteArray("[GadGetABCVendedores]\r\nPosX=1\r\nEmpresa=Loja S\xE3o Jo\xE3o\r\n[Outra]\r\nA=\xC3\r\n")},
        CasoBytes{"secao_nova_no_fim_lf_utf8",
                  QByteArray("[Configuracoes]\nUsuario=Jos\xC3\xA9\n"), "GadGetABCVendedores", "PosY",
                  QStringLiteral("20"),
                  QByteArray("[Configuracoes]\nUsuario=Jos\xC3\xA9\n[GadGetABCVendedores]\nPosY=20\n")},
        CasoBytes{"arquivo_ausente", QByteArray(), "GadGetABCVendedores", "PosX", QStringLiteral("7"),
                  QByteArray("[GadGetABCVendedores]\nPosX=7\n")}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(IniWindows, ArquivoSomenteLeituraRecusadoSemMudanca) {
    const QByteArray antes("[GadGetABCVendedores]\r\nPosX=1\r\n");
    Escrever(FCaminho, antes);
    const std::wstring nome = QDir::toNativeSeparators(FCaminho).toStdWString();
    ASSERT_TRUE(SetFileAttributesW(nome.c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        GravarStringIni(FCaminho, QStringLiteral("GadGetABCVendedores"), QStringLiteral("PosX"), QStringLiteral("2"));
        ADD_FAILURE() << "gravou um arquivo somente leitura";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Unable to write to ", 0), 0u) << e.what();
    }
    SetFileAttributesW(nome.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Ler(FCaminho), antes);
    EXPECT_TRUE(Temporarios(FPasta).isEmpty());
}

TEST_F(IniWindows, PastaAusenteRecusada) {
    const QString caminho = FPasta + QStringLiteral("/nao/existe/ConfigGadGet.Ini");
    EXPECT_THROW(GravarStringIni(caminho, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")),
                 std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(caminho));
}

// Another program writes the file between this program's read and its
// replace: the cycle starts over from the other program's content, which
// the result keeps.
TEST_F(IniWindows, MudancaDeOutroProgramaNaoEDesfeita) {
    Escrever(FCaminho, "[GadGetABCVendedores]\r\nPosX=1\r\n");
    int ciclos = 0;
    TrocarConteudoIni(FCaminho, [&](const QByteArray& lido) {
        if (++ciclos == 1) Escrever(FCaminho, "[GadGetABCVendedores]\r\nPosX=1\r\nDoOutro=sim\r\n");
        return lido + "Nossa=1\r\n";
    });
    EXPECT_EQ(ciclos, 2);
    EXPECT_EQ(Ler(FCaminho), QByteArray("[GadGetABCVendedores]\r\nPosX=1\r\nDoOutro=sim\r\nNossa=1\r\n"));
    EXPECT_TRUE(Temporarios(FPasta).isEmpty());
}

// A program that holds the file open for writing (a profile-routine write
// in progress) holds the save back; once it lets go, the save goes through
// on top of what it wrote.
TEST_F(IniWindows, EsperaQuemEstaGravando) {
    Escrever(FCaminho, "[S]\r\nA=1\r\n");
    const std::wstring nome = QDir::toNativeSeparators(FCaminho).toStdWString();
    HANDLE outro = CreateFileW(nome.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(outro, INVALID_HANDLE_VALUE);
    std::thread escritor([outro] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        DWORD n = 0;
        SetFilePointer(outro, 0, nullptr, FILE_END);
        WriteFile(outro, "C=3\r\n", 5, &n, nullptr);
        CloseHandle(outro);
    });
    QByteArray visto;
    TrocarConteudoIni(FCaminho, [&](const QByteArray& lido) {
        visto = lido;
        return lido + "B=2\r\n";
    });
    escritor.join();
    EXPECT_EQ(visto, QByteArray("[S]\r\nA=1\r\nC=3\r\n"));
    EXPECT_EQ(Ler(FCaminho), QByteArray("[S]\r\nA=1\r\nC=3\r\nB=2\r\n"));
}

// A leftover of a crashed save (its process is gone) is removed by the next
// load; a file of the user that only looks alike is not.
TEST_F(IniWindows, RestosDeProcessoTerminadoSaoRemovidos) {
    Escrever(FCaminho, "[S]\r\nA=1\r\n");
    const QString resto = FPasta + QStringLiteral("/.ConfigGadGet.Ini.tmp-999999-0000abcd");
    const QString alheio = FPasta + QStringLiteral("/.Outro.Ini.tmp-999999-0000abcd");
    Escrever(resto, "meio");
    Escrever(alheio, "do usuario");
    LimparTemporariosIni(FCaminho);
    EXPECT_FALSE(QFileInfo::exists(resto));
    EXPECT_TRUE(QFileInfo::exists(alheio));
}

TEST_F(IniWindows, RegistroDeErrosAoLadoDoIni) {
    DefinirCaminhoArqIni(FCaminho);
    EXPECT_EQ(QDir::cleanPath(CaminhoRegistroArquivo(FCaminho)), QDir::cleanPath(FPasta + "/rankvendedores.log"));
    RegistrarErro(QStringLiteral("Não foi possível conectar ao banco de dados!"), QStringLiteral("banco \"x\": causa"));
    RegistrarErro(QStringLiteral("segundo"));
    const QByteArray registro = Ler(FPasta + QStringLiteral("/rankvendedores.log"));
    const QList<QByteArray> linhas = registro.split('\n');
    ASSERT_EQ(linhas.size(), 3) << registro.toStdString();  // two lines and the end
    EXPECT_TRUE(linhas[0].endsWith("erro: N\xC3\xA3o foi poss\xC3\xADvel conectar ao banco de dados! (causa: banco \"x\": causa)\r"))
        << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].endsWith("erro: segundo\r")) << linhas[1].toStdString();
}

TEST_F(IniWindows, RegistroDeErrosMantidoPequeno) {
    DefinirCaminhoArqIni(FCaminho);
    const QString registro = FPasta + QStringLiteral("/rankvendedores.log");
    Escrever(registro, QByteArray(300 * 1024, 'x'));
    RegistrarErro(QStringLiteral("novo"));
    EXPECT_EQ(QFileInfo(registro + QStringLiteral(".1")).size(), 300 * 1024);
    EXPECT_LT(QFileInfo(registro).size(), 200);
}

TEST(MotivoWindows, TextoDoSistemaComCodigo) {
    EXPECT_TRUE(MotivoDoSistemaWindows(0).isEmpty());
    EXPECT_TRUE(MotivoDoSistemaWindows(ERROR_ACCESS_DENIED).contains(QStringLiteral("erro 5 do sistema")))
        << MotivoDoSistemaWindows(ERROR_ACCESS_DENIED).toStdString();
}

}  // namespace
