/*
 * Runs one Firebird statement and keeps its whole result in memory for cursor-style reading. Abrir
 * turns the :Name text into positional form, prepares it on the bound attachment and transaction,
 * and packs the bound values into an input message whose types are rewritten to what is sent. It
 * fetches every row into byte buffers laid out by the output metadata, and the Field accessors
 * decode the current buffer's columns by name. Impl is registered with the attachment and
 * transaction, so it closes when they end. Names are checked against the current text, so
 * parameters are bound after the text that uses them.
 */
#include "db/TQuery.h"

#include "db/ErroBanco.h"
#include "db/FbApi.h"
#include "db/ParametrosSql.h"
#include "db/TBancoDados.h"
#include "db/TextoBanco.h"

#include <QHash>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Firebird;

namespace {

// A bound value: tipo says whether data or texto holds it. texto is already encoded as the
// database expects it (CodificarTextoBanco).
struct TValorParametro {
    enum Tipo { Data, Texto } tipo;
    QDate data;
    QByteArray texto;
};

// Where one output column lies in a fetched row buffer. tipo has the nullable bit cleared, so
// switches compare plain SQL types. escala is the NUMERIC scale, negative for decimals.
struct TColuna {
    QString nome;  // upper case, for lookups
    unsigned tipo = 0;
    int escala = 0;
    unsigned offset = 0, nullOffset = 0, tamanho = 0;
};

// memcpy rather than a cast, so a column's offset in the row buffer needs no alignment for T.
template <typename T>
T Ler(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Potencia10(2) is 100; zero or a negative n gives 1.
qint64 Potencia10(int n) {
    qint64 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

[[noreturn]] void Erro(const QString& texto) { throw TErroBanco(texto.toStdString()); }

}  // namespace

struct TQuery::Impl final : TUsuarioConexao {
    TBancoDados* banco = nullptr;
    TTransacao* transacao = nullptr;
    QStringList sql;
    QHash<QString, TValorParametro> valores;  // by upper-case name

    bool ativo = false;
    std::vector<TColuna> colunas;
    std::vector<QByteArray> linhas;  // every row, fetched at Open
    size_t atual = 0;
    bool eof = true;

    void ConexaoEncerrada() override { Fechar(); }
    // A destroyed attachment or transaction is forgotten, so the destructor does not deregister
    // from it and Abrir raises instead of using it.
    void ObjetoDestruido(const void* objeto) override {
        Fechar();
        if (objeto == banco) banco = nullptr;
        if (objeto == transacao) transacao = nullptr;
    }

    // Back to the closed state: Active false, Eof true, and no columns, so field reads raise.
    void Fechar() {
        ativo = false;
        colunas.clear();
        linhas.clear();
        atual = 0;
        eof = true;
    }

    // Raises the status; a lost connection also marks the attachment.
    [[noreturn]] void Falhar(fb::Status& st) {
        try {
            fb::Lancar(st.get());
        } catch (const TConexaoPerdida&) {
            if (banco) banco->MarcarConexaoPerdida();
            throw;
        }
    }

    // Translates the whole current text on each call: a name is accepted only if the lines added
    // so far contain it.
    void ConferirNome(const QString& nome) const {
        if (!TraduzirParametros(sql.join(u'\n')).Tem(nome))
            Erro(QStringLiteral("Parâmetro \"%1\" não existe na instrução SQL.").arg(nome));
    }

    void Abrir();
    const TColuna& Coluna(const QString& nome) const;
    // Null when the result has no rows; Nulo then reports null, so fields of an empty result read
    // as 0 or empty instead of raising.
    const char* Linha() const { return linhas.empty() ? nullptr : linhas[atual].constData(); }
    // The null indicator is a short; any nonzero value means null.
    bool Nulo(const TColuna& c, const char* linha) const {
        return !linha || Ler<short>(linha + c.nullOffset) != 0;
    }
};

void TQuery::Impl::Abrir() {
    // Closed first, so a failing Open leaves no rows from the previous run behind.
    Fechar();
    if (!banco) Erro(QStringLiteral("A consulta não está ligada a um banco de dados."));
    if (!transacao) Erro(QStringLiteral("A consulta não está ligada a uma transação."));
    if (!banco->Handle()) Erro(QStringLiteral("O banco de dados não está conectado."));
    if (!transacao->InTransaction()) transacao->StartTransaction();

    // pos.Nomes holds one name per positional marker, in order, so a name used twice fills two
    // slots with the same value.
    const TSqlPosicional pos = TraduzirParametros(sql.join(u'\n'));
    const QByteArray texto = CodificarTextoBanco(pos.Texto);
    IAttachment* att = banco->Handle();
    ITransaction* tra = transacao->Handle();

    fb::Status st;
    fb::Ref<IStatement> stmt(att->prepare(&st, tra, 0, texto.constData(), banco->SQLDialect(),
                                          IStatement::PREPARE_PREFETCH_METADATA));
    if (st.failed()) Falhar(st);

    // Input message: the statement's own description, with the type of each
    // bound parameter replaced by the type of the value we send (text as
    // VARCHAR, dates as DATE or TIMESTAMP); the engine converts from there.
    fb::Ref<IMessageMetadata> entrada(stmt->getInputMetadata(&st));
    if (st.failed()) Falhar(st);
    const unsigned nParam = entrada->getCount(&st);
    if (nParam != unsigned(pos.Nomes.size()))
        Erro(QStringLiteral("A instrução SQL tem %1 parâmetros posicionais; só parâmetros com nome são aceitos.")
                 .arg(nParam));
    std::vector<unsigned char> bufEntrada;
    if (nParam > 0) {
        fb::Ref<IMetadataBuilder> b(entrada->getBuilder(&st));
        if (st.failed()) Falhar(st);
        for (unsigned i = 0; i < nParam; ++i) {
            auto v = valores.constFind(pos.Nomes[int(i)]);
            if (v == valores.cend()) continue;  // not bound: sent as null
            if (v->tipo == TValorParametro::Texto) {
                // A text sent to a non-text slot gets character set 0, and the engine converts the
                // bytes itself; a text slot keeps its declared character set.
                const unsigned tipoOrig = entrada->getType(&st, i) & ~1u;
                b->setType(&st, i, SQL_VARYING);
                b->setSubType(&st, i, 0);
                b->setScale(&st, i, 0);
                // Declared length is this value's byte count, at least 1: "ABC" gives VARCHAR(3),
                // and an empty text gives VARCHAR(1) with length 0 written below.
                b->setLength(&st, i, std::max<unsigned>(1, unsigned(v->texto.size())));
                if (tipoOrig != SQL_TEXT && tipoOrig != SQL_VARYING) b->setCharSet(&st, i, 0);
            } else {
                // Only a DATE slot stays DATE; any other slot receives a TIMESTAMP.
                const bool soData = (entrada->getType(&st, i) & ~1u) == SQL_TYPE_DATE;
                b->setType(&st, i, soData ? SQL_TYPE_DATE : SQL_TIMESTAMP);
                b->setSubType(&st, i, 0);
                b->setScale(&st, i, 0);
                b->setLength(&st, i, soData ? sizeof(ISC_DATE) : sizeof(ISC_TIMESTAMP));
            }
            if (st.failed()) Falhar(st);
        }
        // The rebuilt metadata gives the offsets the zero-filled buffer is laid out by.
        entrada.reset(b->getMetadata(&st));
        if (st.failed()) Falhar(st);
        bufEntrada.assign(entrada->getMessageLength(&st), 0);
        for (unsigned i = 0; i < nParam; ++i) {
            unsigned char* dado = bufEntrada.data() + entrada->getOffset(&st, i);
            short* nulo = reinterpret_cast<short*>(bufEntrada.data() + entrada->getNullOffset(&st, i));
            auto v = valores.constFind(pos.Nomes[int(i)]);
            if (v == valores.cend()) {
                *nulo = -1;
                continue;
            }
            *nulo = 0;
            if (v->tipo == TValorParametro::Texto) {
                // VARCHAR layout: a two-byte length, then the bytes. ParamAsString's limit keeps n
                // within unsigned short and within the declared length.
                const unsigned short n = static_cast<unsigned short>(v->texto.size());
                std::memcpy(dado, &n, sizeof n);
                std::memcpy(dado + sizeof n, v->texto.constData(), n);
            } else {
                const ISC_DATE d = fb::util()->encodeDate(unsigned(v->data.year()), unsigned(v->data.month()),
                                                          unsigned(v->data.day()));
                // Reads the rebuilt type, which is DATE only where the statement's slot was DATE.
                if ((entrada->getType(&st, i) & ~1u) == SQL_TYPE_DATE) {
                    std::memcpy(dado, &d, sizeof d);
                } else {
                    // Time part 0: midnight of that date.
                    const ISC_TIMESTAMP ts{d, 0};
                    std::memcpy(dado, &ts, sizeof ts);
                }
            }
        }
        if (st.failed()) Falhar(st);
    }

    fb::Ref<IMessageMetadata> saida(stmt->getOutputMetadata(&st));
    if (st.failed()) Falhar(st);
    const unsigned nCol = saida->getCount(&st);
    std::vector<TColuna> cols(nCol);
    for (unsigned j = 0; j < nCol; ++j) {
        const char* alias = saida->getAlias(&st, j);
        const char* campo = saida->getField(&st, j);
        // Alias when given, else the field name, trimmed and upper-cased: SUM(x) AS Total is found
        // as "TOTAL".
        cols[j].nome = QString::fromUtf8(alias && *alias ? alias : campo).trimmed().toUpper();
        cols[j].tipo = saida->getType(&st, j) & ~1u;
        cols[j].escala = saida->getScale(&st, j);
        cols[j].offset = saida->getOffset(&st, j);
        cols[j].nullOffset = saida->getNullOffset(&st, j);
        cols[j].tamanho = saida->getLength(&st, j);
    }
    if (st.failed()) Falhar(st);
    const unsigned tamLinha = saida->getMessageLength(&st);

    const unsigned tipoInstrucao = stmt->getType(&st);
    if (st.failed()) Falhar(st);
    std::vector<QByteArray> rows;
    IMessageMetadata* metaEntrada = nParam > 0 ? entrada.get() : nullptr;
    void* dadosEntrada = nParam > 0 ? bufEntrada.data() : nullptr;
    // Only a SELECT with columns opens a cursor. Any other statement runs once and yields one row
    // when it has output columns.
    if (nCol > 0 && (tipoInstrucao == isc_info_sql_stmt_select || tipoInstrucao == isc_info_sql_stmt_select_for_upd)) {
        // Rows are few (a ranking of seven, a branch list): all are read here,
        // so First() is free and the cursor is closed at once.
        fb::Ref<IResultSet> cursor(stmt->openCursor(&st, tra, metaEntrada, dadosEntrada, saida.get(), 0));
        if (st.failed()) Falhar(st);
        QByteArray linha(int(tamLinha), '\0');
        for (;;) {
            const int r = cursor->fetchNext(&st, linha.data());
            if (st.failed()) Falhar(st);
            // Any result other than RESULT_OK ends the fetch.
            if (r != IStatus::RESULT_OK) break;
            rows.push_back(linha);
            // push_back shares linha's data; detaching gives linha a fresh copy, so the next fetch
            // does not overwrite the stored row.
            linha.detach();
        }
        cursor->close(&st);
        if (st.failed()) Falhar(st);
        cursor.forget();
    } else {
        QByteArray linha(int(tamLinha), '\0');
        stmt->execute(&st, tra, metaEntrada, dadosEntrada, nCol > 0 ? saida.get() : nullptr,
                      nCol > 0 ? linha.data() : nullptr);
        if (st.failed()) Falhar(st);
        if (nCol > 0) rows.push_back(linha);
    }
    stmt->free(&st);
    if (!st.failed()) stmt.forget();

    // State is set only after every step succeeded: an exception leaves the query closed.
    colunas = std::move(cols);
    linhas = std::move(rows);
    atual = 0;
    eof = linhas.empty();
    ativo = true;
}

// A linear search that ignores case and surrounding blanks; with duplicate names the first column
// wins. Raises when the query is not open.
const TColuna& TQuery::Impl::Coluna(const QString& nome) const {
    if (!ativo) Erro(QStringLiteral("A consulta não está aberta (campo \"%1\").").arg(nome));
    const QString chave = nome.trimmed().toUpper();
    for (const auto& c : colunas)
        if (c.nome == chave) return c;
    Erro(QStringLiteral("Campo \"%1\" não encontrado.").arg(nome));
}

// ---------------------------------------------------------------------------

TQuery::TQuery(TBancoDados* banco, TTransacao* transacao) : d(std::make_unique<Impl>()) {
    d->banco = banco;
    d->transacao = transacao;
    // Registered so the attachment and transaction can close this query and report their
    // destruction. A null one stays null and Abrir raises.
    if (banco) banco->Registrar(d.get());
    if (transacao) transacao->Registrar(d.get());
}

TQuery::~TQuery() {
    // Only those still alive: ObjetoDestruido clears the pointer of one destroyed first.
    if (d->banco) d->banco->Desregistrar(d.get());
    if (d->transacao) d->transacao->Desregistrar(d.get());
}

// Also drops the bound values; SQLAdd keeps them.
void TQuery::SQLClear() {
    d->Fechar();
    d->sql.clear();
    d->valores.clear();
}

void TQuery::SQLAdd(const QString& linha) {
    // Changing the text discards the rows, which no longer match it.
    d->Fechar();
    d->sql << linha;
}

const QStringList& TQuery::SQL() const { return d->sql; }

void TQuery::ParamAsDate(const QString& nome, const QDate& data) {
    d->ConferirNome(nome);
    if (!data.isValid()) Erro(QStringLiteral("Data inválida para o parâmetro \"%1\".").arg(nome));
    // Keyed by the upper-case name; binding a name again replaces its value.
    d->valores.insert(nome.toUpper(), {TValorParametro::Data, data, {}});
}

void TQuery::ParamAsString(const QString& nome, const QString& valor) {
    d->ConferirNome(nome);
    const QByteArray bytes = CodificarTextoBanco(valor);
    // The limit counts encoded bytes, so a text that goes out as UTF-8 reaches it with fewer
    // characters.
    if (bytes.size() > 32765) Erro(QStringLiteral("Texto longo demais para o parâmetro \"%1\".").arg(nome));
    d->valores.insert(nome.toUpper(), {TValorParametro::Texto, {}, bytes});
}

void TQuery::Open() { d->Abrir(); }
void TQuery::Close() { d->Fechar(); }
bool TQuery::Active() const { return d->ativo; }

void TQuery::Next() {
    // Does nothing on a closed or finished query. With three rows, atual goes 0, 1, 2, and the
    // next call only sets eof.
    if (!d->ativo || d->eof) return;
    if (d->atual + 1 < d->linhas.size())
        ++d->atual;
    else
        d->eof = true;  // stays on the last row, as the end of a dataset does
}

void TQuery::First() {
    if (!d->ativo) return;
    d->atual = 0;
    // Also clears eof after a pass to the end, unless there are no rows.
    d->eof = d->linhas.empty();
}

bool TQuery::Eof() const { return !d->ativo || d->eof; }

bool TQuery::FieldIsNull(const QString& nome) const {
    const TColuna& c = d->Coluna(nome);
    return d->Nulo(c, d->Linha());
}

double TQuery::FieldAsFloat(const QString& nome) const {
    const TColuna& c = d->Coluna(nome);
    const char* linha = d->Linha();
    if (d->Nulo(c, linha)) return 0.0;
    const char* p = linha + c.offset;
    double v;
    switch (c.tipo) {
    case SQL_SHORT: v = Ler<qint16>(p); break;
    case SQL_LONG: v = Ler<qint32>(p); break;
    case SQL_INT64: v = double(Ler<qint64>(p)); break;
    case SQL_FLOAT: return Ler<float>(p);
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Ler<double>(p);
    case SQL_BOOLEAN: return Ler<unsigned char>(p) ? 1.0 : 0.0;
    case SQL_TEXT:
    case SQL_VARYING: {
        const QString s = FieldAsString(nome).trimmed();
        bool ok = false;
        const double r = s.toDouble(&ok);
        if (!ok) Erro(QStringLiteral("\"%1\" não é um valor numérico válido (campo \"%2\").").arg(s, nome));
        return r;
    }
    default: Erro(QStringLiteral("O campo \"%1\" não é numérico.").arg(nome));
    }
    // Only the integer types reach this point; the others returned above.
    return c.escala == 0 ? v : v * std::pow(10.0, c.escala);
}

qint64 TQuery::FieldAsInteger(const QString& nome) const {
    const TColuna& c = d->Coluna(nome);
    const char* linha = d->Linha();
    if (d->Nulo(c, linha)) return 0;
    const char* p = linha + c.offset;
    qint64 v;
    switch (c.tipo) {
    case SQL_SHORT: v = Ler<qint16>(p); break;
    case SQL_LONG: v = Ler<qint32>(p); break;
    case SQL_INT64: v = Ler<qint64>(p); break;
    case SQL_BOOLEAN: return Ler<unsigned char>(p) ? 1 : 0;
    // Any non-integer type is read through FieldAsFloat and rounded half away from zero.
    default: return std::llround(FieldAsFloat(nome));
    }
    if (c.escala < 0) {  // scaled NUMERIC: rounded half away from zero
        const qint64 p10 = Potencia10(-c.escala);
        qint64 q = v / p10, r = v % p10;
        // Rounds half away from zero: -12350 at scale -2 gives q -123 and r -50, and 2*50 >= 100
        // moves q to -124.
        if (2 * (r < 0 ? -r : r) >= p10) q += v < 0 ? -1 : 1;
        return q;
    }
    // A positive scale multiplies: 5 at scale 1 gives 50.
    return v * Potencia10(c.escala);
}

QString TQuery::FieldAsString(const QString& nome) const {
    const TColuna& c = d->Coluna(nome);
    const char* linha = d->Linha();
    if (d->Nulo(c, linha)) return QString();
    const char* p = linha + c.offset;
    switch (c.tipo) {
    case SQL_TEXT: {
        // tamanho is the CHAR column's byte length, padding included.
        qsizetype n = c.tamanho;
        while (n > 0 && p[n - 1] == ' ') --n;  // CHAR is padded with blanks
        return DecodificarTextoBanco(p, n);
    }
    case SQL_VARYING: return DecodificarTextoBanco(p + 2, Ler<unsigned short>(p));
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 v = c.tipo == SQL_SHORT ? Ler<qint16>(p) : c.tipo == SQL_LONG ? Ler<qint32>(p) : Ler<qint64>(p);
        if (c.escala >= 0) return QString::number(v * Potencia10(c.escala));
        // Exact decimal text of a scaled NUMERIC.
        const qint64 p10 = Potencia10(-c.escala);
        // The magnitude is computed in unsigned arithmetic, so the most negative qint64 does not
        // overflow.
        const quint64 abs = v < 0 ? quint64(0) - quint64(v) : quint64(v);
        // -5 at scale -2: abs 5, integer part 0, fraction 05 padded to two digits, giving "-0.05".
        return QStringLiteral("%1%2.%3")
            .arg(v < 0 ? QStringLiteral("-") : QString())
            .arg(abs / quint64(p10))
            .arg(abs % quint64(p10), -c.escala, 10, QLatin1Char('0'));
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    // 15 significant digits.
    case SQL_D_FLOAT: return QString::number(FieldAsFloat(nome), 'g', 15);
    case SQL_BOOLEAN: return Ler<unsigned char>(p) ? QStringLiteral("true") : QStringLiteral("false");
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP: {
        unsigned a = 0, m = 0, dia = 0;
        fb::util()->decodeDate(Ler<ISC_DATE>(p), &a, &m, &dia);
        const QString data = QDate(int(a), int(m), int(dia)).toString(Qt::ISODate);
        if (c.tipo == SQL_TYPE_DATE) return data;
        // A TIMESTAMP begins with its date part, so reading ISC_DATE at p above covers both types.
        // The time is left out when it is exactly midnight, and fractions of a second are dropped.
        const ISC_TIME t = Ler<ISC_TIMESTAMP>(p).timestamp_time;
        if (t == 0) return data;
        unsigned h = 0, mi = 0, s = 0, f = 0;
        fb::util()->decodeTime(t, &h, &mi, &s, &f);
        return data + QStringLiteral(" %1:%2:%3").arg(h, 2, 10, QLatin1Char('0')).arg(mi, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    }
    case SQL_TYPE_TIME: {
        unsigned h = 0, mi = 0, s = 0, f = 0;
        fb::util()->decodeTime(Ler<ISC_TIME>(p), &h, &mi, &s, &f);
        return QStringLiteral("%1:%2:%3").arg(h, 2, 10, QLatin1Char('0')).arg(mi, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    }
    // BLOB and any type not listed above raise.
    default: Erro(QStringLiteral("O tipo do campo \"%1\" não pode ser lido como texto.").arg(nome));
    }
}
