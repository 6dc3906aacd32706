// The Windows side of the desktop services and of the client library: the
// named mutex, the start-with-Windows value, the host window's styles
// (layered, no taskbar button, topmost band), the screen and the cursor, and
// the message when fbclient.dll is nowhere to be found.
#include "db/ClienteFirebirdWin32.h"
#include "db/ErroBanco.h"
#include "db/FbApi.h"
#include "desktop/DesktopPlatform.h"
#include "desktop/DesktopPlatformWin32.h"
#include "config/ConfigPath.h"
#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

const wchar_t* const CHAVE_EXECUTAR = L"SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN";

// The value `nome` of the machine-wide Run key: its type and text, or type 0.
std::pair<DWORD, QString> ValorExecutar(HKEY raiz, const QString& nome) {
    wchar_t dados[2048];
    DWORD tamanho = sizeof dados, tipo = 0;
    const std::wstring n = nome.toStdWString();
    if (RegGetValueW(raiz, CHAVE_EXECUTAR, n.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &tipo, dados, &tamanho) != ERROR_SUCCESS)
        return {0, QString()};
    return {tipo, QString::fromWCharArray(dados, int(tamanho / sizeof(wchar_t)) - 1)};
}

struct CasoExecutar {
    const char* executavel;
    const char* dados;
};

class DadosExecutar : public ::testing::TestWithParam<CasoExecutar> {};

TEST_P(DadosExecutar, PastaNomeSemExtensaoEExe) {
    EXPECT_EQ(plataforma::DadosValorExecutar(QString::fromUtf8(GetParam().executavel)),
              QString::fromUtf8(GetParam().dados));
}

INSTANTIATE_TEST_SUITE_P(Tabela, DadosExecutar,
                         ::testing::Values(CasoExecutar{"C:\\Loja\\Ranking.EXE", "C:\\Loja\\Ranking.exe"},
                                           CasoExecutar{"C:/Program Files/rankvendedores/rankvendedores.exe",
                                                        "\"C:\\Program Files\\rankvendedores\\rankvendedores.exe\""},
                                           CasoExecutar{"C:\\Loja Centro\\Ranking.EXE", "\"C:\\Loja Centro\\Ranking.exe\""},
                                           CasoExecutar{"D:\\Gadgets\\rank.v2.exe", "D:\\Gadgets\\rank.v2.exe"},
                                           CasoExecutar{"C:\\Ranking.exe", "C:\\Ranking.exe"}));

TEST(ExecutarComWindows, ValorGravadoNaChaveDaMaquinaEApagado) {
    const QString nome = QStringLiteral("Duvuzez ev Urivariruv teste %1").arg(GetCurrentProcessId());
    const QString exe = plataforma::CaminhoExecutavel();
    plataforma::GravarEntradaAutostart(nome, exe, {QStringLiteral("--config"), QStringLiteral("C:\\x.ini")});
    const auto [tipo, dados] = ValorExecutar(HKEY_LOCAL_MACHINE, nome);
    EXPECT_EQ(tipo, DWORD(REG_SZ));
    // The path alone (the test's folder has no space: no quotes), no arguments.
    EXPECT_EQ(dados, plataforma::DadosValorExecutar(exe));
    EXPECT_TRUE(dados.endsWith(QStringLiteral("\\win_desktop_tests.exe"))) << dados.toStdString();
    EXPECT_EQ(ValorExecutar(HKEY_CURRENT_USER, nome).first, 0u);

    plataforma::ApagarEntradaAutostart(nome);
    EXPECT_EQ(ValorExecutar(HKEY_LOCAL_MACHINE, nome).first, 0u);
    // Deleting what is not there is silent.
    EXPECT_NO_THROW(plataforma::ApagarEntradaAutostart(nome));
}

// The machine-wide key out of reach (here: HKEY_LOCAL_MACHINE stands for an
// empty key of the test, without the Run key, as a user without
// administrator rights finds it closed): the value goes to the user's own
// Run key, the log says so, and the close button's delete takes it out.
TEST(ExecutarComWindows, ChaveDaMaquinaRecusadaVaiParaADoUsuarioEORegistroDiz) {
    const QString pasta = testpaths::freshDir(QStringLiteral("runhkcu"));
    DefinirCaminhoArqIni(pasta + QStringLiteral("/ConfigGadGet.Ini"));
    HKEY vazia = nullptr;
    const std::wstring nomeVazia = QStringLiteral("Software\\rankvendedores-teste-%1").arg(GetCurrentProcessId()).toStdWString();
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, nomeVazia.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &vazia, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, vazia), ERROR_SUCCESS);
    const QString nome = QStringLiteral("Duvuzez ev Urivariruv teste %1").arg(GetCurrentProcessId());
    EXPECT_NO_THROW(plataforma::GravarEntradaAutostart(nome, plataforma::CaminhoExecutavel(), {}));
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);

    EXPECT_EQ(ValorExecutar(HKEY_LOCAL_MACHINE, nome).first, 0u);
    const auto [tipo, dados] = ValorExecutar(HKEY_CURRENT_USER, nome);
    EXPECT_EQ(tipo, DWORD(REG_SZ));
    EXPECT_EQ(dados, plataforma::DadosValorExecutar(plataforma::CaminhoExecutavel()));
    QFile registro(pasta + QStringLiteral("/rankvendedores.log"));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QString linha = QString::fromUtf8(registro.readAll());
    EXPECT_TRUE(linha.contains(QStringLiteral("somente para este usuário"))) << linha.toStdString();
    EXPECT_TRUE(linha.contains(QStringLiteral("HKEY_CURRENT_USER"))) << linha.toStdString();

    plataforma::ApagarEntradaAutostart(nome);
    EXPECT_EQ(ValorExecutar(HKEY_CURRENT_USER, nome).first, 0u);
    RegCloseKey(vazia);
    RegDeleteKeyW(HKEY_CURRENT_USER, nomeVazia.c_str());
    DefinirCaminhoArqIni(QString());
}

TEST(TravaInstancia, MutexNomeadoDonoAteOFim) {
    const QString nome = QStringLiteral("rank-teste-%1").arg(GetCurrentProcessId());
    EXPECT_EQ(plataforma::ObterTravaInstancia(nome), plataforma::ResultadoTrava::Obtida);
    // The same process asking again is no second instance.
    EXPECT_EQ(plataforma::ObterTravaInstancia(nome), plataforma::ResultadoTrava::Obtida);
    // The kernel object exists under that very name.
    const std::wstring n = nome.toStdWString();
    HANDLE h = OpenMutexW(SYNCHRONIZE, FALSE, n.c_str());
    EXPECT_NE(h, nullptr);
    if (h) CloseHandle(h);
}

// A host window that counts its paints.
class JanelaContaPinturas : public QWidget {
public:
    int pinturas = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++pinturas; }
};

class JanelaHospedeira : public ::testing::Test {
protected:
    void SetUp() override {
        FJanela.setWindowFlags(Qt::FramelessWindowHint);
        FJanela.setAttribute(Qt::WA_TranslucentBackground);
        FJanela.setGeometry(0, 0, 300, 200);
        FJanela.show();
        QCoreApplication::processEvents();
        FH = reinterpret_cast<HWND>(FJanela.winId());
    }
    LONG_PTR Estilo() const { return GetWindowLongPtrW(FH, GWL_EXSTYLE); }
    JanelaContaPinturas FJanela;
    HWND FH = nullptr;
};

TEST_F(JanelaHospedeira, TranslucidaSemMolduraECamada) {
    EXPECT_TRUE(Estilo() & WS_EX_LAYERED);
    EXPECT_FALSE(GetWindowLongPtrW(FH, GWL_STYLE) & WS_CAPTION);
}

TEST_F(JanelaHospedeira, SemBotaoNaBarraDeTarefasEVisivel) {
    ASSERT_FALSE(Estilo() & WS_EX_TOOLWINDOW);
    plataforma::OcultarDaBarraTarefas(&FJanela);
    EXPECT_TRUE(Estilo() & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(IsWindowVisible(FH));
    EXPECT_TRUE(plataforma::TemEstadoJanela(&FJanela, "_NET_WM_STATE_SKIP_TASKBAR"));
    // Again: the same sequence, the same result.
    plataforma::OcultarDaBarraTarefas(&FJanela);
    EXPECT_TRUE(Estilo() & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(IsWindowVisible(FH));
}

// The hide and show of the sequence leave the window drawn: a layered window
// gets no WM_PAINT once shown again, so had Qt taken it for hidden, it would
// draw nothing more and the screen would keep the picture of before.
TEST_F(JanelaHospedeira, SemBotaoNaBarraDeTarefasContinuaDesenhando) {
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        plataforma::OcultarDaBarraTarefas(&FJanela);
        QCoreApplication::processEvents();
        EXPECT_TRUE(FJanela.windowHandle()->isExposed());
        const int antes = FJanela.pinturas;
        FJanela.repaint();
        EXPECT_GT(FJanela.pinturas, antes) << "a repaint drew nothing";
    }
}

TEST_F(JanelaHospedeira, SempreVisivelLigaEDesliga) {
    DefineSempreVisivel(&FJanela, true);
    EXPECT_TRUE(Estilo() & WS_EX_TOPMOST);
    EXPECT_TRUE(plataforma::TemEstadoJanela(&FJanela, "_NET_WM_STATE_ABOVE"));
    DefineSempreVisivel(&FJanela, false);
    EXPECT_FALSE(Estilo() & WS_EX_TOPMOST);
    EXPECT_EQ(FJanela.winId(), WId(FH));  // the same window, never recreated
}

TEST(TelaECursor, DasChamadasDoSistema) {
    const QRect tela = plataforma::GeometriaTelaPrincipal();
    const qreal escala = QGuiApplication::primaryScreen()->devicePixelRatio();
    EXPECT_EQ(tela.topLeft(), QPoint(0, 0));
    EXPECT_EQ(qRound(tela.width() * escala), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(qRound(tela.height() * escala), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(tela.size(), QGuiApplication::primaryScreen()->geometry().size());
    ASSERT_TRUE(SetCursorPos(123, 45));
    EXPECT_EQ(plataforma::PosicaoCursorTela(), QPoint(qRound(123 / escala), qRound(45 / escala)));
}

// No fbclient.dll beside the program, no Firebird in the registry and none on
// the system's path (as in the test's Wine prefix): the error names the file
// and every place looked in, in Portuguese; the next attempt looks again.
TEST(ClienteFirebird, SemBibliotecaDizQualArquivoEOndeProcurou) {
    const QString pasta = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        try {
            fb::master();
            FAIL() << "fbclient.dll carregada: o teste pede um ambiente sem ela";
        } catch (const TErroBanco& e) {
            const QString texto = QString::fromUtf8(e.what());
            EXPECT_TRUE(texto.startsWith(QStringLiteral("Falta a biblioteca do Firebird \"fbclient.dll\""))) << e.what();
            EXPECT_TRUE(texto.contains(pasta, Qt::CaseInsensitive)) << e.what();
            EXPECT_TRUE(texto.contains(QStringLiteral("pastas do sistema (PATH)"))) << e.what();
        }
    }
    EXPECT_EQ(fb::PastasClienteFirebird().value(0).toLower(), pasta.toLower());
}

}  // namespace
