#include "db/ErroBanco.h"

#include "db/FbApi.h"
#include "db/TextoBanco.h"

#include <algorithm>
#include <cerrno>
#include <QByteArray>
#include <QStringList>

namespace fb {

std::vector<intptr_t> CodigosDoStatus(const intptr_t* v) {
    // The vector is a list of clusters: isc_arg_gds <code>, isc_arg_string <ptr>, ...
    std::vector<intptr_t> codigos;
    if (!v) return codigos;
    while (*v != isc_arg_end) {
        const intptr_t tipo = v[0];
        if (tipo == isc_arg_gds) codigos.push_back(v[1]);
        v += (tipo == isc_arg_cstring) ? 3 : 2;
    }
    return codigos;
}

namespace {

// A server sends the system's error over the network as its text, not as a
// number, in the server's language (English for a Linux service; a Windows
// server in Portuguese words it in Portuguese, in its 8-bit code page): the
// texts of the errors the user is told apart.
int ErroSistemaDoTexto(const char* texto) {
    if (!texto) return 0;
    QString t = DecodificarTextoBanco(QByteArray(texto)).trimmed().toLower();
    while (t.endsWith(u'.')) t.chop(1);
    static const struct {
        const char16_t* texto;
        int erro;
    } conhecidos[] = {
        {u"no such file or directory", ENOENT},
        {u"the system cannot find the file specified", ENOENT},
        {u"the system cannot find the path specified", ENOENT},
        {u"o sistema não pode encontrar o arquivo especificado", ENOENT},
        {u"o sistema não pode encontrar o caminho especificado", ENOENT},
        {u"not a directory", ENOTDIR},
        {u"permission denied", EACCES},
        {u"access is denied", EACCES},
        {u"acesso negado", EACCES},
        {u"operation not permitted", EPERM},
        {u"read-only file system", EROFS},
    };
    for (const auto& c : conhecidos)
        if (t == QStringView(c.texto)) return c.erro;
    return 0;
}

}  // namespace

int ErroSistemaDoStatus(const intptr_t* v) {
    if (!v) return 0;
    while (*v != isc_arg_end) {
        const intptr_t tipo = v[0];
        if (tipo == isc_arg_unix) return int(v[1]);
        if (tipo == isc_arg_interpreted) {
            if (const int erro = ErroSistemaDoTexto(reinterpret_cast<const char*>(v[1]))) return erro;
        }
        if (tipo == isc_arg_win32) {
            // The few Windows codes the texts for the user tell apart.
            switch (v[1]) {
            case 2:  // ERROR_FILE_NOT_FOUND
            case 3:  // ERROR_PATH_NOT_FOUND
                return ENOENT;
            case 5:  // ERROR_ACCESS_DENIED
                return EACCES;
            case 19:  // ERROR_WRITE_PROTECT
                return EROFS;
            default:
                return 0;
            }
        }
        v += (tipo == isc_arg_cstring) ? 3 : 2;
    }
    return 0;
}

std::string TextoDoStatus(Firebird::CheckStatusWrapper* status) {
    char buffer[2048];
    const unsigned n = util()->formatStatus(buffer, sizeof buffer, status);
    std::string texto(buffer, std::min<unsigned>(n, sizeof buffer));
    // formatStatus ends every line with a line break; drop the trailing ones.
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r' || texto.back() == '\0'))
        texto.pop_back();
    if (texto.empty()) texto = "Erro desconhecido do banco de dados.";
    return texto;
}

void Lancar(Firebird::CheckStatusWrapper* status, bool conexaoAberta) {
    auto codigos = CodigosDoStatus(status->getErrors());
    const int sistema = ErroSistemaDoStatus(status->getErrors());
    auto texto = TextoDoStatus(status);
    if (conexaoAberta && CodigosConexaoPerdida(codigos)) throw TConexaoPerdida(texto, std::move(codigos), sistema);
    throw TErroBanco(texto, std::move(codigos), sistema);
}

}  // namespace fb

bool TErroBanco::Contem(intptr_t codigo) const {
    return std::find(FCodigos.begin(), FCodigos.end(), codigo) != FCodigos.end();
}

bool CodigosConexaoPerdida(const std::vector<intptr_t>& codigos) {
    static const intptr_t perdida[] = {
        isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
        isc_conn_lost,     isc_shutdown,     isc_att_shutdown,  isc_bad_db_handle,
    };
    for (auto c : codigos)
        if (std::find(std::begin(perdida), std::end(perdida), c) != std::end(perdida)) return true;
    return false;
}

bool ErroConexaoPerdida(const std::exception& erro) {
    if (dynamic_cast<const TConexaoPerdida*>(&erro)) return true;
    if (auto* e = dynamic_cast<const TErroBanco*>(&erro)) return CodigosConexaoPerdida(e->Codigos());
    return false;
}

bool ErroTruncamentoTexto(const std::exception& erro) {
    auto* e = dynamic_cast<const TErroBanco*>(&erro);
    return e && e->Contem(isc_string_truncation);
}

QString DescreverErroBanco(const std::exception& erro) {
    QString texto = QString::fromUtf8(erro.what());
    auto* e = dynamic_cast<const TErroBanco*>(&erro);
    if (!e || e->Codigos().empty()) return texto;
    QStringList codigos;
    for (const intptr_t c : e->Codigos()) codigos << QString::number(qint64(c));
    return texto + QStringLiteral(" (código Firebird %1)").arg(codigos.join(QStringLiteral(", ")));
}
