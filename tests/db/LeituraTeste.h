#pragma once
// Helpers of the tests of the way a local database is opened: where the
// connection looks for the server on this machine, a port where nothing
// answers, and an outside client (isql-fb) that reads the same file.
#include "db/TConexao.h"
#include "db/TQuery.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace leituras {

// Sets RANK_FB_SERVIDOR_LOCAL for its lifetime (unset when `valor` is null)
// and puts back what was there.
class ServidorLocal {
public:
    explicit ServidorLocal(const QString& valor) { Definir(valor); }
    ~ServidorLocal() {
        if (FHavia)
            qputenv(VAR, FAnterior);
        else
            qunsetenv(VAR);
    }
    ServidorLocal(const ServidorLocal&) = delete;
    ServidorLocal& operator=(const ServidorLocal&) = delete;
    void Definir(const QString& valor) {
        if (valor.isNull())
            qunsetenv(VAR);
        else
            qputenv(VAR, valor.toUtf8());
    }

private:
    static constexpr const char* VAR = "RANK_FB_SERVIDOR_LOCAL";
    bool FHavia = qEnvironmentVariableIsSet(VAR);
    QByteArray FAnterior = qgetenv(VAR);
};

// A TCP port of 127.0.0.1 taken (bound) but never listened on, for as long as
// the object lives: a connection there is refused at once, and no other
// program can start listening on it meanwhile.
class PortaSemServidor {
public:
    PortaSemServidor() {
        FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in end{};
        end.sin_family = AF_INET;
        end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tam = sizeof end;
        if (FSocket >= 0 && ::bind(FSocket, reinterpret_cast<sockaddr*>(&end), sizeof end) == 0 &&
            ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&end), &tam) == 0)
            FPorta = ntohs(end.sin_port);
    }
    ~PortaSemServidor() {
        if (FSocket >= 0) ::close(FSocket);
    }
    PortaSemServidor(const PortaSemServidor&) = delete;
    PortaSemServidor& operator=(const PortaSemServidor&) = delete;
    int Porta() const { return FPorta; }
    // The server part of a database name that points at this port.
    QString Servidor() const { return QStringLiteral("127.0.0.1/%1").arg(FPorta); }

private:
    int FSocket = -1;
    int FPorta = 0;
};

struct ResultadoIsql {
    bool leu = false;  // the output holds the expected figure
    QString saida;     // standard output and error together
};

// isql-fb on `nome` (a bare path: its own embedded engine; "localhost:path":
// the server) counts the branches; `leu` when it printed "LIDO:<filiais>".
inline ResultadoIsql LerComIsql(const QString& nome, const QString& usuario, const QString& senha, int filiais) {
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), usuario,
                                           QStringLiteral("-password"), senha, nome});
    ResultadoIsql r;
    if (!isql.waitForStarted(10000)) {
        r.saida = QStringLiteral("isql-fb did not start");
        return r;
    }
    isql.write("SELECT 'LIDO:' || COUNT(*) FROM FILIAIS;\nEXIT;\n");
    isql.closeWriteChannel();
    isql.waitForFinished(60000);
    r.saida = QString::fromLocal8Bit(isql.readAll());
    r.leu = r.saida.contains(QStringLiteral("LIDO:%1").arg(filiais));
    return r;
}

// A one-row count ("N") on the connection's attachment and transaction.
inline qint64 Numero(TConexao& con, const QString& sql) {
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd(sql);
    q.Open();
    return q.FieldAsInteger(QStringLiteral("N"));
}

// How the connection's attachment reached the database: "TCPv4"/"TCPv6"
// through a server, empty with the embedded engine.
inline QString Protocolo(TConexao& con) {
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd(QStringLiteral("SELECT MON$REMOTE_PROTOCOL AS P FROM MON$ATTACHMENTS"
                            " WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    q.Open();
    return q.FieldAsString(QStringLiteral("P")).trimmed();
}

// Sales per seller (name, orders, total), one line a seller, largest first.
inline QStringList Figuras(TConexao& con) {
    TQuery q(con.getBancoDados(), con.getTransaction());
    q.SQLAdd(QStringLiteral("SELECT V.NOME, COUNT(*) AS N, SUM(C.TOTALPEDIDO) AS T FROM PEDIDOC C"));
    q.SQLAdd(QStringLiteral("JOIN VENDEND V ON V.CODVENDEDOR = C.CODVENDEDOR GROUP BY V.NOME ORDER BY 3 DESC, 1"));
    q.Open();
    QStringList linhas;
    for (; !q.Eof(); q.Next())
        linhas << q.FieldAsString(QStringLiteral("NOME")) + u'|' + QString::number(q.FieldAsInteger(QStringLiteral("N"))) +
                      u'|' + QString::number(q.FieldAsFloat(QStringLiteral("T")), 'f', 2);
    return linhas;
}

}  // namespace leituras
