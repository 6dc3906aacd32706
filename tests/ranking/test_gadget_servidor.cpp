// The ranking gadget on the loopback Firebird server, which is stopped and
// started again while the gadget runs: the figures come back at the next
// refresh after the restart, without a new gadget or a new connection object.
// The server is restarted as scripts/lib/services.sh starts it.
#include "AmbienteRanking.h"

#include "desktop/Guard.h"
#include "support/ServidorFirebird.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

bool PortaAberta() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(3050);
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool aberta = ::connect(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0;
    ::close(s);
    return aberta;
}

bool Espera(bool aberta, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (PortaAberta() == aberta) return true;
        QThread::msleep(100);
    }
    return PortaAberta() == aberta;
}

class GadgetNoServidor : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("RANK_FB_SERVER")) GTEST_SKIP() << "RANK_FB_SERVER not set";
        if (servidorfb::Processos().isEmpty()) GTEST_SKIP() << "no Firebird server process of this test run to restart";
        amb = std::make_unique<AmbienteRanking>(QStringList{QStringLiteral("gadget_permissoes.sql")},
                                                QStringLiteral("gadget-servidor"));
        // The shop through the server, with the test user.
        amb->conexao.reset();
        amb->conexao = std::make_unique<TConexao>();
        amb->conexao->setConfiguracao(QStringLiteral("R"), QStringLiteral("0"), qEnvironmentVariable("RANK_FB_SERVER"),
                                      amb->banco, qEnvironmentVariable("RANK_FB_TEST_USER", "RANKTEST"),
                                      qEnvironmentVariable("RANK_FB_TEST_PASSWORD", "rankpw"));
        ASSERT_TRUE(amb->conexao->conectarBanco());
        amb->gadget->setConexao(amb->conexao.get());
        amb->Configura(QStringLiteral("0"), QStringLiteral("0"), QString());
    }
    void TearDown() override {
        // Only a server this test stopped is started again: a skipped test
        // never starts one of its own.
        if (parou && !PortaAberta()) IniciaServidor();
    }

    void ParaServidor() {
        parou = true;
        const QList<pid_t> pids = servidorfb::Processos();
        ASSERT_FALSE(pids.isEmpty());
        for (pid_t pid : pids) ::kill(pid, SIGTERM);
        // An orderly stop waits for the attachments; a server that takes too
        // long is killed, which the gadget must survive just the same.
        if (!Espera(false, 10000))
            for (pid_t pid : servidorfb::Processos()) ::kill(pid, SIGKILL);
        ASSERT_TRUE(Espera(false, 10000)) << "the server did not stop";
    }
    static void IniciaServidor() {
        ASSERT_TRUE(QProcess::startDetached(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("exec %1 >>/tmp/rank-firebird.log 2>&1").arg(servidorfb::Executavel())}));
        ASSERT_TRUE(Espera(true, 15000)) << "the server did not start";
    }
    QString Total() { return amb->Textos().value(QStringLiteral("lblTotValor1")); }

    std::unique_ptr<AmbienteRanking> amb;
    bool parou = false;
};

TEST_F(GadgetNoServidor, RefrescoDepoisDoReinicioMostraOsValores) {
    TABCVendedores& g = *amb->gadget;
    g.IniciarGadget(&g);
    ASSERT_EQ(Total(), "R$ 91,00");

    // Restarted between two refreshes: the next one finds the connection
    // gone, reconnects and shows the figures.
    ParaServidor();
    IniciaServidor();
    amb->Configura(QStringLiteral("2"), QStringLiteral("0"), QString());
    EXPECT_NO_THROW(g.IniciarGadget(&g));
    EXPECT_EQ(Total(), "R$ 148,00");

    // A timer tick while the server is down: one message, the refresh ends.
    ParaServidor();
    QStringList mensagens;
    SetGuardReporter([&](const QString& texto) { mensagens << texto; });
    emit g.tmrPrincipal->timeout({});
    SetGuardReporter({});
    EXPECT_EQ(mensagens.size(), 1);
    EXPECT_FALSE(g.Atualizando());

    // Up again: the next tick shows the figures.
    IniciaServidor();
    amb->Configura(QStringLiteral("0"), QStringLiteral("0"), QString());
    mensagens.clear();
    SetGuardReporter([&](const QString& texto) { mensagens << texto; });
    emit g.tmrPrincipal->timeout({});
    SetGuardReporter({});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Total(), "R$ 91,00");
    EXPECT_EQ(amb->Textos().value(QStringLiteral("lblDesc1")), "BRUNO");
}

}  // namespace
