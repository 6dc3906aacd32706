// A new user's first start, through the X server: no database in the settings
// file, the connection window opens, the user types a generated database,
// tests the connection and saves; the panel then shows the figures, and the
// file holds the database section with every other byte kept.
#include "AmbienteApp.h"
#include "dialogs/UConexao.h"
#include "support/TestPaths.h"

#include <QImage>
#include <QProcess>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

QByteArray Executa(const QString& comando, const QStringList& argumentos) {
    QProcess p;
    p.start(comando, argumentos);
    p.waitForFinished(15000);
    return p.readAllStandardOutput();
}

void Xdotool(const QStringList& argumentos) {
    Executa(QStringLiteral("xdotool"), argumentos);
    QTest::qWait(200);
}
void Click(QPoint p) {
    Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
    Xdotool({"click", "1"});
}
void Digita(QPoint campo, const QString& texto) {
    Click(campo);
    Xdotool({"type", "--delay", "20", texto});
}

qulonglong Janela(qint64 pid, const QString& nome) {
    const QByteArray ids = Executa(QStringLiteral("xdotool"), {"search", "--all", "--onlyvisible", "--pid",
                                                               QString::number(pid), "--name", "^" + nome + "$"});
    for (const QByteArray& id : ids.split('\n'))
        if (!id.trimmed().isEmpty()) return id.trimmed().toULongLong();
    return 0;
}

// The window's top-left corner on screen (xwininfo: xdotool's geometry counts
// a window manager's frame twice).
QPoint PosicaoJanela(qulonglong id) {
    const QByteArray info = Executa(QStringLiteral("xwininfo"), {"-id", QString::number(id)});
    QPoint p;
    for (QByteArray linha : info.split('\n')) {
        linha = linha.trimmed();
        if (linha.startsWith("Absolute upper-left X:")) p.setX(linha.mid(22).trimmed().toInt());
        if (linha.startsWith("Absolute upper-left Y:")) p.setY(linha.mid(22).trimmed().toInt());
    }
    return p;
}

QImage Tela() { return QImage::fromData(Executa(QStringLiteral("import"), {"-window", "root", "png:-"})); }

// Pixels of `r` near `cor` (each channel within 40).
int PixelsDaCor(const QImage& tela, const QRect& r, QColor cor) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = tela.pixelColor(x, y);
            if (std::abs(c.red() - cor.red()) < 40 && std::abs(c.green() - cor.green()) < 40 &&
                std::abs(c.blue() - cor.blue()) < 40)
                ++n;
        }
    return n;
}

// Pixels of `r` that are not the black of the bare screen.
int Desenhados(const QImage& tela, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((tela.pixel(x, y) & 0xFFFFFFu) != 0) ++n;
    return n;
}

const QString TITULO = QStringLiteral("Conexão com o banco de dados");
// The fields, from the window's top-left corner.
const QPoint CAMINHO(200, 192), USUARIO(230, 224), SENHA(230, 256);
const QRect RESULTADO(16, 318, 488, 48);
// The panel at (300, 200): its summary view from (664, 200), 198 x 145.
const QRect RESUMO(670, 210, 180, 120);

TEST(JanelaConexao, UmUsuarioNovoChegaAosNumerosSemEscreverArquivoAlgum) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
    const QString pasta = ambiente::Pasta("conexao-x11");
    const QString banco = pasta + "/loja.fdb", ini = pasta + "/ConfigGadGet.Ini";
    QProcess gerador;
    gerador.start(testpaths::binary("retail-devdb"), {banco, "--orders", "300"});
    ASSERT_TRUE(gerador.waitForFinished(120000));
    ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
    // The shop's file without a database section: a comment, another
    // program's section, the gadget's place; CRLF line ends.
    const QByteArray antes =
        "; arquivo da loja\r\n[Outra]\r\nChave=valor\r\n\r\n[GadGetABCVendedores]\r\nSempreVisivel=1\r\n"
        "PosX=300\r\nPosY=200\r\nAtualizaDados=0\r\n";
    ambiente::Gravar(ini, antes);

    ambiente::Programas programas{"conexao-x11", "xcb"};
    programas.env.insert("LC_ALL", "pt_BR.UTF-8");
    programas.env.insert("RANK_FB_SERVIDOR_LOCAL", "");  // the embedded engine: the file is the test's own
    QProcess* p = programas.Iniciar({"--config", ini});
    qulonglong janela = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (janela = Janela(p->processId(), TITULO)) != 0; }, 20000))
        << "no connection window\n" << p->readAllStandardError().toStdString();
    QTest::qWait(500);
    const QPoint origem = PosicaoJanela(janela);
    p->readAllStandardError();  // the start-up's message, logged

    Digita(origem + CAMINHO, banco);
    Digita(origem + USUARIO, "SYSDBA");
    Digita(origem + SENHA, "masterkey");
    Click(origem + TFrmConexao::BTN_TESTAR.center());
    // "Conexão realizada com sucesso." in green.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return PixelsDaCor(Tela(), RESULTADO.translated(origem), QColor(0x1B, 0x7F, 0x2A)) > 20; }, 20000))
        << "the test did not say it connected";
    EXPECT_FALSE(p->readAllStandardError().contains("erro:"));
    if (qEnvironmentVariableIsSet("RANK_TESTE_TELA")) Tela().save(pasta + "/teste.png");

    Click(origem + TFrmConexao::BTN_SALVAR.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Janela(p->processId(), TITULO) == 0; }, 10000))
        << "Salvar did not close the window";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Janela(p->processId(), "Form1") != 0; }, 30000))
        << "no panel after Salvar\n" << p->readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Desenhados(Tela(), RESUMO) > 5000; }, 10000)) << "no figures drawn";

    // The database section added at the end; every byte before it as it was
    // (the start-up then saves the gadget's own keys in its section).
    const QByteArray depois = ambiente::Ler(ini);
    EXPECT_TRUE(depois.startsWith("; arquivo da loja\r\n[Outra]\r\nChave=valor\r\n\r\n[GadGetABCVendedores]\r\n"))
        << depois.toStdString();
    const qsizetype secao = depois.indexOf("[Configuracoes]\r\n");
    ASSERT_GE(secao, 0) << depois.toStdString();
    const QByteArray banco8 = banco.toUtf8();
    EXPECT_TRUE(depois.mid(secao).contains("LocRem=L\r\n"));
    EXPECT_TRUE(depois.mid(secao).contains("CaminhoBanco=" + banco8 + "\r\n"));
    EXPECT_TRUE(depois.mid(secao).contains("Usuario=SYSDBA\r\n"));
    EXPECT_TRUE(depois.mid(secao).contains("Senha=masterkey\r\n"));
    EXPECT_FALSE(depois.contains("\n\n") && !depois.contains("\r\n\r\n")) << "line ends changed";
    EXPECT_EQ(p->state(), QProcess::Running);
}

}  // namespace
