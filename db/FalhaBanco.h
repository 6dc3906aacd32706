#pragma once
// What the user reads when the database fails: the common Firebird failures
// told in Portuguese, naming the database as it is configured (server and
// path, never the password) and what to check. The client library's own text
// and codes are for the error log (TConexao::DescreverErro); the box, the
// views' tooltip and the connection window show these texts.
#include "db/TParametrosConexao.h"

#include <cstdint>
#include <exception>
#include <vector>
#include <QString>

// The kinds of failure the user is told apart.
enum class TFalhaBanco {
    ArquivoNaoEncontrado,  // no file at that path (on the server, or on this computer)
    AcessoNegado,          // the file is there but may not be opened (permissions)
    SemPermissao,          // attached, but the user may not read the tables
    LoginRecusado,         // user name or password refused
    ServidorNaoResponde,   // no server answered the attach (down, unreachable, blocked, unknown name)
    ConexaoPerdida,        // an open connection broke (network cut, server stopped, attachment killed)
    BancoDesligado,        // the database is shut down for maintenance
    ArquivoInvalido,       // the file is not a database this engine opens
    Outra,                 // anything else: the client library's text with a short lead
};

// The kind of failure from the status vector's codes (in order), the system
// error it carries (errno, 0 for none) and whether the connection was open
// when it happened (an error of a statement rather than of the attach).
TFalhaBanco ClassificarFalhaBanco(const std::vector<intptr_t>& codigos, int erroSistema, bool conexaoAberta);
TFalhaBanco ClassificarFalhaBanco(const std::exception& erro);

// The text for the user: one line saying what failed, with the database
// named as `parametros` configure it, and one saying what to check. An error
// that is not the database's (our own Portuguese messages) is its own text.
QString TextoFalhaBanco(const std::exception& erro, const TParametrosConexao& parametros);
