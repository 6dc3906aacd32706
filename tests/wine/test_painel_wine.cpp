// The Windows program's panel under Wine, on the X display, with a Firebird
// client library for the tests (tests/windows/fbclient_teste, built with the
// Windows tests): four sellers, the password "masterkey". The library is
// where a shop's Firebird installation puts it, found through the registry
// value the Firebird installer writes (DefaultInstance), as on a shop's
// machine. What is proven is what the X server shows, what a user does
// through it (xdotool at screen coordinates), and the files and the registry
// the program leaves.
#include "ProgramaWine.h"
#include "support/X11Teste.h"

#include <QProcessEnvironment>

namespace {

using namespace programawine;

const xteste::Display x11;

// Where a Firebird 3 installation keeps its client library, and the
// registry value that names it.
const QString PASTA_FIREBIRD = QStringLiteral("C:\\Program Files\\Firebird\\Firebird_3_0\\");
const QString CHAVE_FIREBIRD = QStringLiteral("HKLM\\SOFTWARE\\Firebird Project\\Firebird Server\\Instances");
const QString CHAVE_EXECUTAR = QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString CHAVE_EXECUTAR_USUARIO = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
// The value of the Run key: the gadget's title.
const QString NOME_EXECUTAR = QStringLiteral("Duvuzez ev Urivariruv");
const QString SECAO = QStringLiteral("GadGetABCVendedores");

QString ClienteTeste() { return PastaWindows() + QStringLiteral("/tests/windows/fbclient_teste/fbclient.dll"); }

// The panel with PosX=300, PosY=200: the summary view at (664, 200),
// 198 x 145; the strip of buttons, shown while the pointer is over the
// panel, at x 863 with its buttons from y 200, 23 high, each clicked at its
// middle (close first, move last).
const QPoint POSICAO(300, 200);
const QRect RESUMO(664, 200, 198, 145);
const QPoint FECHAR(874, 211), MOVER(874, 295);
// The middle of a button of the strip.
QRect Botao(QPoint meio) { return QRect(meio - QPoint(5, 5), QSize(10, 10)); }
// The name column of the summary view's rows 1 to 5 (right of the rank and
// of the placeholder " - " of an empty row).
QRect NomeDaLinha(int linha) { return QRect(705, 229 + 15 * (linha - 1), 155, 14); }

// Pixels of `r` bright enough to be text on the dark views.
int PixelsClaros(const QImage& tela, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(tela.pixel(x, y)) > 128) ++n;
    return n;
}

// The smallest rectangle holding every pixel of `onde` that is not the black
// of the bare screen.
QRect Desenhado(const QImage& tela, const QRect& onde) {
    QRect r;
    for (int y = onde.top(); y <= onde.bottom(); ++y)
        for (int x = onde.left(); x <= onde.right(); ++x)
            if ((tela.pixel(x, y) & 0xFFFFFFu) != 0) r |= QRect(x, y, 1, 1);
    return r;
}
// Around the panel, away from Wine's own tray window at the top left.
const QRect ARREDORES(200, 120, 900, 400);

// Four names in rows 1 to 4 of the summary view, row 5 empty.
bool QuatroNomes(const QImage& tela) {
    for (int linha = 1; linha <= 4; ++linha)
        if (PixelsClaros(tela, NomeDaLinha(linha)) < 40) return false;
    return PixelsClaros(tela, NomeDaLinha(5)) < 10;
}

// The file without the section `secao` (its header and lines, up to the
// next section).
QByteArray SemSecao(const QByteArray& ini, const QString& secao) {
    const QByteArray cabecalho = "[" + secao.toLatin1() + "]";
    const qsizetype inicio = ini.indexOf(cabecalho);
    if (inicio < 0) return ini;
    qsizetype fim = ini.indexOf("\n[", inicio);
    fim = fim < 0 ? ini.size() : fim + 1;
    return ini.left(inicio) + ini.mid(fim);
}
QByteArray Secao(const QByteArray& ini, const QString& secao) {
    const QByteArray semEla = SemSecao(ini, secao);
    const qsizetype inicio = ini.indexOf("[" + secao.toLatin1() + "]");
    return inicio < 0 ? QByteArray() : ini.mid(inicio, ini.size() - semEla.size());
}

QByteArray Trocado(QByteArray bytes, const QByteArray& de, const QByteArray& para) {
    EXPECT_EQ(bytes.count(de), 1) << de.toStdString();
    return bytes.replace(de, para);
}

class PainelWine : public TesteProgramaWine {
protected:
    // The prefix, with the client library installed where Firebird's installer
    // puts it and the registry value that names the folder.
    static void SetUpTestSuite() {
        if (!QFileInfo::exists(ClienteTeste()) || !CriarPrefixo(QStringLiteral("wineprefix-painel"))) return;
        QString pasta = PASTA_FIREBIRD;
        pasta.replace(QStringLiteral("C:\\"), Prefixo + QStringLiteral("/drive_c/")).replace(u'\\', u'/');
        QDir().mkpath(pasta);
        FClienteInstalado = QFile::copy(ClienteTeste(), pasta + QStringLiteral("fbclient.dll"));
        int codigo = -1;
        Executa(QStringLiteral("wine"),
                {"reg", "add", CHAVE_FIREBIRD, "/v", "DefaultInstance", "/t", "REG_SZ", "/d", PASTA_FIREBIRD, "/f"},
                &codigo);
        FClienteInstalado = FClienteInstalado && codigo == 0;
    }
    void SetUp() override {
        if (!QFileInfo::exists(ClienteTeste()))
            GTEST_SKIP() << "needs the Windows build with its tests (scripts/build-windows), which makes "
                         << ClienteTeste().toStdString();
        TesteProgramaWine::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(FClienteInstalado) << "the client library could not be installed in the Wine prefix";
        Ini = TempBrix + QStringLiteral("/ConfigGadGet.Ini");
        x11.Move(QPoint(5, 5));  // the pointer away from the panel
    }

    // The host window of the panel, once it shows the four sellers.
    qulonglong EsperaPainel() {
        const qulonglong janela = EsperaJanela(QStringLiteral("Form1"), 60000);
        if (!janela) return 0;
        // Wine maps the window before its first paint reaches the screen, and
        // the figures come from a reading on a thread of the program's own.
        (void)QTest::qWaitFor([] { return QuatroNomes(x11.Tela()); }, 30000);
        return janela;
    }
    QString Registro() const {
        return QString::fromUtf8(LerArquivo(TempBrix + QStringLiteral("/rankvendedores.log")));
    }

    static inline bool FClienteInstalado = false;
    QString Ini;
};

// A session: the panel shows without a frame at the saved place, with the
// four sellers; the start writes the Run value and the INI's gadget section
// (IniWindows=1) and leaves every other byte of the shop's file; a drag with
// the move button saves the new place and nothing else; the close button
// ends the program, removes the Run value and saves IniWindows=0.
TEST_F(PainelWine, PainelSemMolduraArrastadoEFechadoPeloPonteiro) {
    EXPECT_FALSE(QFileInfo::exists(PastaWindows() + QStringLiteral("/rankvendedores/fbclient.dll")))
        << "the test client library is in the folder that ships";
    EscreverIni(kIniLoja);
    QProcess* programa = Iniciar(Programa);
    const qulonglong hospedeira = EsperaPainel();
    ASSERT_NE(hospedeira, 0u) << "o painel não apareceu; janela de conexão: "
                              << JanelasVisiveis(TITULO_CONEXAO).size() << "\n" << Registro().toStdString();

    // No frame: the host window covers the screen exactly (the program sizes
    // it so), with no frame of the window manager around it.
    const QImage tela = x11.Tela();
    EXPECT_EQ(x11.PosicaoJanela(hospedeira), QPoint(0, 0));
    EXPECT_EQ(Geometria(hospedeira).size(), tela.size());
    const QString moldura = QString::fromLatin1(
        Executa(QStringLiteral("xprop"), {"-id", QString::number(hospedeira), "_NET_FRAME_EXTENTS"}));
    EXPECT_TRUE(moldura.contains(QStringLiteral("= 0, 0, 0, 0")) || moldura.contains(QStringLiteral("not found")))
        << moldura.toStdString();
    // Drawn where PosX/PosY put it, the summary view alone, in many colours,
    // with the sellers' names in its first four rows.
    EXPECT_TRUE(QuatroNomes(tela)) << "os nomes dos vendedores não aparecem no painel";
    const QRect desenhado = Desenhado(tela, ARREDORES);
    EXPECT_LE(qAbs(desenhado.left() - RESUMO.left()), 1) << desenhado.left();
    EXPECT_LE(qAbs(desenhado.top() - RESUMO.top()), 1) << desenhado.top();
    EXPECT_LE(qAbs(desenhado.width() - RESUMO.width()), 2) << desenhado.width();
    EXPECT_LE(qAbs(desenhado.height() - RESUMO.height()), 2) << desenhado.height();
    EXPECT_GT(CoresDistintas(tela.copy(RESUMO)), 8);

    // The Run value: the program's path, the gadget's title as its name.
    int codigo = -1;
    QString caminho = QStringLiteral("Z:") + QFileInfo(Programa).absoluteFilePath().replace(u'/', u'\\');
    if (caminho.contains(u' ')) caminho = u'"' + caminho + u'"';
    const QString executar = ConsultaRegistro({CHAVE_EXECUTAR, "/v", NOME_EXECUTAR}, &codigo);
    EXPECT_EQ(codigo, 0) << executar.toStdString();
    EXPECT_TRUE(executar.contains(QStringLiteral("REG_SZ    ") + caminho, Qt::CaseInsensitive))
        << executar.toStdString();

    // The INI: the gadget's section written with the start's values, CRLF
    // as the file has it; every other byte as the shop's tool left it.
    const QByteArray iniciado = LerArquivo(Ini);
    EXPECT_EQ(SemSecao(iniciado, SECAO), SemSecao(kIniLoja, SECAO));
    const QByteArray secao = Secao(iniciado, SECAO);
    EXPECT_TRUE(secao.contains("\r\nIniWindows=1\r\n")) << secao.toStdString();
    EXPECT_TRUE(secao.contains("\r\nPosX=300\r\nPosY=200\r\n")) << secao.toStdString();
    EXPECT_EQ(secao.count('\n'), secao.count("\r\n")) << secao.toStdString();

    // The move button, dragged through the X server: PosX and PosY change,
    // nothing else; the panel is drawn at its new place.
    const QPoint desvio(50, 40);
    x11.Move(RESUMO.center());
    ASSERT_TRUE(QTest::qWaitFor([] { return x11.Desenhados(Botao(MOVER)) > 50; }, 5000))
        << "a faixa de botões não apareceu";
    x11.Arrasta(MOVER, MOVER + desvio);
    QByteArray arrastado = Trocado(iniciado, "PosX=300\r\n", "PosX=350\r\n");
    arrastado = Trocado(arrastado, "PosY=200\r\n", "PosY=240\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return LerArquivo(Ini) == arrastado; }, 10000))
        << LerArquivo(Ini).toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (Desenhado(x11.Tela(), ARREDORES).topLeft() - (RESUMO.topLeft() + desvio)).manhattanLength() <= 2; },
        10000))
        << "o painel não foi desenhado no novo lugar";

    // The close button, over the moved panel: the strip shows on hover, the
    // click ends the program with success.
    x11.Move(RESUMO.center() + desvio);
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11.Desenhados(Botao(FECHAR + desvio)) > 50; }, 5000))
        << "a faixa de botões não apareceu";
    x11.Clica(FECHAR + desvio);
    ASSERT_TRUE(QTest::qWaitFor([&] { return programa->state() == QProcess::NotRunning; }, 30000))
        << "o botão fechar não terminou o programa";
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa->exitCode(), 0);
    EXPECT_TRUE(JanelasVisiveis(QStringLiteral("Form1")).isEmpty());
    ConsultaRegistro({CHAVE_EXECUTAR, "/v", NOME_EXECUTAR}, &codigo);
    EXPECT_NE(codigo, 0) << "o valor de inicialização com o Windows ficou";
    ConsultaRegistro({CHAVE_EXECUTAR_USUARIO, "/v", NOME_EXECUTAR}, &codigo);
    EXPECT_NE(codigo, 0);
    EXPECT_EQ(LerArquivo(Ini), Trocado(arrastado, "IniWindows=1\r\n", "IniWindows=0\r\n"));
    EXPECT_FALSE(Registro().contains(QStringLiteral("masterkey")));
}

// The text report of the first reading (no window), in the Brazilian
// locale: the sellers in the order of the ranking's kind, their figures, the
// branch's name from the database, the totals; nothing written.
struct CasoRelatorio {
    const char* listar;
    const char* empresa;
    QStringList vendedores;  // ranks 1 to 4
    const char* filial;
    QStringList totais;
};

void PrintTo(const CasoRelatorio& c, std::ostream* os) { *os << "Listar=" << c.listar << " Empresa=" << c.empresa; }

class RelatorioWine : public PainelWine, public ::testing::WithParamInterface<CasoRelatorio> {};

TEST_P(RelatorioWine, LeOsVendedoresDoBancoSemGravarNada) {
    const CasoRelatorio& caso = GetParam();
    QByteArray ini = kIniLoja;
    ini.replace("PosY=200\r\n",
                "PosY=200\r\nListar=" + QByteArray(caso.listar) + "\r\nEmpresa=" + QByteArray(caso.empresa) + "\r\n");
    EscreverIni(ini);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("wine"), {Programa, "--report"});
    ASSERT_TRUE(p.waitForFinished(90000)) << "o relatório não terminou";
    // Standard output in text mode: CRLF on Windows.
    const QString saida = QString::fromUtf8(p.readAllStandardOutput()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString();

    for (int i = 0; i < caso.vendedores.size(); ++i)
        EXPECT_TRUE(saida.contains(QStringLiteral("\n%1º %2\n").arg(i + 1).arg(caso.vendedores[i])))
            << i + 1 << "º " << caso.vendedores[i].toStdString() << "\n" << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("\n5º  - \n"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("\n") + QString::fromUtf8(caso.filial) + u'\n')) << saida.toStdString();
    for (const QString& total : caso.totais) EXPECT_TRUE(saida.contains(total)) << total.toStdString();

    EXPECT_EQ(LerArquivo(TempBrix + QStringLiteral("/ConfigGadGet.Ini")), ini);
    int codigo = -1;
    ConsultaRegistro({CHAVE_EXECUTAR, "/v", NOME_EXECUTAR}, &codigo);
    EXPECT_NE(codigo, 0) << "o relatório gravou o valor de inicialização com o Windows";
}

const QString ANA = QStringLiteral("ANA PAULA SOUZA"), BRUNO = QStringLiteral("BRUNO CARVALHO"),
              CONCEICAO = QStringLiteral("CONCEIÇÃO LIMA"), DIEGO = QStringLiteral("DIEGO FERREIRA");

INSTANTIATE_TEST_SUITE_P(
    Ranking, RelatorioWine,
    ::testing::Values(
        // By profit, all branches.
        CasoRelatorio{"0", "", {ANA, DIEGO, CONCEICAO, BRUNO}, "Todas as Filiais",
                      {QStringLiteral("1º  ANA PAULA SOUZA  000011      120,00  R$ 15.000,00  R$ 6.000,00   33,33%"),
                       QStringLiteral("Total Lucro (Empresa): R$ 18.000,00"),
                       QStringLiteral("Total Lucro (Ranking): R$ 18.000,00"),
                       QStringLiteral("% Total (Ranking): 100,00%")}},
        // By quantity, one branch: its name is read from the database.
        CasoRelatorio{"1", "1", {BRUNO, DIEGO, ANA, CONCEICAO}, "MATRIZ CENTRO",
                      {QStringLiteral("Quantidade Total (Empresa): 765,00"),
                       QStringLiteral("Quantidade Total (Ranking): 765,00")}},
        // By sale value; a name in Windows-1252 in the database.
        CasoRelatorio{"2", "", {CONCEICAO, ANA, BRUNO, DIEGO}, "Todas as Filiais",
                      {QStringLiteral("R$ 18.250,75"), QStringLiteral("Venda Bruta Total (Empresa): R$ 54.151,50")}}),
    [](const ::testing::TestParamInfo<CasoRelatorio>& info) {
        return "Listar" + std::string(info.param.listar) + (*info.param.empresa ? "Filial" : "Todas");
    });

// A password the server refuses: the connection window shows, and the log
// says why without the password; the right password typed in the window and
// saved changes that one value of the INI, and the panel starts with the
// sellers.
TEST_F(PainelWine, SenhaRecusadaJanelaDeConexaoEASenhaCertaAbreOPainel) {
    const QByteArray recusada = Trocado(kIniLoja, "Senha=masterkey\r\n", "Senha=errada-123\r\n");
    EscreverIni(recusada);
    QProcess* programa = Iniciar(Programa);
    const qulonglong janela = EsperaJanela(TITULO_CONEXAO, 60000);
    ASSERT_NE(janela, 0u) << "a janela de conexão não apareceu\n" << Registro().toStdString();
    const QRect area = Geometria(janela);
    EXPECT_TRUE(QTest::qWaitFor([&] { return CoresDistintas(Pixels(area)) > 8; }, 20000)) << "a janela não foi desenhada";
    const QString registro = Registro();
    EXPECT_TRUE(registro.contains(QStringLiteral("erro: Não foi possível conectar ao banco de dados!")))
        << registro.toStdString();
    EXPECT_TRUE(registro.contains(QStringLiteral("335544472"))) << registro.toStdString();  // isc_login
    EXPECT_FALSE(registro.contains(QStringLiteral("errada-123")));
    EXPECT_TRUE(JanelasVisiveis(QStringLiteral("Form1")).isEmpty());

    // The password field, its text replaced through the keyboard of the X
    // server, then "Salvar".
    QTest::qWait(1000);
    Executa(QStringLiteral("xdotool"), {"mousemove", QString::number(area.x() + 200), QString::number(area.y() + 236),
                                        "click", "1"});
    Executa(QStringLiteral("xdotool"), {"key", "ctrl+a"});
    Executa(QStringLiteral("xdotool"), {"type", "--delay", "40", "masterkey"});
    const QPoint salvar = area.bottomRight() - QPoint(159, 49);
    Executa(QStringLiteral("xdotool"), {"mousemove", QString::number(salvar.x()), QString::number(salvar.y()), "click", "1"});

    ASSERT_NE(EsperaPainel(), 0u) << "o painel não apareceu depois de salvar a senha certa\n" << Registro().toStdString();
    EXPECT_TRUE(QuatroNomes(x11.Tela()));
    EXPECT_TRUE(JanelasVisiveis(TITULO_CONEXAO).isEmpty());
    EXPECT_EQ(SemSecao(LerArquivo(Ini), SECAO), SemSecao(kIniLoja, SECAO));
    EXPECT_FALSE(Registro().contains(QStringLiteral("masterkey")));
    EXPECT_EQ(programa->state(), QProcess::Running);
}

}  // namespace
