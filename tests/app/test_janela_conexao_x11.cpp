// A new user's first start, through the X server: no database in the settings
// file, the connection window opens, the user types a generated database,
// tests the connection and saves; the panel then shows the figures, and the
// file holds the database section with every other byte kept.
#include "AmbienteApp.h"
#include "dialogs/UConexao.h"
#include "support/TestPaths.h"
#include "support/X11Teste.h"

#include <QImage>
#include <QProcess>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// The test's own display; each event is given 200 ms.
const xteste::Display x11(200);

void Digita(QPoint campo, const QString& texto) {
    x11.Clica(campo);
    x11.Acao({"type", "--delay", "20", texto});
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return (janela = x11.JanelaVisivel(TITULO, p->processId())) != 0; }, 20000))
        << "no connection window\n" << p->readAllStandardError().toStdString();
    QTest::qWait(500);
    const QPoint origem = x11.PosicaoJanela(janela);
    p->readAllStandardError();  // the start-up's message, logged

    Digita(origem + CAMINHO, banco);
    Digita(origem + USUARIO, "SYSDBA");
    Digita(origem + SENHA, "masterkey");
    x11.Clica(origem + TFrmConexao::BTN_TESTAR.center());
    // "Conexão realizada com sucesso." in green.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return xteste::PixelsDaCor(x11.Tela(), RESULTADO.translated(origem), QColor(0x1B, 0x7F, 0x2A)) > 20;
        },
        20000))
        << "the test did not say it connected";
    EXPECT_FALSE(p->readAllStandardError().contains("erro:"));
    if (qEnvironmentVariableIsSet("RANK_TESTE_TELA")) x11.Tela().save(pasta + "/teste.png");

    x11.Clica(origem + TFrmConexao::BTN_SALVAR.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11.JanelaVisivel(TITULO, p->processId()) == 0; }, 10000))
        << "Salvar did not close the window";
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11.JanelaVisivel("Form1", p->processId()) != 0; }, 30000))
        << "no panel after Salvar\n" << p->readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11.Desenhados(RESUMO) > 5000; }, 10000)) << "no figures drawn";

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
