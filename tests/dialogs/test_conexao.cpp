// The connection window's own logic: the password masked, what is missing
// said before anything is tried, the test's answer shown (a failure in the
// user's words), the fields of a local file and of a server, and the file
// written by the settings writer with every other byte kept.
#include "config/ConfigPath.h"
#include "dialogs/UConexao.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(JanelaConexaoLogica, SenhaMascaradaECamposDeCadaTipoDeBanco) {
    TFrmConexao janela("msg", {"R", "1", "srv", "/db/loja.fdb", "SYSDBA", "segredo"});
    EXPECT_EQ(janela.edtSenha->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(janela.rdbServidor->isChecked());
    EXPECT_TRUE(janela.edtServidor->isEnabled());
    EXPECT_FALSE(janela.btnProcurar->isEnabled());
    EXPECT_EQ(janela.Dados().Protocolo, "1");  // the file's protocol is kept
    janela.rdbLocal->setChecked(true);
    EXPECT_FALSE(janela.edtServidor->isEnabled());
    EXPECT_TRUE(janela.btnProcurar->isEnabled());
    EXPECT_EQ(janela.Dados().LocRem, "L");

    // A server without a known protocol is reached by TCP/IP.
    TFrmConexao nova("msg", {"", "", "", "", "", ""});
    nova.rdbServidor->setChecked(true);
    EXPECT_EQ(nova.Dados().Protocolo, "0");
}

TEST(JanelaConexaoLogica, TestarDizOQueFaltaOuPorQueFalhou) {
    int testes = 0;
    TFrmConexao janela("msg", {"L", "", "", "", "SYSDBA", ""},
                       nullptr, [&](const TDadosConexao& d, QString* causa) {
                           ++testes;
                           *causa = "client text";
                           return QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(d.CaminhoBanco);
                       });
    janela.btnTestarClick();
    EXPECT_EQ(testes, 0);
    EXPECT_TRUE(janela.lblResultado->text().contains("o caminho do banco")) << janela.lblResultado->text().toStdString();
    EXPECT_TRUE(janela.lblResultado->text().contains("a senha"));

    janela.edtCaminho->setText("/x/loja.fdb");
    janela.edtSenha->setText("pw");
    QSignalSpy concluido(&janela, &TFrmConexao::testeConcluido);
    janela.btnTestarClick();
    EXPECT_FALSE(janela.btnTestar->isEnabled());  // one test at a time
    ASSERT_TRUE(concluido.wait(5000));
    EXPECT_EQ(testes, 1);
    EXPECT_EQ(janela.lblResultado->text(), QString::fromUtf8("O arquivo \"/x/loja.fdb\" não foi encontrado."));
    EXPECT_TRUE(janela.btnTestar->isEnabled());
}

// The real test of a database that is not there: the user's words, the
// path named; the client library's text only in the cause for the log.
TEST(JanelaConexaoLogica, TesteRealDeUmArquivoQueNaoExiste) {
    const QString caminho = testpaths::freshDir("janela-conexao-sem-banco") + "/nao-existe.fdb";
    QString causa;
    const QString texto = TestaConexao({"L", "", "", caminho, "SYSDBA", "segredo-123"}, &causa);
    EXPECT_TRUE(texto.contains(caminho)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("não"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains("I/O error")) << texto.toStdString();
    EXPECT_TRUE(causa.contains("335544344")) << causa.toStdString();
    EXPECT_FALSE(texto.contains("segredo-123") || causa.contains("segredo-123"));
}

TEST(JanelaConexaoLogica, SalvarGravaASecaoDoBancoComOResto) {
    const QString pasta = testpaths::freshDir("janela-conexao");
    const QString ini = pasta + "/sub/ConfigGadGet.Ini";  // the folder does not exist yet
    DefinirCaminhoArqIni(ini);
    TFrmConexao janela("msg", {"L", "", "", "", "", ""});
    janela.edtCaminho->setText("/srv/loja.fdb");
    janela.edtUsuario->setText("SYSDBA");
    janela.edtSenha->setText("masterkey");
    janela.btnSalvarClick();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    const QByteArray primeira = Ler(ini);
    EXPECT_TRUE(primeira.contains("[Configuracoes]")) << primeira.toStdString();
    EXPECT_TRUE(primeira.contains("CaminhoBanco=/srv/loja.fdb")) << primeira.toStdString();

    // Saved again over a file with other content: only the section's keys change.
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; comentário\r\n[Configuracoes]\r\nLocRem=L\r\nFilial=01\r\nCaminhoBanco=/antigo.fdb\r\n"
                "[GadGetABCVendedores]\r\nPosX=10\r\n");
    }
    janela.Gravar();
    const QByteArray depois = Ler(ini);
    EXPECT_TRUE(depois.startsWith("; comentário\r\n[Configuracoes]\r\nLocRem=L\r\nFilial=01\r\n"
                                  "CaminhoBanco=/srv/loja.fdb\r\n"))
        << depois.toStdString();
    EXPECT_TRUE(depois.contains("[GadGetABCVendedores]\r\nPosX=10\r\n"));
    DefinirCaminhoArqIni({});
}

TEST(JanelaConexaoLogica, SalvarIncompletoNaoGravaNemFecha) {
    const QString ini = testpaths::freshDir("janela-conexao-incompleta") + "/ConfigGadGet.Ini";
    DefinirCaminhoArqIni(ini);
    TFrmConexao janela("msg", {"R", "0", "", "/srv/loja.fdb", "SYSDBA", "pw"});
    janela.btnSalvarClick();
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_TRUE(janela.lblResultado->text().contains("o servidor"));
    DefinirCaminhoArqIni({});
}

}  // namespace

// From the tray menu: the window shows the database in use; what the user
// saves moves the running gadget to that database (its figures), and the
// file keeps everything else; giving up changes nothing.
#include "AmbienteDialogos.h"
#include "app/BandejaGadget.h"
#include "app/TfrmABCVend.h"
#include "config/TConfig.h"

#include <QProcess>

namespace {

TEST(JanelaConexaoNaBandeja, SalvarMudaOGadgetParaOutroBancoECancelarNada) {
    dialogosteste::Ambiente a;
    const QString nomeAntes = a.Textos().value("lblDesc1");
    ASSERT_FALSE(nomeAntes.trimmed().isEmpty());
    ASSERT_NE(nomeAntes, "OUTRA LOJA");

    // Another shop: the same database, every seller renamed.
    const QString outro = a.pasta + "/outra.fdb";
    ASSERT_TRUE(QFile::copy(dialogosteste::BancoTeste(), outro));
    QProcess isql;
    isql.start("isql-fb", {"-q", "-user", "SYSDBA", outro});
    ASSERT_TRUE(isql.waitForStarted(10000));
    isql.write("UPDATE VENDEND SET NOME = 'OUTRA LOJA';\nCOMMIT;\n");
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(60000));
    ASSERT_EQ(isql.exitCode(), 0) << isql.readAll().toStdString();

    TDadosConexao mostrados;
    bool salvar = false;
    DefinirJanelaConexao([&](const QString&, const TDadosConexao& dados) {
        mostrados = dados;
        if (!salvar) return false;
        TFrmConexao janela("msg", dados);
        janela.edtCaminho->setText(outro);
        janela.Gravar();
        return true;
    });
    const QByteArray antes = Ler(a.arquivoIni);
    TrocaBancoDoGadget(*a.gadget);
    EXPECT_EQ(mostrados.CaminhoBanco, a.Config().CaminhoBanco());
    EXPECT_EQ(Ler(a.arquivoIni), antes);
    EXPECT_EQ(a.Textos().value("lblDesc1"), nomeAntes);

    salvar = true;
    TrocaBancoDoGadget(*a.gadget);
    DefinirJanelaConexao({});
    EXPECT_TRUE(a.erros.isEmpty()) << a.erros.join(" | ").toStdString();
    EXPECT_EQ(a.Config().CaminhoBanco(), outro);
    EXPECT_EQ(a.Textos().value("lblDesc1"), "OUTRA LOJA");
    EXPECT_TRUE(Ler(a.arquivoIni).contains("CaminhoBanco=" + outro.toUtf8()));
    EXPECT_TRUE(Ler(a.arquivoIni).contains("[" + SECAO_GADGET.toUtf8() + "]"));
}

}  // namespace
