/*
 * TBancoDados attaches to the database named by its name and "name=value" parameter lines and
 * detaches it. TTransacao starts and rolls back a read-only transaction on the attachment its
 * default database holds. Both keep a locked set of registered users. Close and Rollback tell
 * those users before the handles go, and the destructors tell them the object itself is gone. The
 * attachment handle is swapped only under FTravaHandle, so CancelarOperacao on another thread sees
 * either the old handle or none.
 */
#include "db/TBancoDados.h"

#include "db/ErroBanco.h"
#include "db/FbApi.h"

#include <QFile>
#include <utility>
#include <vector>

using namespace Firebird;

namespace {

// Transaction parameters of the shared transaction: read only, read committed
// reading the latest committed version (never waits on writers).
const unsigned char TPB_LEITURA[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                     isc_tpb_rec_version, isc_tpb_nowait};

// The reply is the item tag, a two-byte little-endian length, then the value in little-endian
// bytes. For example, tag, 1, 0, 3 gives dialect 3. A failed call or another tag gives 3, and a
// value of 0 gives 1.
int DialetoDoBanco(IAttachment* att) {
    fb::Status st;
    const unsigned char pedido[] = {isc_info_db_sql_dialect, isc_info_end};
    unsigned char resposta[32] = {};
    att->getInfo(&st, sizeof pedido, pedido, sizeof resposta, resposta);
    if (st.failed() || resposta[0] != isc_info_db_sql_dialect) return 3;
    const int len = resposta[1] | (resposta[2] << 8);
    int valor = 0;
    for (int i = 0; i < len && i < 4; ++i) valor |= resposta[3 + i] << (8 * i);
    return valor > 0 ? valor : 1;  // databases older than dialects report nothing: dialect 1
}

}  // namespace

// ---------------------------------------------------------------------------

void TListaUsuarios::Registrar(TUsuarioConexao* u) {
    std::lock_guard trava(FTrava);
    FUsuarios.insert(u);
}

void TListaUsuarios::Desregistrar(TUsuarioConexao* u) {
    std::lock_guard trava(FTrava);
    FUsuarios.erase(u);
}

std::set<TUsuarioConexao*> TListaUsuarios::Usuarios() const {
    std::lock_guard trava(FTrava);
    return FUsuarios;
}

TBancoDados::TBancoDados() = default;

// Close runs first so the default transaction is rolled back while both objects still exist. The
// transaction's back pointer is cleared only if it still points here.
TBancoDados::~TBancoDados() {
    Close();
    if (FDefaultTransaction && FDefaultTransaction->DefaultDatabase() == this)
        FDefaultTransaction->setDefaultDatabase(nullptr);
    for (auto* u : Usuarios()) u->ObjetoDestruido(this);
}


void TBancoDados::CancelarOperacao() {
    // A reference of our own, so a detach on the other thread meanwhile
    // leaves a valid (detached) object to call.
    IAttachment* att = nullptr;
    {
        std::lock_guard trava(FTravaHandle);
        att = FHandle.get();
        // The extra reference is taken under the lock, so Close cannot release the last reference
        // between reading the pointer and using it.
        if (att) att->addRef();
    }
    if (!att) return;
    fb::Status st;
    att->cancelOperation(&st, fb_cancel_raise);
    att->release();
}

void TBancoDados::Open() {
    // Open never reattaches while a handle is held, even one marked lost; Close must come first.
    if (FHandle) return;
    fb::Status st;
    // Attachment parameters from the "name=value" lines.
    fb::Ref<IXpbBuilder> dpb(fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    if (st.failed()) fb::Lancar(st.get(), false);
    for (const QString& linha : FParams) {
        // In a line without "=", left(-1) yields the whole line as the name and the value is
        // empty. Names are trimmed and case-insensitive; values keep their spaces, except for the
        // timeout.
        const int igual = linha.indexOf('=');
        const QString nome = linha.left(igual).trimmed().toLower();
        const QByteArray valor = igual < 0 ? QByteArray() : linha.mid(igual + 1).toUtf8();
        if (nome == QLatin1String("connect_timeout")) {
            // Seconds the client library waits for the server: the TCP
            // connect and the protocol's opening exchange together.
            bool ok = false;
            const int segundos = QString::fromUtf8(valor).trimmed().toInt(&ok);
            // A timeout of "abc", "0" or "-5" raises instead of leaving the library's default.
            if (!ok || segundos <= 0) throw TErroBanco("Parâmetro de conexão inválido: " + linha.toStdString());
            dpb->insertInt(&st, isc_dpb_connect_timeout, segundos);
            if (st.failed()) fb::Lancar(st.get(), false);
            continue;
        }
        unsigned char tag;
        if (nome == QLatin1String("user_name"))
            tag = isc_dpb_user_name;
        else if (nome == QLatin1String("password"))
            tag = isc_dpb_password;
        else if (nome.isEmpty())
            continue;
        else
            throw TErroBanco("Parâmetro de conexão não suportado: " + nome.toStdString());
        if (valor.isEmpty()) continue;  // no user name: the engine's own default
        dpb->insertString(&st, tag, valor.constData());
        if (st.failed()) fb::Lancar(st.get(), false);
    }
    // The buffer belongs to dpb, which lives until the end of Open, after attachDatabase has read
    // it.
    const unsigned dpbLen = dpb->getBufferLength(&st);
    const unsigned char* dpbBuf = dpb->getBuffer(&st);

    fb::Ref<IProvider> prov(fb::master()->getDispatcher());
    // The path is converted with the local file-name encoding.
    const QByteArray nome = QFile::encodeName(FDatabaseName);
    fb::Ref<IAttachment> att(prov->attachDatabase(&st, nome.constData(), dpbLen, dpbBuf));
    if (st.failed()) fb::Lancar(st.get(), false);
    {
        std::lock_guard trava(FTravaHandle);
        FHandle = std::move(att);
    }
    FPerdida = false;
    // SQLDialect follows the database's dialect, capped at 3. A dialect 1 database prepares in 1.
    FDBSQLDialect = DialetoDoBanco(FHandle.get());
    FSQLDialect = FDBSQLDialect < 3 ? FDBSQLDialect : 3;
}

void TBancoDados::Close() {
    // The rollback comes before the users are told and before the detach, because the transaction
    // lives on this attachment.
    if (FDefaultTransaction && FDefaultTransaction->InTransaction()) FDefaultTransaction->Rollback();
    for (auto* u : Usuarios()) u->ConexaoEncerrada();
    if (!FHandle) return;
    fb::Ref<IAttachment> handle;
    {
        std::lock_guard trava(FTravaHandle);
        handle = std::move(FHandle);
    }
    fb::Status st;
    // A successful detach has released the interface, so the reference is only forgotten. A failed
    // detach still has our reference, so it is released.
    handle->detach(&st);
    if (st.failed())
        handle.reset();  // a lost connection cannot detach; drop the handle
    else
        handle.forget();  // released by the detach
    FPerdida = false;
    // Both dialects go back to 3, the value used before any attach.
    FSQLDialect = 3;
    FDBSQLDialect = 3;
}

bool TBancoDados::Connected() const { return FHandle && !FPerdida; }

// ---------------------------------------------------------------------------

TTransacao::TTransacao() = default;

TTransacao::~TTransacao() {
    Rollback();
    if (FDefaultDatabase && FDefaultDatabase->DefaultTransaction() == this)
        FDefaultDatabase->setDefaultTransaction(nullptr);
    for (auto* u : Usuarios()) u->ObjetoDestruido(this);
}


void TTransacao::StartTransaction() {
    // A second start raises rather than replacing, and so leaking, the active handle.
    if (FHandle) throw TErroBanco("A transação já está ativa.");
    if (!FDefaultDatabase || !FDefaultDatabase->Handle())
        throw TErroBanco("A transação não tem um banco de dados conectado.");
    fb::Status st;
    fb::Ref<ITransaction> t(FDefaultDatabase->Handle()->startTransaction(&st, sizeof TPB_LEITURA, TPB_LEITURA));
    if (st.failed()) {
        try {
            fb::Lancar(st.get());
        } catch (const TConexaoPerdida&) {
            FDefaultDatabase->MarcarConexaoPerdida();
            throw;
        }
    }
    FHandle = std::move(t);
}

void TTransacao::Notificar() {
    for (auto* u : Usuarios()) u->ConexaoEncerrada();
}

void TTransacao::Rollback() {
    // The users are told even when no transaction is active.
    Notificar();
    if (!FHandle) return;
    fb::Status st;
    FHandle->rollback(&st);
    if (st.failed())
        FHandle.reset();  // the handle is dropped all the same
    else
        FHandle.forget();  // released by the rollback
}
