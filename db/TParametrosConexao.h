#pragma once
// The plain connection settings the database layer works from: the six texts
// of the INI file's database section, given by the caller (db/ never reads the
// INI file itself).
#include <QString>

struct TParametrosConexao {
    QString LocRem;        // "R": the database is on a remote server
    QString Protocolo;     // remote protocol: "0" TCP/IP, "1" named pipe, "2" SPX
    QString Servidor;      // server name
    QString CaminhoBanco;  // path of the database file
    QString Usuario;
    QString Senha;
};
