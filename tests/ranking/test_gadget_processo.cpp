// The program as a process: --report on the hand-made shop, and --report
// without an INI file.
#include "BaseDeTeste.h"
#include "AmbienteRanking.h"
#include "CasosRanking.h"
#include "support/TestPaths.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The two-line text the program must end its error output with when the INI file is missing; the
// test also joins its lines with " / " to find the logged line that comes before it.
const char* const MSG_INI_AUSENTE =
    "Ravided não configuradas!\nInforme as configurações em \"Ravided - Painel de Controle\".";

// Each test gets its own fresh folder. XDG_CONFIG_HOME points inside it, so the autostart check
// looks only at this run's files. XDG_RUNTIME_DIR gets a second fresh folder, and LC_ALL fixes the
// locale the child process runs under.
class ProgramaRanking : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = testpaths::freshDir(QStringLiteral("gadget-proc"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta + QStringLiteral("/cfg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), testpaths::freshDir(QStringLiteral("gadget-proc-run")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    }
    struct Saida {
        int codigo;
        QByteArray saida, erros;
    };
    // Each call starts a new rankvendedores process with the fixture's environment and waits up to
    // 60 s. A timeout is only a non-fatal expectation, so the exit code and whatever stdout and
    // stderr were produced are still returned.
    Saida Executa(const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(testpaths::binary(QStringLiteral("rankvendedores")), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    QString pasta;
    // Starts as a copy of the test's own environment. Tests add variables to it before calling
    // Executa, which hands it to each new process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

TEST_F(ProgramaRanking, RelatorioJsonMostraOsTextosDoGadget) {
    // The offscreen platform lets the report run without any display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString banco = pasta + QStringLiteral("/loja.fdb");
    basedeteste::Criar(banco, {"esquema.sql", "dados.sql", "gadget_filiais_tabela.sql", "gadget_filiais.sql",
                               "gadget_mes_atual.sql"});
    const QString ini = pasta + QStringLiteral("/ConfigGadGet.Ini");
    EscreveIniBanco(ini, banco);
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Appends the gadget's section to the file EscreveIniBanco wrote. The leading newline
        // keeps the section header on a line of its own.
        f.write("\n[GadGetABCVendedores]\nListar=0\nTipoDeLucro=0\nMostraPedidos=2\nPeriodo=0\n");
    }
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Snapshot of the bytes before the run, so the check at the end can show that --report leaves
    // the INI file as it was.
    const QByteArray antes = f.readAll();
    f.close();

    const Saida s = Executa({"--config", ini, "--report", "--json"});
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    QJsonParseError erro{};
    const QJsonObject json = QJsonDocument::fromJson(s.saida, &erro).object();
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << s.saida.toStdString();

    const QDate hoje = QDate::currentDate();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    // Expected texts are built for the current calendar month, first day to last. For example, on
    // any day of February 2024 the range is 01/02/2024 to 01/03/2024 minus one day, that is
    // 29/02/2024.
    const QMap<QString, QString> esperado = casosranking::Esperado(
        casosranking::CASOS.front(), inicio.toString("dd/MM/yyyy"),
        inicio.addMonths(1).addDays(-1).toString("dd/MM/yyyy"));
    // The size check catches keys the JSON has beyond the expected ones, which the loop alone
    // would not see.
    EXPECT_EQ(json.size(), esperado.size());
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        EXPECT_EQ(json.value(it.key()).toString("<ausente>").toStdString(), it.value().toStdString())
            << it.key().toStdString();

    // Nothing written: the INI file as it was, no autostart entry.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    // The autostart folder would sit under XDG_CONFIG_HOME, which SetUp pointed at pasta/cfg.
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/cfg/autostart")));
}

// Control characters of names come out as visible escapes in the text form
// (nothing reaches the terminal raw, no row is split) and as themselves in
// the JSON form, escaped by JSON.
TEST_F(ProgramaRanking, RelatorioMostraCaracteresDeControleComoEscapes) {
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString banco = pasta + QStringLiteral("/loja.fdb");
    basedeteste::Criar(banco, {"esquema.sql", "dados.sql", "gadget_filiais_tabela.sql", "gadget_filiais.sql",
                               "gadget_mes_atual.sql", "gadget_controles.sql"});
    const QString ini = pasta + QStringLiteral("/ConfigGadGet.Ini");
    EscreveIniBanco(ini, banco);
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n[GadGetABCVendedores]\nListar=0\nTipoDeLucro=0\nMostraPedidos=2\nPeriodo=0\n");
    }

    const Saida texto = Executa({"--config", ini, "--report"});
    ASSERT_EQ(texto.codigo, 0) << texto.erros.toStdString();
    // Every byte must be a newline or at least 0x20 and not 0x7F. Bytes of 0x80 and above pass, so
    // UTF-8 letters in names are allowed while raw control bytes fail.
    for (const char c : texto.saida)
        EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F))
            << "raw control byte " << int(c);
    // In source, "\\x1b" is the four visible characters backslash, x, 1, b, so this looks for the
    // escape spelled out, not the byte itself.
    EXPECT_TRUE(texto.saida.contains("ANA\\x1b[31m\\nX")) << texto.saida.toStdString();
    EXPECT_TRUE(texto.saida.contains("BIA\\tY\\x7f")) << texto.saida.toStdString();

    const Saida json = Executa({"--config", ini, "--report", "--json"});
    ASSERT_EQ(json.codigo, 0) << json.erros.toStdString();
    EXPECT_TRUE(json.saida.contains("ANA\\u001b[31m\\nX")) << json.saida.toStdString();
}

TEST_F(ProgramaRanking, RelatorioSemIniTerminaComOAviso) {
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The file name lies inside the fresh folder, so it cannot exist.
    const Saida s = Executa({"--config", pasta + QStringLiteral("/nao-existe.Ini"), "--report"});
    EXPECT_NE(s.codigo, 0);
    EXPECT_TRUE(s.saida.isEmpty());
    // The message as the box has it, last; before it, the error log's line
    // with its cause.
    const QString erros = QString::fromUtf8(s.erros);
    const QString mensagem = QString::fromUtf8(MSG_INI_AUSENTE);
    // The message must be the very last thing on stderr, followed by exactly one newline.
    EXPECT_TRUE(erros.endsWith(mensagem + u'\n')) << s.erros.toStdString();
    QString umaLinha = mensagem;
    umaLinha.replace(u'\n', QStringLiteral(" / "));
    // The earlier log line carries the message on one line, then the cause with the full path of
    // the missing file.
    EXPECT_TRUE(erros.contains(QStringLiteral("erro: %1 (causa: arquivo \"%2/nao-existe.Ini\" não encontrado)\n")
                                   .arg(umaLinha, pasta)))
        << s.erros.toStdString();
}

}  // namespace
