// Start-up outcomes, in process, with the message boxes captured.
#include "AmbienteApp.h"
#include "app/TInicializacao.h"
#include "app/TfrmABCVend.h"
#include "config/ConfigPath.h"
#include "config/TConfig.h"
#include "db/TConexao.h"
#include "dialogs/UConexao.h"
#include "gadgets/GravacaoConfig.h"
#include "support/Trancar.h"
#include "support/LinhasRegistro.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Mensagem = QPair<TTipoMensagem, QString>;

// Key=value lines of one section of an INI text.
QMap<QString, QString> Secao(const QByteArray& ini, const QString& nome) {
    // Worked case: "[configuracoes]\r\nCaminhoBanco=/a=b" under the name "Configuracoes" gives
    // {CaminhoBanco: "/a=b"}, since the header match ignores case, trimming drops the CR and only
    // the first '=' splits; a repeated key keeps its last value.
    QMap<QString, QString> r;
    bool dentro = false;
    for (QString linha : QString::fromUtf8(ini).split('\n')) {
        linha = linha.trimmed();
        if (linha.startsWith('[')) {
            dentro = linha.compare("[" + nome + "]", Qt::CaseInsensitive) == 0;
        } else if (dentro && linha.contains('=')) {
            const qsizetype i = linha.indexOf('=');
            r.insert(linha.left(i), linha.mid(i + 1));
        }
    }
    return r;
}

class InicializacaoTest : public ::testing::Test {
protected:
    QString pasta, ini;
    // Type and text of every message the start-up would have put in a box, in order; tests clear
    // it before each case so they can expect exactly one.
    QList<Mensagem> mensagens;
    // The start-up is given a plain widget carrying the host form's object name, not the real host
    // form.
    QWidget form;

    void SetUp() override {
        ambiente::Isolar("inic");
        pasta = ambiente::Pasta("inic");
        ini = pasta + "/ConfigGadGet.Ini";
        DefinirCaminhoArqIni(ini);
        DefinirCapturaMensagens([this](TTipoMensagem t, const QString& s) { mensagens.append({t, s}); });
        form.setObjectName("frmABCVend");
    }
    void TearDown() override {
        // Undone only when running as root; it runs first so a file a stopped test left locked can
        // be rewritten by the next test.
        if (::geteuid() == 0) trancar::Imutavel(ini, false);  // a test that stopped half way
        DefinirAvisoGravacao({});
        // Clears the hook and the memory of warnings already given, so the once-only save warning
        // of one test cannot silence the same warning in the next.
        EsquecerAvisosGravacao();
        DefinirCapturaMensagens({});
        DefinirCaminhoArqIni({});
    }
    std::unique_ptr<TInicializacao> Iniciar() {
        // Construction runs the whole start-up, so by the time this returns every message has been
        // captured and the outcome flags are set.
        return std::make_unique<TInicializacao>(&form, SECAO_GADGET, CODIGO_GADGET);
    }
};

TEST_F(InicializacaoTest, MissingFileGivesTheFirstWarningAndCreatesNothing) {
    // The TempBrix folder does not exist either; the check below proves neither the folder nor the
    // file was created.
    ini = pasta + "/TempBrix/ConfigGadGet.Ini";
    DefinirCaminhoArqIni(ini);
    auto inic = Iniciar();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0].first, TTipoMensagem::Aviso);
    EXPECT_EQ(mensagens[0].second, QString::fromUtf8("Ravided não configuradas!\n"
                                                     "Informe as configurações em \"Ravided - Painel de Controle\"."));
    EXPECT_EQ(inic->getConfiguracao(), nullptr);
    EXPECT_EQ(inic->getConexao(), nullptr);
    EXPECT_FALSE(inic->IniciandoGadget());
    EXPECT_TRUE(inic->FimSolicitado());
    // Hidden entries are counted too, so even a dot-file left in the folder fails the test.
    EXPECT_TRUE(QDir(pasta).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(InicializacaoTest, IncompleteDatabaseSettingsGiveTheSecondWarningAndNoConnection) {
    struct Caso {
        const char* nome;
        QByteArray ini;
    };
    // One case per gap: empty path, user or password, a missing password key, and no database
    // section at all; all give the same warning.
    const Caso casos[] = {
        {"CaminhoBanco empty", ambiente::IniLocal("", "SYSDBA", "masterkey")},
        {"Usuario empty", ambiente::IniLocal("/tmp/x.fdb", "", "masterkey")},
        {"Senha empty", ambiente::IniLocal("/tmp/x.fdb", "SYSDBA", "")},
        {"Senha missing", "[Configuracoes]\nCaminhoBanco=/tmp/x.fdb\nUsuario=SYSDBA\n"},
        {"no database section", "[GadGetABCVendedores]\nPosX=10\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.clear();
        ambiente::Gravar(ini, c.ini);
        auto inic = Iniciar();
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_EQ(mensagens[0].first, TTipoMensagem::Aviso);
        EXPECT_EQ(mensagens[0].second,
                  QString::fromUtf8("Configurações do banco de dados não informadas corretamente!\n"
                                    "Configure-as em \"Ravided - Painel de Controle\"."));
        ASSERT_NE(inic->getConfiguracao(), nullptr);
        EXPECT_EQ(inic->getConexao(), nullptr);
        EXPECT_FALSE(inic->IniciandoGadget());
        EXPECT_TRUE(inic->FimSolicitado());
        // Failing here writes no defaults: the file's bytes are unchanged after the start-up.
        EXPECT_EQ(ambiente::Ler(ini), c.ini);  // nothing saved
    }
}

TEST_F(InicializacaoTest, LoadedSettingsStayReadableAfterTheSecondWarning) {
    // Only the password is empty, yet the path and user loaded before the warning are still
    // readable.
    ambiente::Gravar(ini, ambiente::IniLocal("/srv/dados/loja.fdb", "SYSDBA", ""));
    auto inic = Iniciar();
    ASSERT_NE(inic->getConfiguracao(), nullptr);
    EXPECT_EQ(inic->getConfiguracao()->CaminhoBanco(), "/srv/dados/loja.fdb");
    EXPECT_EQ(inic->getConfiguracao()->Usuario(), "SYSDBA");
}

TEST_F(InicializacaoTest, UnreachableDatabaseGivesTheConnectionMessageAndSavesNothing) {
    // The path lies under a folder that does not exist, so the connection attempt fails.
    const QByteArray bytes = ambiente::IniLocal(pasta + "/nao-existe/loja.fdb");
    ambiente::Gravar(ini, bytes);
    auto inic = Iniciar();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0].first, TTipoMensagem::Simples);
    EXPECT_EQ(mensagens[0].second, QString::fromUtf8("Não foi possível conectar ao banco de dados!"));
    ASSERT_NE(inic->getConfiguracao(), nullptr);
    // The connection object exists but never connected; the start-up still ends requesting the
    // finish.
    ASSERT_NE(inic->getConexao(), nullptr);  // created, not connected
    EXPECT_FALSE(inic->getConexao()->conectado());
    EXPECT_FALSE(inic->IniciandoGadget());
    EXPECT_TRUE(inic->FimSolicitado());
    EXPECT_EQ(ambiente::Ler(ini), bytes);
}

// Each message of the start-up is also one line on standard error with what a
// support person needs: the file, the empty keys, the database tried and the
// client library's answer and codes; the password never.
TEST_F(InicializacaoTest, EveryMessageIsLoggedWithItsCauseAndNeverThePassword) {
    // A distinctive value, so any appearance of the password in the log can be searched for.
    const QString senha = QStringLiteral("Segredo-7Xq");
    const QString banco = pasta + "/nao-existe/loja.fdb";
    struct Caso {
        const char* nome;
        QByteArray ini;  // empty: no file
        QStringList causa;
    };
    const Caso casos[] = {
        {"no file", {}, {"(causa: arquivo \"" + ini + "\" não encontrado)"}},
        {"empty keys", ambiente::IniLocal("", "SYSDBA", ""),
         {"(causa: arquivo \"" + ini + "\": sem valor em CaminhoBanco, Senha)"}},
        {"no database", ambiente::IniLocal(banco, "SYSDBA", senha),
         {"erro: Não foi possível conectar ao banco de dados! (causa: banco \"" + banco + "\": ", "loja.fdb",
          "(código Firebird 335544344"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removed first so the "no file" case really starts without one; the other cases write
        // their own bytes.
        QFile::remove(ini);
        if (!c.ini.isEmpty()) ambiente::Gravar(ini, c.ini);
        mensagens.clear();
        testing::internal::CaptureStderr();
        auto inic = Iniciar();
        // Only the output written while the start-up object is built is captured.
        const QString erros = QString::fromStdString(testing::internal::GetCapturedStderr());
        ASSERT_EQ(mensagens.size(), 1);
        const QStringList linhas = LinhasRegistro(erros);
        ASSERT_EQ(linhas.size(), 1) << erros.toStdString();
        const QString& log = linhas[0];
        // The box text's line breaks become " / " in the log, so "Ravided não
        // configuradas!\nInforme…" must appear as "erro: Ravided não configuradas! / Informe…".
        EXPECT_TRUE(log.contains(QStringLiteral("erro: ") + mensagens[0].second.replace(u'\n', QStringLiteral(" / "))))
            << log.toStdString();
        for (const QString& parte : c.causa) EXPECT_TRUE(log.contains(parte)) << parte.toStdString() << "\n" << log.toStdString();
        EXPECT_FALSE(log.contains(senha)) << log.toStdString();
    }
}

TEST_F(InicializacaoTest, SuccessConnectsAndWritesTheGadgetSectionWithDefaults) {
    // An empty database made with isql-fb; an empty path means it could not be created.
    const QString banco = ambiente::BancoVazio(pasta);
    ASSERT_FALSE(banco.isEmpty()) << "isql-fb could not create a database";
    struct Caso {
        const char* nome;
        QByteArray resto;
    };
    const Caso casos[] = {
        {"section missing", "[Outra]\r\nChave=valor\r\n"},
        {"section with a position and IniWindows 0", "[GadGetABCVendedores]\r\nPosX=120\r\nIniWindows=0\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.clear();
        ambiente::Gravar(ini, ambiente::IniLocal(banco, "SYSDBA", "masterkey", c.resto));
        auto inic = Iniciar();
        EXPECT_TRUE(mensagens.isEmpty()) << (mensagens.isEmpty() ? "" : mensagens[0].second.toStdString());
        EXPECT_TRUE(inic->IniciandoGadget());
        EXPECT_FALSE(inic->FimSolicitado());
        ASSERT_NE(inic->getConexao(), nullptr);
        // It connected, and let the embedded engine's file go until the first reading.
        EXPECT_FALSE(inic->getConexao()->conectado());
        {
            auto leitura = inic->getConexao()->IniciarLeitura();
            EXPECT_TRUE(inic->getConexao()->conectado());
        }
        ASSERT_NE(inic->getConfiguracao(), nullptr);
        EXPECT_EQ(inic->getConfiguracao()->IniWindows(), "1");

        const QByteArray depois = ambiente::Ler(ini);
        const auto gadget = Secao(depois, SECAO_GADGET);
        EXPECT_EQ(gadget.value("IniWindows"), "1");
        EXPECT_EQ(gadget.value("Transparencia"), "100");
        EXPECT_EQ(gadget.value("AtualizaDados"), "1");
        EXPECT_EQ(gadget.value("SempreVisivel"), "0");
        // The dates are only checked to exist; their values depend on the day the test runs.
        EXPECT_FALSE(gadget.value("DataInicial").isEmpty());
        EXPECT_FALSE(gadget.value("DataFinal").isEmpty());
        // The rest of the file is kept.
        EXPECT_EQ(Secao(depois, "Configuracoes").value("CaminhoBanco"), banco);
        if (c.resto.startsWith("[Outra]")) EXPECT_EQ(Secao(depois, "Outra").value("Chave"), "valor");
        else EXPECT_EQ(gadget.value("PosX"), "120");
    }
}

// A settings file that cannot be written does not stop the start: the gadget
// starts on the settings in memory, the user is told once why they will not be
// kept, later saves for the same reason say nothing, and once the file may be
// written again a save works.
TEST_F(InicializacaoTest, AFileThatCannotBeSavedIsSaidOnceAndTheStartGoesOn) {
    const QString banco = ambiente::BancoVazio(pasta);
    ASSERT_FALSE(banco.isEmpty());
    const QByteArray conteudo = ambiente::IniLocal(banco);
    ambiente::Gravar(ini, conteudo);
    // Mode 0444 makes the file read-only, so the start-up's own save of the gadget section fails.
    ASSERT_TRUE(trancar::SomenteLeitura(ini, 0444));
    QStringList avisos;
    DefinirAvisoGravacao([&](const QString& texto) { avisos << texto; });
    std::unique_ptr<TInicializacao> inic = Iniciar();
    EXPECT_TRUE(mensagens.isEmpty()) << (mensagens.isEmpty() ? "" : mensagens[0].second.toStdString());
    EXPECT_TRUE(inic->IniciandoGadget());
    EXPECT_FALSE(inic->FimSolicitado());
    ASSERT_NE(inic->getConfiguracao(), nullptr);
    // The default is applied to the settings in memory even though the file keeps its old bytes.
    EXPECT_EQ(inic->getConfiguracao()->IniWindows(), "1");  // in memory all the same
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0], QString::fromUtf8("A posição e as opções do gadget não serão guardadas:\n"
                                           "o arquivo \"%1\" é somente leitura.")
                             .arg(ini));
    EXPECT_EQ(ambiente::Ler(ini), conteudo);
    // The next save (a drag, the close button) fails the same way: no second
    // message.
    inic->getConfiguracao()->setPosX("40");
    // The save reports failure, but the warning for the same reason was already given, so the
    // count stays at one.
    EXPECT_FALSE(SalvarConfiguracao(*inic->getConfiguracao()));
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_EQ(ambiente::Ler(ini), conteudo);

    // Writable again: saved.
    trancar::Liberar(ini, 0644);
    // Writable again at 0644: the save succeeds, writes both the default and the changed position,
    // and adds no message.
    EXPECT_TRUE(SalvarConfiguracao(*inic->getConfiguracao()));
    const auto gadget = Secao(ambiente::Ler(ini), SECAO_GADGET);
    EXPECT_EQ(gadget.value("IniWindows"), "1");
    EXPECT_EQ(gadget.value("PosX"), "40");
    EXPECT_EQ(avisos.size(), 1);
    DefinirAvisoGravacao({});
}

}  // namespace

// The connection window in the start-up (replaced by a hook that answers as
// the user would, through the window's own fields and writer): each way the
// database cannot be used opens it with its message first; what the user
// saves is read again and connected, until it connects or the user gives up.
namespace {

// One scripted answer for one opening of the connection window.
struct PassoJanela {
    QString caminhoDigitado;  // empty: the user gives up (Cancelar)
};

class InicializacaoComJanela : public InicializacaoTest {
protected:
    QStringList mensagensJanela;
    // Consumed front first, one entry per opening; an empty queue means the user cancels.
    QList<PassoJanela> passos;

    void SetUp() override {
        InicializacaoTest::SetUp();
        // The hook stands in for the shown window: it records the message, returns false to give
        // up, or fills a real but unshown TFrmConexao and saves through its own writer before
        // returning true, after which the start-up reads the file again and retries.
        DefinirJanelaConexao([this](const QString& mensagem, const TDadosConexao& dados) {
            mensagensJanela << mensagem;
            if (passos.isEmpty() || passos.front().caminhoDigitado.isEmpty()) return false;
            TFrmConexao janela(mensagem, dados);
            janela.rdbLocal->setChecked(true);
            janela.edtCaminho->setText(passos.takeFirst().caminhoDigitado);
            janela.edtUsuario->setText("SYSDBA");
            janela.edtSenha->setText("masterkey");
            janela.Gravar();
            return true;
        });
    }
    void TearDown() override {
        DefinirJanelaConexao({});
        InicializacaoTest::TearDown();
    }
};

TEST_F(InicializacaoComJanela, CadaFalhaAbreAJanelaComSuaMensagemEOQueOUsuarioSalvaConecta) {
    const QString banco = ambiente::BancoVazio(pasta);
    ASSERT_FALSE(banco.isEmpty());
    const QString errado = pasta + "/nao-existe/loja.fdb";
    struct Caso {
        const char* nome;
        QByteArray ini;  // empty: no file
        QStringList cabecalhos;  // how each opening of the window begins
    };
    const QString ausente = QString::fromUtf8("Ravided não configuradas!\n");
    const QString incompleto = QString::fromUtf8("Configurações do banco de dados não informadas corretamente!\n");
    // Ends with a blank line, so only the header is compared; the failure details that follow
    // vary.
    const QString semConexao = QString::fromUtf8("Não foi possível conectar ao banco de dados!\n\n");
    const Caso casos[] = {
        {"no file", {}, {ausente}},
        {"no database section", "; da loja\r\n[Outra]\r\nChave=1\r\n", {incompleto}},
        {"wrong path, then the right one", ambiente::IniLocal(errado), {semConexao}},
        {"no file, then a wrong path", {}, {ausente, semConexao}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(ini);
        if (!c.ini.isEmpty()) ambiente::Gravar(ini, c.ini);
        mensagensJanela.clear();
        passos.clear();
        // Two headers mean two openings: the first is answered with the wrong path, so a second
        // window opens with the connection failure.
        if (c.cabecalhos.size() == 2) passos << PassoJanela{errado};
        // Every case ends with the right database, so the loop always ends connected.
        passos << PassoJanela{banco};

        auto inic = Iniciar();
        ASSERT_EQ(mensagensJanela.size(), c.cabecalhos.size()) << mensagensJanela.join(" | ").toStdString();
        for (int i = 0; i < c.cabecalhos.size(); ++i)
            EXPECT_TRUE(mensagensJanela[i].startsWith(c.cabecalhos[i])) << mensagensJanela[i].toStdString();
        // A failed connection names the database the user typed.
        for (const QString& m : mensagensJanela) {
            if (m.startsWith(semConexao)) {
                // The failure message names the path the user typed, not one from before.
                EXPECT_TRUE(m.contains(errado)) << m.toStdString();
            }
        }
        ASSERT_NE(inic->getConexao(), nullptr);
        EXPECT_TRUE(inic->IniciandoGadget());
        EXPECT_FALSE(inic->FimSolicitado());
        const QByteArray depois = ambiente::Ler(ini);
        EXPECT_EQ(Secao(depois, "Configuracoes").value("CaminhoBanco"), banco);
        EXPECT_EQ(Secao(depois, "GadGetABCVendedores").value("IniWindows"), "1");
        if (c.ini.startsWith("; da loja")) {
            // The shop's comment line and other section stay as the first bytes of the file.
            EXPECT_TRUE(depois.startsWith(c.ini)) << depois.toStdString();
        }
    }
}

TEST_F(InicializacaoComJanela, CancelarTerminaComoAntesENadaEGravado) {
    const QByteArray bytes = ambiente::IniLocal(pasta + "/nao-existe/loja.fdb");
    ambiente::Gravar(ini, bytes);
    auto inic = Iniciar();
    ASSERT_EQ(mensagensJanela.size(), 1);
    // With no scripted step the hook gives up at once; the start ends as without the window and
    // the file keeps its bytes.
    EXPECT_TRUE(inic->FimSolicitado());
    EXPECT_FALSE(inic->IniciandoGadget());
    EXPECT_EQ(ambiente::Ler(ini), bytes);
}

}  // namespace
