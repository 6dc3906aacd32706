#include "db/ErroBanco.h"

#include "db/FbApi.h"

#include <algorithm>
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
    auto texto = TextoDoStatus(status);
    if (conexaoAberta && CodigosConexaoPerdida(codigos)) throw TConexaoPerdida(texto, std::move(codigos));
    throw TErroBanco(texto, std::move(codigos));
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
