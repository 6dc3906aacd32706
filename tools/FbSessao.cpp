/*
 * Wraps the Firebird object API for bulk writing. A TFbSessao holds one attachment and one
 * read-write transaction: Criar or Anexar opens the database and starts the transaction, Executar
 * runs plain statements in it, Commit closes it and starts the next, and Fechar commits and
 * detaches. A TInsercao prepares a parameterised statement on the session and reads its input
 * metadata into a table of type, offsets, length and scale per parameter. It fills one message
 * buffer from that table and executes with whatever transaction the session holds at that moment.
 * Every failed status becomes an exception through fb::Lancar.
 */
#include "tools/FbSessao.h"

#include "db/ErroBanco.h"

#include <QFile>
#include <cmath>
#include <cstring>

using namespace Firebird;

namespace {

// Bulk loading: no undo log for the transaction (nothing is rolled back
// piecemeal), waiting on conflicts as a normal writer does.
const unsigned char TPB_ESCRITA[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait,
                                     isc_tpb_no_auto_undo};

// Several calls may share one status before this check, so the first failure among them is
// reported here.
void Conferir(fb::Status& st) {
    if (st.failed()) fb::Lancar(st.get());
}

}  // namespace

// The DPB fixes the user, 8 KiB pages, the requested dialect and force_write 0, which turns off
// synchronous writes for the new file.
TFbSessao TFbSessao::Criar(const QString& caminho, int dialeto) {
    fb::Status st;
    fb::Ref<IXpbBuilder> dpb(fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    Conferir(st);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertInt(&st, isc_dpb_page_size, 8192);
    dpb->insertInt(&st, isc_dpb_sql_dialect, dialeto);
    dpb->insertInt(&st, isc_dpb_force_write, 0);
    Conferir(st);
    fb::Ref<IProvider> prov(fb::master()->getDispatcher());
    // Converts the path to the local 8-bit file-name encoding that the C API expects.
    const QByteArray nome = QFile::encodeName(caminho);
    TFbSessao s;
    s.FAnexo.reset(prov->createDatabase(&st, nome.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    if (st.failed()) fb::Lancar(st.get(), false);
    s.FDialeto = dialeto;
    // Starts the transaction at once, so Executar and TInsercao work as soon as the session is
    // returned.
    s.Iniciar();
    return s;
}

TFbSessao TFbSessao::Anexar(const QString& nomeBanco, const QString& usuario, const QString& senha) {
    fb::Status st;
    fb::Ref<IXpbBuilder> dpb(fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    Conferir(st);
    // Empty credentials are left out of the DPB entirely rather than sent as empty strings.
    if (!usuario.isEmpty()) dpb->insertString(&st, isc_dpb_user_name, usuario.toUtf8().constData());
    if (!senha.isEmpty()) dpb->insertString(&st, isc_dpb_password, senha.toUtf8().constData());
    Conferir(st);
    fb::Ref<IProvider> prov(fb::master()->getDispatcher());
    const QByteArray nome = QFile::encodeName(nomeBanco);
    TFbSessao s;
    s.FAnexo.reset(prov->attachDatabase(&st, nome.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    if (st.failed()) fb::Lancar(st.get(), false);
    // Statements in the database's own dialect.
    const unsigned char pedido[] = {isc_info_db_sql_dialect, isc_info_end};
    // An info reply holds the item tag, a two-byte little-endian length, then the value, so
    // resp[3] is the dialect byte. For example {isc_info_db_sql_dialect, 1, 0, 3} gives 3. Any
    // failure or other tag falls back to 3.
    unsigned char resp[16] = {};
    s.FAnexo->getInfo(&st, sizeof pedido, pedido, sizeof resp, resp);
    s.FDialeto = (!st.failed() && resp[0] == isc_info_db_sql_dialect) ? resp[3] : 3;
    s.Iniciar();
    return s;
}

void TFbSessao::Iniciar() {
    fb::Status st;
    FTransacao.reset(FAnexo->startTransaction(&st, sizeof TPB_ESCRITA, TPB_ESCRITA));
    Conferir(st);
}

// After a successful rollback or detach the handle is dropped with forget instead of being
// released again. st.clear() keeps a rollback failure from being read as a detach failure.
TFbSessao::~TFbSessao() {
    fb::Status st;
    if (FTransacao) {
        FTransacao->rollback(&st);
        if (!st.failed()) FTransacao.forget();
        FTransacao.reset();
        st.clear();
    }
    if (FAnexo) {
        FAnexo->detach(&st);
        if (!st.failed()) FAnexo.forget();
        FAnexo.reset();
    }
}

void TFbSessao::Executar(const QString& sql) { Executar(sql.toUtf8()); }

// No input or output metadata is passed, so the statement must carry no parameters and return no
// rows. The bytes are sent as given, in the session's dialect.
void TFbSessao::Executar(const QByteArray& sql) {
    fb::Status st;
    FAnexo->execute(&st, FTransacao.get(), 0, sql.constData(), unsigned(FDialeto), nullptr, nullptr, nullptr,
                    nullptr);
    Conferir(st);
}

// The transaction pointer changes here. TInsercao reads it again at every execution, so prepared
// statements keep working across commits.
void TFbSessao::Commit() {
    fb::Status st;
    FTransacao->commit(&st);
    Conferir(st);
    FTransacao.forget();
    Iniciar();
}

// Both references end empty, so the destructor afterwards does nothing. If the commit throws,
// detach is skipped and the destructor rolls back and detaches instead.
void TFbSessao::Fechar() {
    fb::Status st;
    FTransacao->commit(&st);
    Conferir(st);
    FTransacao.forget();
    FAnexo->detach(&st);
    Conferir(st);
    FAnexo.forget();
}

// ---------------------------------------------------------------------------

TInsercao::TInsercao(TFbSessao& sessao, const QString& sql) : FSessao(sessao) {
    fb::Status st;
    const QByteArray texto = sql.toUtf8();
    // Prepared in the session's current transaction and dialect. The metadata is prefetched so the
    // input description below needs no further round trip.
    FStmt.reset(sessao.Anexo()->prepare(&st, sessao.Transacao(), 0, texto.constData(), unsigned(sessao.Dialeto()),
                                        IStatement::PREPARE_PREFETCH_METADATA));
    Conferir(st);
    FMeta.reset(FStmt->getInputMetadata(&st));
    Conferir(st);
    const unsigned n = FMeta->getCount(&st);
    for (unsigned i = 0; i < n; ++i)
        FCampos.push_back({FMeta->getType(&st, i) & ~1u, FMeta->getOffset(&st, i), FMeta->getNullOffset(&st, i),
                           FMeta->getLength(&st, i), FMeta->getScale(&st, i)});
    Conferir(st);
    // One zero-filled buffer of the full message length. Every parameter is then set to null, so
    // one left unset is sent as NULL.
    FBuffer.assign(FMeta->getMessageLength(&st), 0);
    for (unsigned i = 0; i < n; ++i) Nulo(i);
}

TInsercao::~TInsercao() {
    if (FStmt) {
        fb::Status st;
        FStmt->free(&st);
        if (!st.failed()) FStmt.forget();
    }
}

// Every setter goes through here, which writes the null indicator as 0 before the value bytes.
// at() throws std::out_of_range for an index past the parameter count.
unsigned char* TInsercao::Valor(unsigned i) {
    const short naoNulo = 0;
    std::memcpy(FBuffer.data() + FCampos.at(i).nullOffset, &naoNulo, sizeof naoNulo);
    return FBuffer.data() + FCampos[i].offset;
}

TInsercao& TInsercao::Nulo(unsigned i) {
    const short nulo = -1;
    std::memcpy(FBuffer.data() + FCampos.at(i).nullOffset, &nulo, sizeof nulo);
    return *this;
}

TInsercao& TInsercao::Texto(unsigned i, const QByteArray& bytes) {
    const Campo& c = FCampos.at(i);
    unsigned char* p = Valor(i);
    // CHAR parameters are space-padded to their declared length. For example, "01" in a CHAR(4) is
    // sent as "01  ".
    if (c.tipo == SQL_TEXT) {
        if (unsigned(bytes.size()) > c.tamanho) throw TErroBanco("texto longo demais para a coluna");
        std::memset(p, ' ', c.tamanho);
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
    } else if (c.tipo == SQL_VARYING) {
        // VARCHAR takes a 16-bit length prefix followed by the bytes.
        if (unsigned(bytes.size()) > c.tamanho) throw TErroBanco("texto longo demais para a coluna");
        const unsigned short n = static_cast<unsigned short>(bytes.size());
        std::memcpy(p, &n, sizeof n);
        std::memcpy(p + sizeof n, bytes.constData(), n);
    } else {
        throw TErroBanco("a coluna não é de texto");
    }
    return *this;
}

TInsercao& TInsercao::Numero(unsigned i, double v) {
    const Campo& c = FCampos.at(i);
    unsigned char* p = Valor(i);
    // Scaled integers hold v·10^-escala rounded to the nearest integer. For example, 2.5 into
    // NUMERIC(15,4), whose escala is -4, is stored as 25000. Floating columns below take v
    // unscaled.
    const double escalado = std::llround(v * std::pow(10.0, -c.escala));
    switch (c.tipo) {
    case SQL_SHORT: { const qint16 x = qint16(escalado); std::memcpy(p, &x, sizeof x); break; }
    case SQL_LONG: { const qint32 x = qint32(escalado); std::memcpy(p, &x, sizeof x); break; }
    case SQL_INT64: { const qint64 x = qint64(escalado); std::memcpy(p, &x, sizeof x); break; }
    case SQL_FLOAT: { const float x = float(v); std::memcpy(p, &x, sizeof x); break; }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: std::memcpy(p, &v, sizeof v); break;
    default: throw TErroBanco("a coluna não é numérica");
    }
    return *this;
}

TInsercao& TInsercao::Data(unsigned i, const QDate& d) {
    const Campo& c = FCampos.at(i);
    unsigned char* p = Valor(i);
    const ISC_DATE data = fb::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
    if (c.tipo == SQL_TYPE_DATE) {
        std::memcpy(p, &data, sizeof data);
    } else if (c.tipo == SQL_TIMESTAMP) {
        // A timestamp gets the encoded date with a zero time part, which is midnight.
        const ISC_TIMESTAMP ts{data, 0};
        std::memcpy(p, &ts, sizeof ts);
    } else {
        throw TErroBanco("a coluna não é de data");
    }
    return *this;
}

void TInsercao::Executar() {
    fb::Status st;
    FStmt->execute(&st, FSessao.Transacao(), FMeta.get(), FBuffer.data(), nullptr, nullptr);
    Conferir(st);
    // Resets every parameter to null, so each row must set again all its non-null values.
    for (unsigned i = 0; i < FCampos.size(); ++i) Nulo(i);
}
