#pragma once
// Errors of the database layer. Every database error carries the client
// library's own text; an error that means the connection to the database is
// gone (network cut, server shut down or restarted, attachment killed) is a
// TConexaoPerdida, so a caller can reconnect instead of failing again.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>
#include <QString>

namespace Firebird {
class IStatus;
class CheckStatusWrapper;
}  // namespace Firebird

class TErroBanco : public std::runtime_error {
public:
    TErroBanco(const std::string& texto, std::vector<intptr_t> codigos = {}, int erroSistema = 0)
        : std::runtime_error(texto), FCodigos(std::move(codigos)), FErroSistema(erroSistema) {}
    // The GDS error codes of the status vector, in order (empty for our own errors).
    const std::vector<intptr_t>& Codigos() const { return FCodigos; }
    bool Contem(intptr_t codigo) const;
    // The operating system's error the status vector carries (the errno of a
    // file the engine could not open, of a refused TCP connection), as an
    // errno value; 0 when it carries none.
    int ErroSistema() const { return FErroSistema; }

private:
    std::vector<intptr_t> FCodigos;
    int FErroSistema = 0;
};

class TConexaoPerdida : public TErroBanco {
public:
    using TErroBanco::TErroBanco;
};

// True when the status codes mean the attachment can no longer be used.
bool CodigosConexaoPerdida(const std::vector<intptr_t>& codigos);
// True when `erro` is (or reports) a lost connection.
bool ErroConexaoPerdida(const std::exception& erro);
// True when `erro` is the engine refusing a text longer than the column or
// parameter it goes to ("string right truncation").
bool ErroTruncamentoTexto(const std::exception& erro);
// The error's text, and for a database error the client library's codes
// after it: "... (código Firebird 335544721, 335544726)".
QString DescreverErroBanco(const std::exception& erro);

namespace fb {
// The error codes and the formatted text of a failed status.
std::vector<intptr_t> CodigosDoStatus(const intptr_t* vetor);
// The first operating system error of a status vector as an errno value (a
// Windows error code is turned into its errno counterpart where one exists);
// 0 when there is none.
int ErroSistemaDoStatus(const intptr_t* vetor);
std::string TextoDoStatus(Firebird::CheckStatusWrapper* status);
// Raises the status as TErroBanco, or TConexaoPerdida when it says the
// connection was lost and `conexaoAberta` (only an open attachment can be lost).
[[noreturn]] void Lancar(Firebird::CheckStatusWrapper* status, bool conexaoAberta = true);
}  // namespace fb
