// A new user's first start, through the X server: no settings file, or one
// without the database section; the connection window opens, the user types a
// generated database, tests the connection and saves; the panel then shows
// the figures, and the file holds the database section with every other byte
// kept.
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
struct Caso {
    const char* nome;
    QByteArray antes;  // the file before the start; empty: no file
    QRect resumo;      // where the summary view is drawn
};

// The shop's file without a database section: a comment, another program's
// section, the gadget's place at (300, 200) (the summary view from (664, 200),
// 198 x 145); CRLF line ends. Without a file the panel takes its default
// place, the top right of the 1366-pixel screen (the summary view from
// (1133, 20)).
const Caso CASOS[] = {
    {"SemArquivo", {}, QRect(1140, 30, 180, 120)},
    {"SemSecaoDoBanco",
     "; arquivo da loja\r\n[Outra]\r\nChave=valor\r\n\r\n[GadGetABCVendedores]\r\nSempreVisivel=1\r\n"
     "PosX=300\r\nPosY=200\r\nAtualizaDados=0\r\n",
     QRect(670, 210, 180, 120)},
};

class JanelaConexao : public ::testing::TestWithParam<Caso> {};

TEST_P(JanelaConexao, UmUsuarioNovoChegaAosNumerosSemEscreverArquivoAlgum) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
    const Caso& c = GetParam();
    const QRect RESUMO = c.resumo;
    const QString pasta = ambiente::Pasta("conexao-x11");
    const QString banco = pasta + "/loja.fdb", ini = pasta + "/ConfigGadGet.Ini";
    QProcess gerador;
    gerador.start(testpaths::binary("retail-devdb"), {banco, "--orders", "300"});
    ASSERT_TRUE(gerador.waitForFinished(120000));
    ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
    if (!c.antes.isEmpty()) ambiente::Gravar(ini, c.antes);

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
    // (the start-up then saves the gadget's own keys in its section). A new
    // file has the writer's own line ends.
    const QByteArray depois = ambiente::Ler(ini);
    const QByteArray fim = c.antes.isEmpty() ? "\n" : "\r\n";
    if (!c.antes.isEmpty()) {
        EXPECT_TRUE(depois.startsWith(c.antes.left(c.antes.indexOf("SempreVisivel")))) << depois.toStdString();
    }
    const qsizetype secao = depois.indexOf("[Configuracoes]" + fim);
    ASSERT_GE(secao, 0) << depois.toStdString();
    const QByteArray banco8 = banco.toUtf8();
    EXPECT_TRUE(depois.mid(secao).contains("LocRem=L" + fim));
    EXPECT_TRUE(depois.mid(secao).contains("CaminhoBanco=" + banco8 + fim));
    EXPECT_TRUE(depois.mid(secao).contains("Usuario=SYSDBA" + fim));
    EXPECT_TRUE(depois.mid(secao).contains("Senha=masterkey" + fim));
    EXPECT_TRUE(depois.contains("[GadGetABCVendedores]" + fim + "SempreVisivel=")) << depois.toStdString();
    EXPECT_EQ(p->state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Inicio, JanelaConexao, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
