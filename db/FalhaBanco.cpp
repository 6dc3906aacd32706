/*
 * Turns a database error into one of the TFalhaBanco kinds and a Portuguese message for the user.
 * ClassificarFalhaBanco checks the status codes in a fixed order of priority, and uses the
 * operating system error only to tell file-open failures apart. TextoFalhaBanco classifies an
 * exception and passes the kind to Texto, which names the database through NomeDoBanco as local or
 * remote. Exceptions that are not TErroBanco keep their own text.
 */
#include "db/FalhaBanco.h"

#include "db/ErroBanco.h"
#include "db/FbApi.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>

namespace {

// True when any code of the status is one of `procurados`; the order of either list does not
// matter, and empty codes give false.
bool ContemAlgum(const std::vector<intptr_t>& codigos, std::initializer_list<intptr_t> procurados) {
    return std::any_of(codigos.begin(), codigos.end(), [&](intptr_t c) {
        return std::find(procurados.begin(), procurados.end(), c) != procurados.end();
    });
}

// The database as the user configured it, for the texts below.
struct NomeDoBanco {
    // True only when LocRem is exactly "R"; any other value, including empty, counts as local.
    bool Remoto;
    QString Caminho;   // "/srv/loja.fdb"
    QString Servidor;  // "srv01" (remote only)

    explicit NomeDoBanco(const TParametrosConexao& p)
        : Remoto(p.LocRem == QLatin1String("R")), Caminho(p.CaminhoBanco), Servidor(p.Servidor) {}

    // ` no servidor "srv01"` for a remote database, nothing for a local one.
    QString NoServidor() const {
        // The leading space lets this be appended straight after a word, as in "O Firebird%2".
        return Remoto ? QStringLiteral(" no servidor \"%1\"").arg(Servidor) : QString();
    }
    // `"/srv/loja.fdb" no servidor "srv01"` or `"/srv/loja.fdb"`.
    QString Banco() const { return QStringLiteral("\"%1\"").arg(Caminho) + NoServidor(); }
};

// `textoCliente` is used only for Outra, and `codigos` only to tell a configuration refusal from a
// file permission refusal.
QString Texto(TFalhaBanco falha, const NomeDoBanco& b, const TParametrosConexao& p, const std::vector<intptr_t>& codigos,
              const QString& textoCliente) {
    const QString banco = b.Banco();
    switch (falha) {
    case TFalhaBanco::ArquivoNaoEncontrado:
        if (b.Remoto)
            return QStringLiteral(
                       "O banco de dados \"%1\" não foi encontrado no servidor \"%2\".\n"
                       "Verifique o caminho do banco nas configurações (é o caminho do arquivo no próprio servidor) "
                       "e se o arquivo não foi movido, renomeado ou apagado.")
                .arg(b.Caminho, b.Servidor);
        return QStringLiteral(
                   "O banco de dados \"%1\" não foi encontrado neste computador.\n"
                   "Verifique o caminho do banco nas configurações, se o arquivo não foi movido, renomeado ou "
                   "apagado e se o disco ou a pasta onde ele fica está acessível.")
            .arg(b.Caminho);
    case TFalhaBanco::AcessoNegado:
        // An isc_conf_access_denied comes from the server's configuration refusing the path, not
        // from file permissions, so it gets its own text.
        if (ContemAlgum(codigos, {isc_conf_access_denied}))
            return QStringLiteral(
                       "O Firebird%2 não permite abrir o banco de dados \"%1\" nesse caminho.\n"
                       "Verifique o caminho do banco nas configurações e, com o responsável pelo servidor, a opção "
                       "DatabaseAccess do firebird.conf.")
                .arg(b.Caminho, b.NoServidor());
        return QStringLiteral(
                   "Sem permissão para abrir o banco de dados %1.\n"
                   "Verifique as permissões do arquivo e da sua pasta%2: o serviço do Firebird precisa ler e "
                   "gravar o arquivo.")
            .arg(banco, b.Remoto ? QStringLiteral(" no servidor") : QString());
    case TFalhaBanco::SemPermissao:
        return QStringLiteral(
                   "O usuário \"%1\" não tem permissão para ler os dados do banco de dados %2.\n"
                   "Verifique o usuário nas configurações ou peça ao responsável pelo banco que dê a esse "
                   "usuário permissão de leitura.")
            .arg(p.Usuario, banco);
    case TFalhaBanco::LoginRecusado:
        // %3 is empty for a local database; for a remote one it reads "O Firebird no servidor
        // "srv01" recusou".
        return QStringLiteral(
                   "O Firebird%3 recusou o usuário \"%1\" ou a senha ao abrir o banco de dados \"%2\".\n"
                   "Verifique o usuário e a senha do banco de dados nas configurações (a senha diferencia "
                   "maiúsculas de minúsculas).")
            .arg(p.Usuario, b.Caminho, b.NoServidor());
    case TFalhaBanco::ServidorNaoResponde:
        if (b.Remoto)
            return QStringLiteral(
                       "O servidor \"%1\" não respondeu ao pedido de conexão com o banco de dados \"%2\".\n"
                       "Verifique o nome do servidor nas configurações, se o computador \"%1\" está ligado e na "
                       "rede, se o serviço do Firebird está em execução nele e se um firewall não bloqueia a "
                       "porta do Firebird (normalmente 3050).")
                .arg(b.Servidor, b.Caminho);
        return QStringLiteral(
                   "O Firebird deste computador não respondeu ao pedido de conexão com o banco de dados \"%1\".\n"
                   "Verifique se o serviço do Firebird está em execução neste computador.")
            .arg(b.Caminho);
    case TFalhaBanco::ConexaoPerdida:
        if (b.Remoto)
            return QStringLiteral(
                       "A conexão com o banco de dados \"%1\" no servidor \"%2\" foi interrompida.\n"
                       "Verifique a rede entre este computador e o servidor e se o serviço do Firebird continua "
                       "em execução nele.")
                .arg(b.Caminho, b.Servidor);
        return QStringLiteral(
                   "A conexão com o banco de dados \"%1\" foi interrompida.\n"
                   "Verifique se o serviço do Firebird continua em execução neste computador.")
            .arg(b.Caminho);
    case TFalhaBanco::BancoDesligado:
        return QStringLiteral(
                   "O banco de dados %1 está desligado para manutenção (shutdown).\n"
                   "Aguarde o fim da manutenção ou peça ao responsável pelo banco que o coloque de volta em uso.")
            .arg(banco);
    case TFalhaBanco::ArquivoInvalido:
        return QStringLiteral(
                   "O arquivo \"%1\"%2 não é um banco de dados que este Firebird consiga abrir.\n"
                   "Verifique se o caminho do banco nas configurações aponta para o banco de dados da loja e "
                   "se a versão do Firebird é a dele.")
            .arg(b.Caminho, b.NoServidor());
    // Breaks out of the switch to the generic text, which puts the client library's own message
    // after the database name.
    case TFalhaBanco::Outra:
        break;
    }
    return QStringLiteral("Erro no banco de dados %1:\n%2").arg(banco, textoCliente);
}

}  // namespace

TFalhaBanco ClassificarFalhaBanco(const std::vector<intptr_t>& codigos, int erroSistema, bool conexaoAberta) {
    // An error with no codes, one raised by the program itself, cannot be classified.
    if (codigos.empty()) return TFalhaBanco::Outra;
    // Shut down first: an attachment ended by a shutdown also says it was lost.
    if (ContemAlgum(codigos, {isc_shutdown, isc_shutinprog})) return TFalhaBanco::BancoDesligado;
    // Checked before the network codes: a refused login is reported as such even if other codes
    // come with it.
    if (ContemAlgum(codigos, {isc_login, isc_login_error})) return TFalhaBanco::LoginRecusado;
    // The same network codes mean "nobody answered" while attaching and "the
    // connection broke" once attached.
    if (conexaoAberta && CodigosConexaoPerdida(codigos)) return TFalhaBanco::ConexaoPerdida;
    // With an open connection, isc_network_error already returned at the previous test, so here it
    // means the server did not answer the attach.
    if (ContemAlgum(codigos, {isc_network_error, isc_net_connect_err, isc_net_connect_listen_err, isc_net_lookup_err,
                              isc_net_init_error}))
        return TFalhaBanco::ServidorNaoResponde;
    // These still mean a broken connection without an open attachment. isc_net_server_shutdown is
    // not in CodigosConexaoPerdida, so it reaches this test even when attached.
    if (ContemAlgum(codigos, {isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost,
                              isc_att_shutdown, isc_net_server_shutdown}))
        return TFalhaBanco::ConexaoPerdida;
    if (ContemAlgum(codigos, {isc_conf_access_denied})) return TFalhaBanco::AcessoNegado;
    // The I/O codes alone do not say why the open failed, so the system error decides. For
    // example, ENOENT read from "No such file or directory" gives ArquivoNaoEncontrado, while an
    // I/O error with no known system error stays Outra.
    if (ContemAlgum(codigos, {isc_io_error, isc_io_open_err, isc_io_access_err})) {
        switch (erroSistema) {
        case ENOENT:
        case ENOTDIR:
            return TFalhaBanco::ArquivoNaoEncontrado;
        case EACCES:
        case EPERM:
        case EROFS:
            return TFalhaBanco::AcessoNegado;
        default:
            return TFalhaBanco::Outra;
        }
    }
    // Missing read rights of the database user, which is distinct from AcessoNegado on the file
    // itself.
    if (ContemAlgum(codigos, {isc_no_priv})) return TFalhaBanco::SemPermissao;
    if (ContemAlgum(codigos, {isc_bad_db_format, isc_wrong_ods})) return TFalhaBanco::ArquivoInvalido;
    return TFalhaBanco::Outra;
}

TFalhaBanco ClassificarFalhaBanco(const std::exception& erro) {
    auto* e = dynamic_cast<const TErroBanco*>(&erro);
    if (!e) return TFalhaBanco::Outra;
    // Whether the connection was open is taken from the exception's type: Lancar throws
    // TConexaoPerdida only when conexaoAberta is set and the codes mean a lost connection.
    return ClassificarFalhaBanco(e->Codigos(), e->ErroSistema(), dynamic_cast<const TConexaoPerdida*>(e) != nullptr);
}

QString TextoFalhaBanco(const std::exception& erro, const TParametrosConexao& parametros) {
    const QString texto = QString::fromUtf8(erro.what());
    auto* e = dynamic_cast<const TErroBanco*>(&erro);
    // Not a database error: it keeps its own text, or gets a fixed text when its own is empty.
    if (!e) return texto.isEmpty() ? QStringLiteral("Erro desconhecido.") : texto;
    return Texto(ClassificarFalhaBanco(erro), NomeDoBanco(parametros), parametros, e->Codigos(), texto);
}
