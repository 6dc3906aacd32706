// The connection against the Firebird server on 127.0.0.1 (scripts/test
// starts it and creates the test user). Each test uses its own database file:
// the server opens a file exclusively, so the embedded engine that generated
// it must have let it go.
#include "BancoTeste.h"

#include "db/ErroBanco.h"
#include "db/FalhaBanco.h"
#include "db/TBancoDados.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "support/TestPaths.h"
#include "tools/RetailGerador.h"

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// A TCP relay on the loopback interface to the port `destino`: it takes one
// connection and copies bytes both ways until Cortar closes both sides.
class Repasse {
public:
    explicit Repasse(int destino) : FDestino(destino) {
        FEscuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(FEscuta, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(FEscuta, 4) != 0 ||
            ::getsockname(FEscuta, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        FPorta = ntohs(a.sin_port);
        ::pipe2(FParar, O_CLOEXEC);
        FThread = std::thread([this] { Executar(); });
    }
    ~Repasse() {
        Cortar();
        if (FThread.joinable()) FThread.join();
        for (int fd : {FEscuta, FParar[0], FParar[1]})
            if (fd >= 0) ::close(fd);
    }
    int Porta() const { return FPorta; }
    // Both connections closed at once, as a cut network cable would leave them.
    void Cortar() {
        if (FParar[1] >= 0) (void)!::write(FParar[1], "x", 1);
        if (FThread.joinable()) FThread.join();
    }

private:
    void Executar() {
        int cliente = -1, servidor = -1;
        for (;;) {
            // The stop pipe, the listener, then the two sides (-1 until connected: ignored by poll).
            pollfd todos[4] = {
                {FParar[0], POLLIN, 0}, {FEscuta, POLLIN, 0}, {cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
            if (::poll(todos, 4, -1) < 0) break;
            if (todos[0].revents) break;
            if (todos[1].revents & POLLIN) {
                const int c = ::accept4(FEscuta, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0 && cliente < 0) {
                    cliente = c;
                    servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    sockaddr_in a{};
                    a.sin_family = AF_INET;
                    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    a.sin_port = htons(uint16_t(FDestino));
                    if (::connect(servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) break;
                } else if (c >= 0) {
                    ::close(c);
                }
            }
            bool fim = false;
            for (int i : {2, 3}) {
                if (!(todos[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buffer[65536];
                const ssize_t n = ::read(todos[i].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    fim = true;
                    break;
                }
                const int para = i == 2 ? servidor : cliente;
                for (ssize_t feito = 0; feito < n;) {
                    const ssize_t w = ::write(para, buffer + feito, size_t(n - feito));
                    if (w <= 0) break;
                    feito += w;
                }
            }
            if (fim) break;
        }
        // A reset rather than an orderly close, on both sides.
        for (int fd : {cliente, servidor}) {
            if (fd < 0) continue;
            linger l{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            ::close(fd);
        }
    }

    int FDestino;
    int FEscuta = -1;
    int FPorta = 0;
    int FParar[2] = {-1, -1};
    std::thread FThread;
};

class Servidor : public ::testing::Test {
protected:
    void SetUp() override {
        servidor = qEnvironmentVariable("RANK_FB_SERVER");
        if (servidor.isEmpty()) GTEST_SKIP() << "RANK_FB_SERVER not set (no Firebird server)";
        usuario = qEnvironmentVariable("RANK_FB_TEST_USER", "RANKTEST");
        senha = qEnvironmentVariable("RANK_FB_TEST_PASSWORD", "rankpw");
        caminho = bancoteste::CriarRetail("db-servidor", 50);
    }
    qint64 Numero(TConexao& con, const QString& sql) {
        TQuery q(con.getBancoDados(), con.getTransaction());
        q.SQLAdd(sql);
        q.Open();
        return q.FieldAsInteger("N");
    }
    QString servidor, usuario, senha, caminho;
};

TEST_F(Servidor, ConectaPeloTcpComOUsuarioDeTeste) {
    TConexao con;
    con.setConfiguracao("R", "0", servidor, caminho, usuario, senha);
    EXPECT_EQ(con.NomeBanco(), servidor + ":" + caminho);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(con.conectarBanco());
    RecordProperty("attach_ms", int(t.elapsed()));
    EXPECT_TRUE(con.conectado());
    EXPECT_EQ(con.getBancoDados()->SQLDialect(), 1);
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd("SELECT CURRENT_USER AS U, MON$REMOTE_PROTOCOL AS P FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    q.Open();
    EXPECT_EQ(q.FieldAsString("U"), usuario.toUpper());
    EXPECT_EQ(q.FieldAsString("p"), "TCPv4");
    q.SQLClear();
    q.SQLAdd("SELECT NOME FROM VENDEND WHERE CODVENDEDOR = :C");
    q.ParamAsString("C", "0003");
    q.Open();
    EXPECT_EQ(q.FieldAsString("NOME"), QString::fromUtf8("JOÃO PEDRO ALVES"));
}

TEST_F(Servidor, NomeFilialNaoDeixaAnexoParaTras) {
    const TParametrosConexao banco{"R", "0", servidor, caminho, usuario, senha};
    EXPECT_EQ(NomeFilial(banco, "02"), QString::fromUtf8("FILIAL SÃO JOSÉ"));
    EXPECT_EQ(NomeFilial(banco, "42"), "");

    // From another attachment: no other attachment of the test user remains.
    TConexao con;
    con.setConfiguracao("R", "0", servidor, caminho, usuario, senha);
    ASSERT_TRUE(con.conectarBanco());
    EXPECT_EQ(Numero(con, "SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                          " AND MON$REMOTE_PROTOCOL IS NOT NULL"),
              0);
}

TEST_F(Servidor, NomeFilialComErroDeConsultaTambemDesanexa) {
    // A database without the branch table: the lookup attaches, fails on the
    // statement, and must still detach before the error reaches the caller.
    const QString semFiliais = bancoteste::CriarTipos("db-servidor-semfiliais");
    try {
        NomeFilial({"R", "0", servidor, semFiliais, usuario, senha}, "01");
        ADD_FAILURE() << "no error";
    } catch (const TErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("FILIAIS"), std::string::npos) << e.what();
    }
    TConexao con;
    con.setConfiguracao("R", "0", servidor, semFiliais, usuario, senha);
    ASSERT_TRUE(con.conectarBanco());
    EXPECT_EQ(Numero(con, "SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                          " AND MON$REMOTE_PROTOCOL IS NOT NULL"),
              0);
}

TEST_F(Servidor, PortaInativaFalhaComOTextoDoCliente) {
    TConexao con;
    con.setConfiguracao("R", "0", "127.0.0.1/3999", caminho, usuario, senha);
    try {
        con.conectarBanco();
        FAIL() << "attached";
    } catch (const TErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("network request"), std::string::npos) << e.what();
        // The user reads it in Portuguese: the server named and what to check.
        EXPECT_EQ(ClassificarFalhaBanco(e), TFalhaBanco::ServidorNaoResponde);
        const QString texto = con.ExplicarErro(e);
        EXPECT_TRUE(texto.startsWith(QStringLiteral("O servidor \"127.0.0.1/3999\" não respondeu ao pedido de conexão "
                                                    "com o banco de dados \"%1\".\nVerifique")
                                         .arg(caminho)))
            << texto.toStdString();
    }
    EXPECT_FALSE(con.conectado());
}

TEST_F(Servidor, SenhaErradaFalhaComOTextoDoServidor) {
    TConexao con;
    con.setConfiguracao("R", "0", servidor, caminho, usuario, senha + "-errada");
    try {
        con.conectarBanco();
        FAIL() << "attached";
    } catch (const TErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("user name and password"), std::string::npos) << e.what();
        EXPECT_FALSE(ErroConexaoPerdida(e));
        EXPECT_EQ(ClassificarFalhaBanco(e), TFalhaBanco::LoginRecusado);
        const QString texto = con.ExplicarErro(e);
        EXPECT_TRUE(texto.contains(QStringLiteral("recusou o usuário \"%1\" ou a senha").arg(usuario))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("no servidor \"%1\"").arg(servidor))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(senha)) << texto.toStdString();
    }
    EXPECT_FALSE(con.conectado());
}

TEST_F(Servidor, ArquivoInexistenteNoServidor) {
    TConexao con;
    con.setConfiguracao("R", "0", servidor, caminho + ".nao-existe", usuario, senha);
    try {
        con.conectarBanco();
        FAIL() << "attached";
    } catch (const TErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find(".nao-existe"), std::string::npos) << e.what();
        // The system's "no such file" comes across the network with the codes.
        EXPECT_EQ(ClassificarFalhaBanco(e), TFalhaBanco::ArquivoNaoEncontrado) << e.what();
        EXPECT_TRUE(con.ExplicarErro(e).startsWith(
            QStringLiteral("O banco de dados \"%1.nao-existe\" não foi encontrado no servidor \"%2\".\n")
                .arg(caminho, servidor)))
            << con.ExplicarErro(e).toStdString();
    }
}

// A statement on a connection whose network went away (a relay between the
// client and the server, cut while the attachment is open): the connection
// is lost, and the user reads so.
TEST_F(Servidor, RedeCortadaEConexaoInterrompida) {
    Repasse repasse(3050);
    ASSERT_GT(repasse.Porta(), 0);
    const QString viaRepasse = QStringLiteral("127.0.0.1/%1").arg(repasse.Porta());
    TConexao con;
    con.setConfiguracao("R", "0", viaRepasse, caminho, usuario, senha);
    ASSERT_TRUE(con.conectarBanco());
    EXPECT_GT(Numero(con, "SELECT COUNT(*) AS N FROM VENDEND"), 0);
    repasse.Cortar();
    try {
        Numero(con, "SELECT COUNT(*) AS N FROM VENDEND");
        FAIL() << "the statement ran on a deleted attachment";
    } catch (const TErroBanco& e) {
        EXPECT_EQ(ClassificarFalhaBanco(e), TFalhaBanco::ConexaoPerdida) << e.what();
        EXPECT_TRUE(con.ExplicarErro(e).startsWith(
            QStringLiteral("A conexão com o banco de dados \"%1\" no servidor \"%2\" foi interrompida.\n")
                .arg(caminho, viaRepasse)))
            << con.ExplicarErro(e).toStdString();
    }
}

// A user the database gives no right to read a table.
TEST_F(Servidor, UsuarioSemPermissaoDeLeitura) {
    const QString tipos = bancoteste::CriarTipos("db-servidor-sempermissao");  // no grants to other users
    TConexao con;
    con.setConfiguracao("R", "0", servidor, tipos, usuario, senha);
    ASSERT_TRUE(con.conectarBanco());
    try {
        Numero(con, "SELECT COUNT(*) AS N FROM TIPOS");
        FAIL() << "read without a grant";
    } catch (const TErroBanco& e) {
        EXPECT_EQ(ClassificarFalhaBanco(e), TFalhaBanco::SemPermissao) << e.what();
        EXPECT_TRUE(con.ExplicarErro(e).startsWith(
            QStringLiteral("O usuário \"%1\" não tem permissão para ler os dados do banco de dados").arg(usuario)))
            << con.ExplicarErro(e).toStdString();
    }
}

}  // namespace
