// The program as a process against a server that accepts the connection and
// never answers (a listener of this test on the loopback interface), and the
// termination signals at moments the program cannot run its event loop:
//  - an attach gives up by itself (the client library would otherwise wait
//    three minutes an attempt);
//  - SIGTERM, SIGINT and SIGHUP end the program while an attach waits (in a
//    run without a window and at the start-up) and while a start-up message
//    box is open.
#include "AmbienteApp.h"
#include "support/TestPaths.h"

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QProcess>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Accepts every connection on 127.0.0.1 at a free port and keeps it open
// without ever writing a byte.
class ServidorMudo {
public:
    ServidorMudo() {
        FEscuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        endereco.sin_port = 0;
        socklen_t tamanho = sizeof endereco;
        if (FEscuta < 0 || ::bind(FEscuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
            ::listen(FEscuta, 16) != 0 ||
            ::getsockname(FEscuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0)
            return;
        FPorta = ntohs(endereco.sin_port);
        FThread = std::thread([this] {
            while (!FParar) {
                pollfd p{FEscuta, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                const int conexao = ::accept4(FEscuta, nullptr, nullptr, SOCK_CLOEXEC);
                if (conexao < 0) continue;
                FConexoes.push_back(conexao);
                ++FAceitas;
            }
        });
    }
    ~ServidorMudo() {
        FParar = true;
        if (FThread.joinable()) FThread.join();
        for (int c : FConexoes) ::close(c);
        if (FEscuta >= 0) ::close(FEscuta);
    }
    int Porta() const { return FPorta; }
    int Aceitas() const { return FAceitas; }

private:
    int FEscuta = -1;
    int FPorta = 0;
    std::atomic<bool> FParar{false};
    std::atomic<int> FAceitas{0};
    std::vector<int> FConexoes;  // the listener's thread only
    std::thread FThread;
};

class ServidorMudoTest : public ::testing::Test {
protected:
    ServidorMudo servidor;
    QString pasta, ini;
    ambiente::Programas programas{"mudo", "offscreen"};
    QProcessEnvironment& env = programas.env;

    void SetUp() override {
        ASSERT_NE(servidor.Porta(), 0);
        pasta = ambiente::Pasta("mudo");
        ini = pasta + "/ConfigGadGet.Ini";
        // The database on the listener, by TCP ("server/port:path").
        ambiente::Gravar(ini, "[Configuracoes]\r\nLocRem=R\r\nProtocolo=0\r\nServidor=127.0.0.1/" +
                                  QByteArray::number(servidor.Porta()) +
                                  "\r\nCaminhoBanco=/x.fdb\r\nUsuario=RANKTEST\r\nSenha=rankpw\r\n");
    }
    QProcess* Iniciar(const QStringList& args) { return programas.Iniciar(args); }
    // Waits until the program is inside an attach to the listener.
    bool AnexoEsperando(QProcess* p) {
        return QTest::qWaitFor([&] { return servidor.Aceitas() > 0 || p->state() != QProcess::Running; }, 30000) &&
               servidor.Aceitas() > 0 && p->state() == QProcess::Running;
    }
};

// Three attempts, each bounded: the run ends with the error, in well under
// the nine minutes the client library's own timeout would give.
TEST_F(ServidorMudoTest, TheAttachGivesUpByItself) {
    QProcess* p = Iniciar({"--config", ini, "--report"});
    ASSERT_TRUE(p->waitForFinished(60000)) << "still waiting for a server that never answers";
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p->exitCode(), 0);
    EXPECT_GE(servidor.Aceitas(), 3);  // every attempt reached the server
    EXPECT_FALSE(p->readAllStandardError().trimmed().isEmpty());
}

struct CasoSinal {
    const char* nome;
    int sinal;
    bool semJanela;  // --report, or the program with its start-up
};

class SinalDuranteOAnexo : public ServidorMudoTest, public ::testing::WithParamInterface<CasoSinal> {};

TEST_P(SinalDuranteOAnexo, EndsTheProgram) {
    const CasoSinal& c = GetParam();
    QStringList args{"--config", ini};
    if (c.semJanela) args << "--report";
    QProcess* p = Iniciar(args);
    ASSERT_TRUE(AnexoEsperando(p)) << p->readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(p->processId()), c.sinal);
    ASSERT_TRUE(p->waitForFinished(20000)) << "the signal did not end the program";
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    // A run without a window that did not finish never reports success.
    if (c.semJanela) {
        EXPECT_NE(p->exitCode(), 0);
    }
}

const CasoSinal CASOS_SINAL[] = {
    {"TermSemJanela", SIGTERM, true},
    {"IntSemJanela", SIGINT, true},
    {"HupSemJanela", SIGHUP, true},
    {"TermNoInicio", SIGTERM, false},
    {"IntNoInicio", SIGINT, false},
};
INSTANTIATE_TEST_SUITE_P(Casos, SinalDuranteOAnexo, ::testing::ValuesIn(CASOS_SINAL),
                         [](const auto& info) { return std::string(info.param.nome); });

// The start-up's warning box for a missing settings file waits for a click
// that never comes: a signal ends the program all the same, normally.
TEST_F(ServidorMudoTest, ASignalEndsTheProgramWhileAStartUpBoxIsOpen) {
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        QProcess* p = Iniciar({"--config", pasta + "/nao-existe.Ini"});
        QTest::qWait(1000);
        ASSERT_EQ(p->state(), QProcess::Running) << "the box did not wait";
        ::kill(static_cast<pid_t>(p->processId()), sinal);
        ASSERT_TRUE(p->waitForFinished(20000)) << "signal " << sinal << " did not end the program";
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << sinal;
        EXPECT_EQ(p->exitCode(), 0) << sinal;
    }
}

}  // namespace
