// The INI file on Windows: the fixed place, the replacement with the Win32
// calls (every foreign byte kept, no temporary file left, a read-only file
// refused, another writer's change never undone, a locked folder's file
// written in place) and the error log beside it.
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
        // A new file has the line breaks of the profile routines.
        CasoBytes{"arquivo_ausente", QByteArray(), "GadGetABCVendedores", "PosX", QStringLiteral("7"),
                  QByteArray("[GadGetABCVendedores]\r\nPosX=7\r\n")}),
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

// A folder of the test made unwritable on the machine underneath, as a shop
// locks its settings folder: the immutable attribute (a root user ignores
// permission bits), else no write permission. Only under Wine, whose
// CreateProcessW runs the machine's own programs.
class TPastaTravada {
public:
    explicit TPastaTravada(const QString& pasta) {
        using TNomeUnix = char*(CDECL*)(const wchar_t*);
        const auto nomeUnix = reinterpret_cast<TNomeUnix>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
        if (!nomeUnix) return;
        const std::wstring windows = QDir::toNativeSeparators(pasta).toStdWString();
        char* unix = nomeUnix(windows.c_str());
        if (!unix) return;
        FUnix = QString::fromLocal8Bit(unix);
        HeapFree(GetProcessHeap(), 0, unix);
        Executar({"/usr/bin/chattr", "+i"});
        if (!NadaSeCria(pasta)) Executar({"/bin/chmod", "a-w"});
        FTravada = NadaSeCria(pasta);
    }
    ~TPastaTravada() {
        if (FUnix.isEmpty()) return;
        Executar({"/usr/bin/chattr", "-i"});
        Executar({"/bin/chmod", "u+w"});
    }
    bool Travada() const { return FTravada; }

private:
    static bool NadaSeCria(const QString& pasta) {
        const std::wstring sonda = QDir::toNativeSeparators(pasta + QStringLiteral("/sonda")).toStdWString();
        HANDLE h = CreateFileW(sonda.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_ACCESS_DENIED;
        CloseHandle(h);
        DeleteFileW(sonda.c_str());
        return false;
    }
    DWORD Executar(QStringList comando) {
        std::wstring linha = (comando.join(u' ') + u' ' + FUnix).toStdWString();
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 1;
        WaitForSingleObject(pi.hProcess, 10000);
        DWORD codigo = 1;
        GetExitCodeProcess(pi.hProcess, &codigo);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        return codigo;
    }
    QString FUnix;
    bool FTravada = false;
};

BY_HANDLE_FILE_INFORMATION Identidade(const QString& caminho) {
    BY_HANDLE_FILE_INFORMATION info{};
    const std::wstring nome = QDir::toNativeSeparators(caminho).toStdWString();
    HANDLE h = CreateFileW(nome.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        GetFileInformationByHandle(h, &info);
        CloseHandle(h);
    }
    return info;
}

// A locked folder with a writable file: the file is written in place (the
// same file, no temporary one), still never undoing another program's
// change made between the read and the write; a file that is missing
// cannot be made there, and the refusal names the folder.
TEST_F(IniWindows, PastaTravadaArquivoGravadoNoLugar) {
    Escrever(FCaminho, "; da loja \xE9\r\n[GadGetABCVendedores]\r\nPosX=1\r\n");
    const BY_HANDLE_FILE_INFORMATION antes = Identidade(FCaminho);
    TPastaTravada trava(FPasta);
    if (!trava.Travada()) GTEST_SKIP() << "a pasta não pôde ser travada aqui (só sob o Wine)";

    int ciclos = 0;
    TrocarConteudoIni(FCaminho, [&](const QByteArray& lido) {
        if (++ciclos == 1) Escrever(FCaminho, lido + "DoOutro=sim\r\n");
        return lido + "Nossa=1\r\n";
    });
    EXPECT_EQ(ciclos, 2);
    GravarStringIni(FCaminho, QStringLiteral("GadGetABCVendedores"), QStringLiteral("PosX"), QStringLiteral("250"));
    EXPECT_EQ(Ler(FCaminho),
              QByteArray("; da loja \xE9\r\n[GadGetABCVendedores]\r\nPosX=250\r\nDoOutro=sim\r\nNossa=1\r\n"));
    const BY_HANDLE_FILE_INFORMATION depois = Identidade(FCaminho);
    EXPECT_EQ(depois.nFileIndexLow, antes.nFileIndexLow);
    EXPECT_EQ(depois.nFileIndexHigh, antes.nFileIndexHigh);
    EXPECT_EQ(QDir(FPasta).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("ConfigGadGet.Ini")});

    const QString ausente = FPasta + QStringLiteral("/Outro.Ini");
    try {
        GravarStringIni(ausente, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        ADD_FAILURE() << "criou um arquivo numa pasta travada";
    } catch (const TErroGravacaoIni& e) {
        EXPECT_EQ(e.Motivo(), QStringLiteral("a pasta \"%1\" não permite gravação").arg(QDir::toNativeSeparators(FPasta)))
            << e.Motivo().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(ausente));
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
