// The Windows program and its installer under Wine, on the X display: what a
// user sees (the windows Wine maps on the X server, their pixels), clicks
// through the X server (xdotool at screen coordinates), the files and the
// registry the program and the installer leave. The programs come from the
// Windows build (scripts/build-windows), $RANK_WINDOWS_DIR or build-win/.
//
// The Wine prefix here has no Firebird client for Windows, so the program
// stops at the connection window with the message about fbclient.dll; the
// panel itself, with a client library, is tested in test_painel_wine.cpp.
#include "ProgramaWine.h"

namespace {

using namespace programawine;

class ProgramaWine : public TesteProgramaWine {};

// Without fbclient.dll: the connection window shows, drawn, with the
// message; the log beside the INI names the file and the places looked in;
// a second start ends at once with success and shows nothing; a value saved
// from the window changes that value alone; "Cancelar", clicked through the
// X server, ends the program.
TEST_F(ProgramaWine, SemClienteFirebirdJanelaDizOQueFaltaUmaSoInstanciaEIniPreservado) {
    EscreverIni(kIniLoja);
    QProcess* primeiro = Iniciar(Programa);
    const qulonglong janela = EsperaJanela(TITULO_CONEXAO, 60000);
    ASSERT_NE(janela, 0u) << "a janela de conexão não apareceu";

    const QRect area = Geometria(janela);
    ASSERT_GT(area.width(), 200);
    // Wine maps the window before its first paint reaches the screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return CoresDistintas(Pixels(area)) > 8; }, 20000))
        << "a janela não foi desenhada: " << CoresDistintas(Pixels(area)) << " cores";

    const QString registro = QString::fromUtf8(LerArquivo(TempBrix + QStringLiteral("/rankvendedores.log")));
    EXPECT_TRUE(registro.contains(QStringLiteral("erro: Não foi possível conectar ao banco de dados!"))) << registro.toStdString();
    EXPECT_TRUE(registro.contains(QStringLiteral("\"fbclient.dll\""))) << registro.toStdString();
    const QString pastaPrograma =
        QStringLiteral("Z:") + QFileInfo(Programa).absolutePath().replace(u'/', u'\\');
    EXPECT_TRUE(registro.contains(pastaPrograma, Qt::CaseInsensitive)) << registro.toStdString();
    EXPECT_FALSE(registro.contains(QStringLiteral("masterkey")));

    // The second instance.
    int codigo = -2;
    QElapsedTimer t;
    t.start();
    Executa(QStringLiteral("wine"), {Programa}, &codigo, 60000);
    EXPECT_EQ(codigo, 0);
    EXPECT_LT(t.elapsed(), 30000);
    EXPECT_EQ(JanelasVisiveis(TITULO_CONEXAO).size(), 1);
    EXPECT_EQ(primeiro->state(), QProcess::Running);

    // A new server typed in and "Salvar", through the pointer and the
    // keyboard of the X server: the INI changes in that one value, every
    // other byte as the settings tool left it, no temporary file left; the
    // connection still fails, and the window opens again.
    Executa(QStringLiteral("xdotool"), {"mousemove", QString::number(area.x() + 290), QString::number(area.y() + 140),
                                        "click", "--repeat", "3", "1"});
    Executa(QStringLiteral("xdotool"), {"key", "ctrl+a"});
    Executa(QStringLiteral("xdotool"), {"type", "--delay", "40", "10.0.0.5"});
    const QPoint salvar = area.bottomRight() - QPoint(159, 49);
    Executa(QStringLiteral("xdotool"), {"mousemove", QString::number(salvar.x()), QString::number(salvar.y()), "click", "1"});
    QByteArray esperado = kIniLoja;
    esperado.replace("Servidor=127.0.0.1\r\n", "Servidor=10.0.0.5\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return LerArquivo(TempBrix + QStringLiteral("/ConfigGadGet.Ini")) == esperado; }, 20000))
        << LerArquivo(TempBrix + QStringLiteral("/ConfigGadGet.Ini")).toStdString();
    EXPECT_EQ(QDir(TempBrix).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("ConfigGadGet.Ini"), QStringLiteral("rankvendedores.log")}));
    const qulonglong denovo = EsperaJanela(TITULO_CONEXAO, 30000);
    ASSERT_NE(denovo, 0u) << "a janela de conexão não voltou";
    QTest::qWait(1000);

    // "Cancelar", at the bottom right of the window, through the pointer;
    // the program ends as the user gave up (exit code 1).
    const QPoint cancelar = Geometria(denovo).bottomRight() - QPoint(60, 49);
    Executa(QStringLiteral("xdotool"), {"mousemove", QString::number(cancelar.x()), QString::number(cancelar.y())});
    Executa(QStringLiteral("xdotool"), {"click", "1"});
    EXPECT_TRUE(primeiro->waitForFinished(30000)) << "o programa não terminou com Cancelar";
    EXPECT_EQ(primeiro->exitCode(), 1);
    EXPECT_TRUE(JanelasVisiveis(TITULO_CONEXAO).isEmpty());
    EXPECT_EQ(LerArquivo(TempBrix + QStringLiteral("/ConfigGadGet.Ini")), esperado);
}

// Without C:\TempBrix\ConfigGadGet.Ini the connection window opens to make
// it; cancelled, nothing is created.
TEST_F(ProgramaWine, SemIniNadaECriado) {
    QProcess* p = Iniciar(Programa);
    ASSERT_NE(EsperaJanela(TITULO_CONEXAO, 60000), 0u);
    Executa(QStringLiteral("wineserver"), {"-k"});
    p->waitForFinished(10000);
    EXPECT_FALSE(QFileInfo::exists(TempBrix + QStringLiteral("/ConfigGadGet.Ini")));
}

// The options that print need no window (and reach a pipe).
TEST_F(ProgramaWine, VersaoSemJanela) {
    int codigo = -2;
    const QByteArray saida = Executa(QStringLiteral("wine"), {Programa, "--version"}, &codigo, 60000);
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(saida.contains("21.08de")) << saida.toStdString();
}

// The installer puts the programs in Program Files with a Start menu entry
// and an entry in the installed programs; the uninstaller takes out exactly
// that and leaves the user's INI.
TEST_F(ProgramaWine, InstaladorInstalaEDesinstalaMantendoOIni) {
    const QString instalador = PastaWindows() + QStringLiteral("/rankvendedores-21.08de-instalar.exe");
    ASSERT_TRUE(QFileInfo::exists(instalador));
    EscreverIni(kIniLoja);

    int codigo = -2;
    Executa(QStringLiteral("wine"), {instalador, "/S"}, &codigo, 120000);
    EXPECT_EQ(codigo, 0);
    Executa(QStringLiteral("wineserver"), {"-w"}, nullptr, 60000);
    const QString destino = Prefixo + QStringLiteral("/drive_c/Program Files/rankvendedores");
    const QString atalho =
        Prefixo + QStringLiteral("/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Duvuzez ev Urivariruv.lnk");
    for (const char* arquivo : {"rankvendedores.exe", "retail-devdb.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                                "Qt6Svg.dll", "platforms/qwindows.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll",
                                "libwinpthread-1.dll", "desinstalar.exe"})
        EXPECT_TRUE(QFileInfo::exists(destino + u'/' + QString::fromLatin1(arquivo))) << arquivo;
    EXPECT_TRUE(QFileInfo::exists(atalho));
    // The version in the installed program's file properties.
    const QByteArray exe = LerArquivo(destino + QStringLiteral("/rankvendedores.exe"));
    const QString versao = QStringLiteral("FileVersion");
    const QByteArray utf16(reinterpret_cast<const char*>(QStringLiteral("21.08de").utf16()), 14);
    EXPECT_TRUE(exe.contains(QByteArray(reinterpret_cast<const char*>(versao.utf16()), versao.size() * 2)));
    EXPECT_TRUE(exe.contains(utf16));
    const QString desinstalar =
        ConsultaRegistro({"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\rankvendedores"}, &codigo);
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(desinstalar.contains(QStringLiteral("21.08de"))) << desinstalar.toStdString();

    Executa(QStringLiteral("wine"), {destino + QStringLiteral("/desinstalar.exe"), "/S"}, &codigo, 120000);
    Executa(QStringLiteral("wineserver"), {"-w"}, nullptr, 60000);
    EXPECT_FALSE(QFileInfo::exists(destino)) << "restou " << QDir(destino).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(atalho));
    ConsultaRegistro({"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\rankvendedores"}, &codigo);
    EXPECT_NE(codigo, 0);
    EXPECT_EQ(LerArquivo(TempBrix + QStringLiteral("/ConfigGadGet.Ini")), kIniLoja);
}

}  // namespace
