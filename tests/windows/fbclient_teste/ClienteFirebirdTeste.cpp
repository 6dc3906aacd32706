// fbclient.dll for the tests: a Firebird client library with no server
// behind it, made on the interfaces of firebird/Interface.h as the real one
// is, so the Windows program loads it (fb_get_master_interface) and runs its
// connection, its statements and its error texts through it unchanged.
//
// What it answers:
// - an attachment to any database name, when the password is "masterkey";
//   any other password fails with the error a Firebird 3 server sends for a
//   refused login (isc_login);
// - a database in SQL dialect 1, as the shop's is: a statement prepared in
//   dialect 3 that holds a double-quoted constant fails as the server fails
//   it (the constant taken for a column);
// - the statements the gadget runs, recognised by their beginning: the
//   ranking (four sellers, in the order of its ORDER BY column), its totals
//   (the sum of the four), the name of a branch and the list of branches.
//   Any other statement fails with the text it was sent.
// Everything else the interfaces declare and the program never calls fails
// with "not supported" (or returns nothing where there is no status).
#include <firebird/Interface.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <variant>
#include <vector>

using namespace Firebird;

namespace {

using Status = CheckStatusWrapper;

// ---- the canned database ----------------------------------------------------

struct Vendedor {
    // Written into the six-byte CODVENDEDOR column of the ranking; a longer code would be cut by
    // Escrever.
    const char* codigo;
    const char* nome;  // Windows-1252, as the shop's database keeps text
    // The ranking's QUANTIDADE, TOTVENDA and TOTCUSTO. TOTLUCRO is derived as venda minus custo,
    // e.g. 15000.00 - 9000.00 = 6000 for code 000011.
    double quantidade, venda, custo;
};
// Each ordering (profit, quantity, sale) puts them in a different order.
const Vendedor VENDEDORES[] = {
    {"000011", "ANA PAULA SOUZA", 120, 15000.00, 9000.00},
    {"000012", "BRUNO CARVALHO", 340, 12500.50, 9500.50},
    {"000013", "CONCEI\xC7\xC3O LIMA", 95, 18250.75, 14250.75},
    {"000014", "DIEGO FERREIRA", 210, 8400.25, 3400.25},
};

// A branch as the FILIAIS statements return it; codigo is what the NomeFilial parameter is
// compared with.
struct Filial {
    const char* codigo;
    const char* nome;
};
// Both rows come back, in this order, for the branch list; the name lookup returns at most one,
// since the codes differ.
const Filial FILIAIS[] = {{"1", "MATRIZ CENTRO"}, {"2", "FILIAL SHOPPING"}};

// The only password attachDatabase accepts, compared byte for byte with the DPB's isc_dpb_password
// item.
const char* const SENHA_ACEITA = "masterkey";

// ---- status vectors -----------------------------------------------------------

void Falhar(Status* status, std::vector<intptr_t> vetor) {
    // Callers list only the clusters; the isc_arg_end terminator is appended here.
    vetor.push_back(isc_arg_end);
    status->setErrors(vetor.data());
}

// Used for this library's own errors, which have no Firebird code of their own; formatStatus
// prints them as the bare text.
void FalharTexto(Status* status, const char* texto) {
    // isc_random's message is its one argument (the status object copies it).
    Falhar(status, {isc_arg_gds, isc_random, isc_arg_string, intptr_t(texto)});
}

// Every interface method the program is not expected to call ends here, so such a call shows up as
// an error with this text rather than as a silent empty answer.
void NaoSuportado(Status* status) { FalharTexto(status, "not supported by the test client library"); }

// The status object: owns its vectors and copies of their strings.
class Estado final : public IStatusImpl<Estado, Status> {
public:
    // Starts with both vectors clean, so getState is 0 until an error or a warning is set.
    Estado() { init(); }
    void dispose() override { delete this; }
    // Resetting reuses Copiar with no source: each vector becomes {isc_arg_gds, 0, isc_arg_end}
    // and its copied strings are dropped.
    void init() override {
        Copiar(FErros, FTextosErros, nullptr, ~0u);
        Copiar(FAvisos, FTextosAvisos, nullptr, ~0u);
    }
    // Read from the vectors themselves; a vector whose code word is 0 counts as empty.
    unsigned getState() const override {
        return (Ativo(FErros) ? STATE_ERRORS : 0) | (Ativo(FAvisos) ? STATE_WARNINGS : 0);
    }
    // The variants ending in 2 bound the copy to n words; the others read up to isc_arg_end, with
    // ~0u as the limit.
    void setErrors2(unsigned n, const intptr_t* v) override { Copiar(FErros, FTextosErros, v, n); }
    void setWarnings2(unsigned n, const intptr_t* v) override { Copiar(FAvisos, FTextosAvisos, v, n); }
    void setErrors(const intptr_t* v) override { Copiar(FErros, FTextosErros, v, ~0u); }
    void setWarnings(const intptr_t* v) override { Copiar(FAvisos, FTextosAvisos, v, ~0u); }
    const intptr_t* getErrors() const override { return FErros.data(); }
    const intptr_t* getWarnings() const override { return FAvisos.data(); }
    // The copy gets its own strings through setErrors and setWarnings, so it stands apart from
    // this object's lifetime.
    IStatus* clone() const override {
        auto* copia = new Estado;
        copia->setErrors(getErrors());
        copia->setWarnings(getWarnings());
        return copia;
    }

private:
    // The clean vector {isc_arg_gds, 0, isc_arg_end} has size 3 but code 0, so it is not active;
    // {isc_arg_gds, isc_login, isc_arg_end} is.
    static bool Ativo(const std::vector<intptr_t>& v) { return v.size() > 2 && v[0] == isc_arg_gds && v[1] != 0; }
    // Copies the clusters of `v` (up to `n` words or isc_arg_end); empty
    // makes the clean vector {isc_arg_gds, 0, isc_arg_end}.
    static void Copiar(std::vector<intptr_t>& destino, std::deque<std::string>& textos, const intptr_t* v, unsigned n) {
        // Built in locals and moved in at the end, so `v` may point into the very vector being
        // replaced (as setErrors(getErrors()) would) without reading freed memory. A deque keeps
        // each string at a fixed address while more are added, so the pointers stored in `novo`
        // stay valid, and moving the deque keeps them valid too.
        std::vector<intptr_t> novo;
        std::deque<std::string> novosTextos;
        // Each cluster is a type word and its argument, except isc_arg_cstring, which takes a
        // length and a pointer; a cluster cut off by `n` ends the copy.
        for (unsigned i = 0; v && i < n && v[i] != isc_arg_end;) {
            const intptr_t tipo = v[i];
            // A counted string becomes an ordinary isc_arg_string pointing at a NUL-terminated
            // copy, so readers of getErrors meet one string form only. Example: {isc_arg_cstring,
            // 3, p}, with p pointing at "abcdef", stores "abc".
            if (tipo == isc_arg_cstring) {
                if (i + 2 >= n) break;
                novosTextos.emplace_back(reinterpret_cast<const char*>(v[i + 2]), size_t(v[i + 1]));
                novo.insert(novo.end(), {isc_arg_string, intptr_t(novosTextos.back().c_str())});
                i += 3;
                continue;
            }
            if (i + 1 >= n) break;
            // Text arguments are copied so the status can outlive the caller's buffers, such as
            // the local strings prepare builds; a null pointer is stored as an empty string.
            if (tipo == isc_arg_string || tipo == isc_arg_interpreted || tipo == isc_arg_sql_state) {
                const char* texto = reinterpret_cast<const char*>(v[i + 1]);
                novosTextos.emplace_back(texto ? texto : "");
                novo.insert(novo.end(), {tipo, intptr_t(novosTextos.back().c_str())});
            } else {
                novo.insert(novo.end(), {tipo, v[i + 1]});
            }
            i += 2;
        }
        // An empty or null source gives the clean vector, so getErrors never returns an empty
        // array.
        if (novo.empty()) novo = {isc_arg_gds, 0};
        novo.push_back(isc_arg_end);
        destino = std::move(novo);
        textos = std::move(novosTextos);
    }

    // Each ends with isc_arg_end; their string arguments point into the matching deque below.
    std::vector<intptr_t> FErros, FAvisos;
    std::deque<std::string> FTextosErros, FTextosAvisos;
};

// Reference counting shared by the interfaces that have it; the object goes
// with its last reference.
template <typename Base>
class Contado : public Base {
public:
    // The count is atomic, so references may be taken and dropped from different threads.
    void addRef() override { ++FRefs; }
    // Returns 0 only for the call that deleted the object, so every subclass must be created with
    // new, as each one here is.
    int release() override {
        if (--FRefs == 0) {
            delete this;
            return 0;
        }
        return 1;
    }

private:
    // Starts at 1: the creator's reference, handed to whoever receives the new object.
    std::atomic<int> FRefs{1};
};

// ---- parameter buffers (DPB, TPB) ---------------------------------------------

// Clumplets of one byte of tag, one byte of length and the bytes, after the
// buffer's version byte.
class Xpb final : public IXpbBuilderImpl<Xpb, Status> {
public:
    // Reading starts at index 1 to skip the version byte. The stored version comes from `tipo`,
    // not from the buffer, so Montar always writes isc_tpb_version3 for a TPB and isc_dpb_version1
    // otherwise.
    Xpb(unsigned tipo, const unsigned char* buf, unsigned tamanho) {
        FVersao = tipo == IXpbBuilder::TPB ? isc_tpb_version3 : isc_dpb_version1;
        // Example: {v, T, 3, 'a', 'b', 'c'} yields one item with tag T and data "abc", moving i
        // from 1 to 6.
        for (unsigned i = 1; buf && i + 1 < tamanho;) {
            const unsigned n = buf[i + 1];
            // A clumplet whose length runs past the buffer ends the parse; the items read before
            // it are kept.
            if (i + 2 + n > tamanho) break;
            FItens.push_back({buf[i], std::string(reinterpret_cast<const char*>(buf + i + 2), n)});
            i += 2 + n;
        }
    }
    void dispose() override { delete this; }

    // Empties the builder and puts the cursor back at the start; the version byte stays.
    void clear(Status*) override { FItens.clear(), FAtual = 0; }
    // The cursor is left in place, so it now names the item after the one removed, or the end.
    void removeCurrent(Status*) override {
        if (FAtual < FItens.size()) FItens.erase(FItens.begin() + long(FAtual));
    }
    // Stored as four bytes, lowest first: 0x01020304 becomes 04 03 02 01, which getInt reads back.
    void insertInt(Status*, unsigned char tag, int valor) override {
        std::string b(4, '\0');
        for (int i = 0; i < 4; ++i) b[size_t(i)] = char((unsigned(valor) >> (8 * i)) & 0xFF);
        Inserir(tag, b);
    }
    void insertBigInt(Status*, unsigned char tag, ISC_INT64 valor) override {
        std::string b(8, '\0');
        for (int i = 0; i < 8; ++i) b[size_t(i)] = char((uint64_t(valor) >> (8 * i)) & 0xFF);
        Inserir(tag, b);
    }
    // One length byte limits each clumplet to 255 bytes, so longer data fails instead of being
    // written with a wrapped length.
    void insertBytes(Status* status, unsigned char tag, const void* bytes, unsigned n) override {
        if (n > 255) return FalharTexto(status, "parameter too long");
        Inserir(tag, std::string(static_cast<const char*>(bytes), n));
    }
    void insertString(Status* status, unsigned char tag, const char* texto) override {
        insertBytes(status, tag, texto, unsigned(std::strlen(texto)));
    }
    void insertTag(Status*, unsigned char tag) override { Inserir(tag, std::string()); }
    // The cursor moves with rewind, moveNext, findFirst, findNext and each insert; it is past the
    // end after the last item.
    FB_BOOLEAN isEof(Status*) override { return FAtual >= FItens.size(); }
    void moveNext(Status*) override { ++FAtual; }
    void rewind(Status*) override { FAtual = 0; }
    // Scans from the first item; false leaves the cursor at the end.
    FB_BOOLEAN findFirst(Status*, unsigned char tag) override {
        FAtual = 0;
        return Procurar(tag);
    }
    // Finds the next item, after the current one, that carries the current item's tag.
    FB_BOOLEAN findNext(Status*) override {
        if (FAtual >= FItens.size()) return false;
        const unsigned char tag = FItens[FAtual].tag;
        ++FAtual;
        return Procurar(tag);
    }
    // Outside the items these getters answer 0 or null instead of failing, and they never touch
    // the status, so they can be called with a null one, as attachDatabase does.
    unsigned char getTag(Status*) override { return FAtual < FItens.size() ? FItens[FAtual].tag : 0; }
    unsigned getLength(Status*) override { return FAtual < FItens.size() ? unsigned(FItens[FAtual].dados.size()) : 0; }
    // Reads up to four bytes, lowest first, so a shorter item is zero-extended: {0x05} gives 5.
    int getInt(Status*) override {
        unsigned v = 0;
        if (FAtual < FItens.size())
            for (size_t i = 0; i < FItens[FAtual].dados.size() && i < 4; ++i)
                v |= unsigned(static_cast<unsigned char>(FItens[FAtual].dados[i])) << (8 * i);
        return int(v);
    }
    ISC_INT64 getBigInt(Status*) override { return getInt(nullptr); }
    // The data as stored; text made by insertString has no embedded NUL, so c_str ends it where
    // the clumplet ends.
    const char* getString(Status*) override { return FAtual < FItens.size() ? FItens[FAtual].dados.c_str() : nullptr; }
    const unsigned char* getBytes(Status* status) override {
        return reinterpret_cast<const unsigned char*>(getString(status));
    }
    // Counts the version byte plus, per item, its tag, its length and its data: one item of 3
    // bytes gives 1 + 2 + 3 = 6.
    unsigned getBufferLength(Status*) override { return unsigned(Montar().size()); }
    // Kept in FBuffer, so the returned pointer stays valid until the next getBuffer or the
    // builder's disposal.
    const unsigned char* getBuffer(Status*) override {
        FBuffer = Montar();
        return reinterpret_cast<const unsigned char*>(FBuffer.data());
    }

private:
    struct Item {
        unsigned char tag;
        std::string dados;
    };
    // New items go at the end and become current, so a getter called right after an insert reads
    // them.
    void Inserir(unsigned char tag, std::string dados) {
        FItens.push_back({tag, std::move(dados)});
        FAtual = FItens.size() - 1;
    }
    bool Procurar(unsigned char tag) {
        while (FAtual < FItens.size() && FItens[FAtual].tag != tag) ++FAtual;
        return FAtual < FItens.size();
    }
    // The length is written as one byte; insertBytes keeps data within 255 bytes, so the cast does
    // not wrap for it.
    std::string Montar() const {
        std::string b(1, char(FVersao));
        for (const Item& i : FItens) {
            b += char(i.tag);
            b += char(i.dados.size());
            b += i.dados;
        }
        return b;
    }

    // Either isc_tpb_version3 or isc_dpb_version1, set once by the constructor.
    unsigned char FVersao;
    std::vector<Item> FItens;
    // Index of the current item; it equals the size when at the end.
    size_t FAtual = 0;
    std::string FBuffer;
};

// ---- message descriptions -----------------------------------------------------

struct Campo {
    std::string nome;
    // Held without the nullable bit: getType adds it and setType strips it.
    unsigned tipo = SQL_VARYING;
    int subtipo = 0;
    unsigned tamanho = 0;  // of the data; a VARCHAR's two bytes of length not counted
    int escala = 0;
    unsigned charset = 0;
    // Filled in by Dispor; they are zero until a Metadados lays the fields out.
    unsigned offset = 0, nullOffset = 0;
};

// Lays the fields out as the engine does: each value at its type's
// alignment, then its null indicator (a short); gives the message's length.
unsigned Dispor(std::vector<Campo>& campos) {
    // Running length of the message; each field's value and then its null indicator are placed in
    // turn.
    unsigned n = 0;
    // Rounds n up to a multiple of a: n = 10 with a = 8 gives 16.
    const auto alinhar = [&n](unsigned a) { n = (n + a - 1) / a * a; };
    for (Campo& c : campos) {
        unsigned alinhamento = 1, bytes = c.tamanho;
        switch (c.tipo) {
        // A VARCHAR is a two-byte length followed by its data, so it needs two more bytes and a
        // short's alignment. CHAR and unlisted types fall to the default, byte alignment.
        case SQL_VARYING: alinhamento = 2, bytes = c.tamanho + 2; break;
        case SQL_SHORT: alinhamento = 2; break;
        case SQL_LONG:
        case SQL_FLOAT:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TIMESTAMP: alinhamento = 4; break;
        case SQL_INT64:
        case SQL_DOUBLE: alinhamento = 8; break;
        default: break;
        }
        alinhar(alinhamento);
        c.offset = n;
        n += bytes;
        // The null indicator is a short, so it too sits on an even offset.
        alinhar(2);
        c.nullOffset = n;
        n += 2;
    }
    // The whole message is padded to 8. For the ranking's columns: CODVENDEDOR at 0 (8 bytes, null
    // at 8), NOME at 10 (null at 52), the four doubles at 56, 72, 88 and 104 (nulls at 64, 80, 96
    // and 112), ending at 114 and padded to 120.
    alinhar(8);
    return n;
}

class Construtor;

// Output and input descriptions. The layout is computed once in the constructor, so the fields
// never change afterwards; changes go through getBuilder, whose getMetadata makes a new Metadados.
class Metadados final : public Contado<IMessageMetadataImpl<Metadados, Status>> {
public:
    // FCampos is declared before FTamanho, so it is filled before Dispor lays it out in place.
    explicit Metadados(std::vector<Campo> campos) : FCampos(std::move(campos)), FTamanho(Dispor(FCampos)) {}
    const std::vector<Campo>& Campos() const { return FCampos; }

    unsigned getCount(Status*) override { return unsigned(FCampos.size()); }
    // The name doubles as the alias; relation and owner are always empty.
    const char* getField(Status* s, unsigned i) override { return Valido(s, i) ? FCampos[i].nome.c_str() : nullptr; }
    const char* getRelation(Status*, unsigned) override { return ""; }
    const char* getOwner(Status*, unsigned) override { return ""; }
    const char* getAlias(Status* s, unsigned i) override { return getField(s, i); }
    // The low bit of a Firebird type code marks a nullable field; every field here reports
    // nullable, in step with isNullable.
    unsigned getType(Status* s, unsigned i) override { return Valido(s, i) ? FCampos[i].tipo | 1 : 0; }
    FB_BOOLEAN isNullable(Status*, unsigned) override { return true; }
    int getSubType(Status* s, unsigned i) override { return Valido(s, i) ? FCampos[i].subtipo : 0; }
    unsigned getLength(Status* s, unsigned i) override { return Valido(s, i) ? FCampos[i].tamanho : 0; }
    int getScale(Status* s, unsigned i) override { return Valido(s, i) ? FCampos[i].escala : 0; }
    unsigned getCharSet(Status* s, unsigned i) override { return Valido(s, i) ? FCampos[i].charset : 0; }
    unsigned getOffset(Status* s, unsigned i) override { return Valido(s, i) ? FCampos[i].offset : 0; }
    unsigned getNullOffset(Status* s, unsigned i) override { return Valido(s, i) ? FCampos[i].nullOffset : 0; }
    IMetadataBuilder* getBuilder(Status*) override;
    unsigned getMessageLength(Status*) override { return FTamanho; }

private:
    // Tolerates a null status: an index out of range then just gives the neutral 0 or null answer.
    bool Valido(Status* status, unsigned i) {
        if (i < FCampos.size()) return true;
        if (status) FalharTexto(status, "field index out of range");
        return false;
    }
    std::vector<Campo> FCampos;
    unsigned FTamanho;
};

// Edits a copy of a field list and produces a new Metadados from it; the Metadados it came from is
// untouched.
class Construtor final : public Contado<IMetadataBuilderImpl<Construtor, Status>> {
public:
    explicit Construtor(std::vector<Campo> campos) : FCampos(std::move(campos)) {}

    void setType(Status* s, unsigned i, unsigned tipo) override {
        // Strips the nullable bit so that Dispor's switch sees the bare type.
        if (Valido(s, i)) FCampos[i].tipo = tipo & ~1u;
    }
    void setSubType(Status* s, unsigned i, int subtipo) override {
        if (Valido(s, i)) FCampos[i].subtipo = subtipo;
    }
    void setLength(Status* s, unsigned i, unsigned tamanho) override {
        if (Valido(s, i)) FCampos[i].tamanho = tamanho;
    }
    void setCharSet(Status* s, unsigned i, unsigned charset) override {
        if (Valido(s, i)) FCampos[i].charset = charset;
    }
    void setScale(Status* s, unsigned i, int escala) override {
        if (Valido(s, i)) FCampos[i].escala = escala;
    }
    // Only shortens; a count at or above the current size leaves the list as it is.
    void truncate(Status*, unsigned n) override {
        if (n < FCampos.size()) FCampos.resize(n);
    }
    void moveNameToIndex(Status* s, const char*, unsigned) override { NaoSuportado(s); }
    void remove(Status* s, unsigned i) override {
        if (Valido(s, i)) FCampos.erase(FCampos.begin() + i);
    }
    // The new field is a zero-length VARCHAR until its setters run; the returned index is its
    // position.
    unsigned addField(Status*) override {
        FCampos.emplace_back();
        return unsigned(FCampos.size() - 1);
    }
    // The layout is computed for the fields as they are now; later edits need another getMetadata.
    IMessageMetadata* getMetadata(Status*) override { return new Metadados(FCampos); }

private:
    bool Valido(Status* status, unsigned i) {
        if (i < FCampos.size()) return true;
        FalharTexto(status, "field index out of range");
        return false;
    }
    std::vector<Campo> FCampos;
};

// Defined once Construtor is complete. The builder gets a copy with its offsets, which Dispor
// recomputes for the next Metadados.
IMetadataBuilder* Metadados::getBuilder(Status*) { return new Construtor(FCampos); }

// A nullable VARCHAR of `tamanho` bytes of data, with charset 0 and no scale.
Campo Texto(const char* nome, unsigned tamanho) { return {nome, SQL_VARYING, 0, tamanho, 0, 0, 0, 0}; }
// A DOUBLE PRECISION column: eight bytes, aligned to 8 by Dispor.
Campo Numero(const char* nome) { return {nome, SQL_DOUBLE, 0, sizeof(double), 0, 0, 0, 0}; }

// ---- the statements -------------------------------------------------------------

// Upper case, every run of blanks one space, none at the ends.
std::string Normalizar(const char* texto, unsigned tamanho) {
    // Example: "  select\n  first 7  x " becomes "SELECT FIRST 7 X". Quoted text is upper-cased as
    // well.
    std::string r;
    // A length of 0 means the text is NUL-terminated; a NUL inside a given length also ends it.
    if (tamanho == 0) tamanho = unsigned(std::strlen(texto));
    for (unsigned i = 0; i < tamanho && texto[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(texto[i]);
        if (std::isspace(c)) {
            // A blank adds a space only after a non-space, so leading blanks vanish and runs
            // collapse; one trailing space can remain and is removed below.
            if (!r.empty() && r.back() != ' ') r += ' ';
        } else {
            r += char(std::toupper(c));
        }
    }
    if (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

// The four answers the library can give; each prepared statement keeps one.
enum class Consulta { Ranking, Totais, NomeFilial, Filiais };

// The beginnings the gadget's statements are recognised by.
const struct {
    const char* inicio;
    Consulta consulta;
} CONHECIDAS[] = {
    {"SELECT FIRST 7 ", Consulta::Ranking},
    // The totals of the current cost and of the cost of the sale's day.
    {"SELECT SUM(TOTLUCRO) AS TOTLUCRO, SUM(TOTVENDA) AS TOTVENDA,", Consulta::Totais},
    {"SELECT SUM(PEDIDOI.QTDEUNIDPADRAO) AS QUANTIDADE, SUM(PEDIDOI.TOTALRATEADO) AS TOTVENDA,", Consulta::Totais},
    {"SELECT NOMEEMPRESA FROM FILIAIS WHERE FILIAIS.CODEMPRESA = ?", Consulta::NomeFilial},
    {"SELECT CODEMPRESA, NOMEEMPRESA FROM FILIAIS", Consulta::Filiais},
};

using Valor = std::variant<std::string, double>;
using Linha = std::vector<Valor>;

// The column lists; the order of the values in each row from Linhas must agree with them.
std::vector<Campo> Colunas(Consulta c) {
    switch (c) {
    case Consulta::Ranking:
        // NOME is 40 bytes: a longer name would be cut when written.
        return {Texto("CODVENDEDOR", 6), Texto("NOME", 40), Numero("QUANTIDADE"), Numero("TOTLUCRO"),
                Numero("TOTCUSTO"), Numero("TOTVENDA")};
    case Consulta::Totais: return {Numero("TOTLUCRO"), Numero("TOTVENDA"), Numero("TOTCUSTO"), Numero("QUANTIDADE")};
    case Consulta::NomeFilial: return {Texto("NOMEEMPRESA", 40)};
    case Consulta::Filiais: return {Texto("CODEMPRESA", 3), Texto("NOMEEMPRESA", 40)};
    }
    return {};
}

// The rows of a statement; `parametros` holds the text of its text
// parameters, in order.
std::vector<Linha> Linhas(Consulta c, const std::string& texto, const std::vector<std::string>& parametros) {
    std::vector<Linha> linhas;
    switch (c) {
    case Consulta::Ranking: {
        // Each seller becomes a row in column order, with TOTLUCRO computed as venda minus custo.
        for (const Vendedor& v : VENDEDORES)
            linhas.push_back({v.codigo, v.nome, v.quantidade, v.venda - v.custo, v.custo, v.venda});
        // ORDER BY <column> DESC, as the gadget writes it.
        const std::vector<Campo> colunas = Colunas(c);
        // rfind takes the last ORDER BY of the normalised text.
        const size_t ordem = texto.rfind("ORDER BY ");
        // Only numeric columns can match, and exactly "<name> DESC" must follow "ORDER BY ".
        // "ORDER BY TOTLUCRO DESC" sorts 6000, 3000, 4000, 5000 into codes 000011, 000014, 000013,
        // 000012. QUANTIDADE gives 000012, 000014, 000011, 000013, and TOTVENDA gives 000013,
        // 000011, 000012, 000014. With no match the rows keep the table's order.
        for (size_t j = 0; ordem != std::string::npos && j < colunas.size(); ++j)
            if (std::holds_alternative<double>(linhas.front()[j]) && texto.compare(ordem + 9, colunas[j].nome.size() + 5, colunas[j].nome + " DESC") == 0)
                std::stable_sort(linhas.begin(), linhas.end(), [j](const Linha& a, const Linha& b) {
                    return std::get<double>(a[j]) > std::get<double>(b[j]);
                });
        // FIRST 7 caps the rows; with four sellers nothing is cut.
        if (linhas.size() > 7) linhas.resize(7);
        break;
    }
    // One row in the column order of Colunas(Totais): profit 18000, sale 54151.5, cost 36151.5 and
    // quantity 765 for the four sellers.
    case Consulta::Totais: {
        double lucro = 0, venda = 0, custo = 0, quantidade = 0;
        for (const Vendedor& v : VENDEDORES) {
            lucro += v.venda - v.custo;
            venda += v.venda;
            custo += v.custo;
            quantidade += v.quantidade;
        }
        linhas.push_back({lucro, venda, custo, quantidade});
        break;
    }
    // No text parameter, or a code matching no branch, gives no rows; the code must equal the
    // branch's exactly after TextosEntrada's trimming.
    case Consulta::NomeFilial:
        for (const Filial& f : FILIAIS)
            if (!parametros.empty() && parametros[0] == f.codigo) linhas.push_back({f.nome});
        break;
    // Both branches, with codes and names as stored.
    case Consulta::Filiais:
        for (const Filial& f : FILIAIS) linhas.push_back({f.codigo, f.nome});
        break;
    }
    return linhas;
}

// Writes `linha` into a message laid out by `meta`.
void Escrever(const Metadados& meta, const Linha& linha, unsigned char* mensagem) {
    const std::vector<Campo>& campos = meta.Campos();
    for (size_t j = 0; j < campos.size() && j < linha.size(); ++j) {
        const Campo& c = campos[j];
        // Every written field is marked not null; a column with no value in the row is left as the
        // caller's buffer had it.
        const short naoNulo = 0;
        std::memcpy(mensagem + c.nullOffset, &naoNulo, sizeof naoNulo);
        if (const auto* texto = std::get_if<std::string>(&linha[j])) {
            // Text longer than the column is cut to its length: a 45-byte name written into NOME
            // (40) keeps 40 bytes, and the length word says 40.
            const unsigned short n = static_cast<unsigned short>(std::min<size_t>(texto->size(), c.tamanho));
            std::memcpy(mensagem + c.offset, &n, sizeof n);
            std::memcpy(mensagem + c.offset + 2, texto->data(), n);
        } else {
            const double v = std::get<double>(linha[j]);
            std::memcpy(mensagem + c.offset, &v, sizeof v);
        }
    }
}

// The text parameters of an input message, in order (VARCHAR or CHAR).
std::vector<std::string> TextosEntrada(IMessageMetadata* meta, const void* buffer) {
    // Null parameters and non-text ones (such as the timestamps) are skipped, so positions shift:
    // with P1 null, P2's text comes first.
    std::vector<std::string> textos;
    if (!meta || !buffer) return textos;
    const auto* m = static_cast<const unsigned char*>(buffer);
    // The offsets come from this library's own Metadados, so the input description must be one
    // made here, by getInputMetadata or by a builder.
    for (const Campo& c : static_cast<Metadados*>(meta)->Campos()) {
        short nulo = 0;
        std::memcpy(&nulo, m + c.nullOffset, sizeof nulo);
        if (nulo) continue;
        if (c.tipo == SQL_VARYING) {
            unsigned short n = 0;
            std::memcpy(&n, m + c.offset, sizeof n);
            textos.emplace_back(reinterpret_cast<const char*>(m + c.offset + 2), n);
        } else if (c.tipo == SQL_TEXT) {
            // CHAR values are blank-padded to their length; the padding is trimmed so that "1  "
            // compares equal to branch "1".
            std::string t(reinterpret_cast<const char*>(m + c.offset), c.tamanho);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            textos.push_back(t);
        }
    }
    return textos;
}

// The parameters ("?") of a statement, outside quotes, described as the
// database would: after "=" the branch code (VARCHAR(3)), otherwise a date of
// dialect 1 (a timestamp).
std::vector<Campo> Parametros(const std::string& texto) {
    // Example: "WHERE CODEMPRESA = ? AND DATA BETWEEN ? AND ?" gives P1 as VARCHAR(3), then P2 and
    // P3 as timestamps.
    std::vector<Campo> campos;
    // The quote character that opened the current literal, or 0 outside one; a '?' inside quotes
    // is not a parameter.
    char aspa = 0;
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (aspa) {
            if (c == aspa) aspa = 0;
        } else if (c == '\'' || c == '"') {
            aspa = c;
        } else if (c == '?') {
            // Blanks before the '?' are skipped, so "= ?" and "=?" read the same.
            size_t k = i;
            while (k > 0 && texto[k - 1] == ' ') --k;
            // Names run P1, P2 and so on, in order of appearance.
            const std::string nome = "P" + std::to_string(campos.size() + 1);
            campos.push_back(k > 0 && texto[k - 1] == '='
                                 ? Campo{nome, SQL_VARYING, 0, 3, 0, 0, 0, 0}
                                 : Campo{nome, SQL_TIMESTAMP, 0, sizeof(ISC_TIMESTAMP), 0, 0, 0, 0});
        }
    }
    return campos;
}

// ---- transaction, cursor, statement, attachment -------------------------------

class Transacao final : public Contado<ITransactionImpl<Transacao, Status>> {
public:
    // A transaction holds nothing: it exists to be passed back to prepare and execute, which only
    // check that it is not null.
    void getInfo(Status* s, unsigned, const unsigned char*, unsigned, unsigned char*) override { NaoSuportado(s); }
    void prepare(Status* s, unsigned, const unsigned char*) override { NaoSuportado(s); }
    // Ending a transaction drops the reference startTransaction handed out, so the object must not
    // be used afterwards.
    void commit(Status*) override { release(); }
    // The retaining forms keep the transaction open, so they do nothing.
    void commitRetaining(Status*) override {}
    void rollback(Status*) override { release(); }
    void rollbackRetaining(Status*) override {}
    void disconnect(Status*) override { release(); }
    ITransaction* join(Status* s, ITransaction*) override { return NaoSuportado(s), nullptr; }
    // Any attachment is accepted.
    ITransaction* validate(Status*, IAttachment*) override { return this; }
    ITransaction* enterDtc(Status* s) override { return NaoSuportado(s), nullptr; }
};

class Anexo;

// Serves, forward only, the rows computed when it was opened; every other fetch direction fails.
class Cursor final : public Contado<IResultSetImpl<Cursor, Status>> {
public:
    Cursor(Anexo* anexo, Metadados* saida, std::vector<Linha> linhas);
    ~Cursor() override;

    int fetchNext(Status* status, void* mensagem) override;
    int fetchPrior(Status* s, void*) override { return NaoSuportado(s), IStatus::RESULT_ERROR; }
    int fetchFirst(Status* s, void*) override { return NaoSuportado(s), IStatus::RESULT_ERROR; }
    int fetchLast(Status* s, void*) override { return NaoSuportado(s), IStatus::RESULT_ERROR; }
    int fetchAbsolute(Status* s, int, void*) override { return NaoSuportado(s), IStatus::RESULT_ERROR; }
    int fetchRelative(Status* s, int, void*) override { return NaoSuportado(s), IStatus::RESULT_ERROR; }
    // isBof is true until the first fetchNext, and isEof once every row has been fetched; with no
    // rows both are true.
    FB_BOOLEAN isEof(Status*) override { return FProxima >= FLinhas.size(); }
    FB_BOOLEAN isBof(Status*) override { return FProxima == 0; }
    // The caller gets its own reference and must release it; the cursor keeps its own.
    IMessageMetadata* getMetadata(Status*) override {
        FSaida->addRef();
        return FSaida;
    }
    // Closing drops the reference openCursor returned.
    void close(Status*) override { release(); }
    void setDelayedOutputFormat(Status* s, IMessageMetadata*) override { NaoSuportado(s); }

private:
    // Both are held by counted references (see the constructor), so the attachment's cancel flag
    // and the row layout stay available after a detach or after the caller's release.
    Anexo* FAnexo;
    Metadados* FSaida;
    std::vector<Linha> FLinhas;
    size_t FProxima = 0;
};

// A prepared statement: it keeps its normalised text and which canned answer it gives, and every
// execution recomputes the rows.
class Instrucao final : public Contado<IStatementImpl<Instrucao, Status>> {
public:
    Instrucao(Anexo* anexo, Consulta consulta, std::string texto);
    ~Instrucao() override;

    void getInfo(Status* s, unsigned, const unsigned char*, unsigned, unsigned char*) override { NaoSuportado(s); }
    // Every recognised statement is a SELECT.
    unsigned getType(Status*) override { return isc_info_sql_stmt_select; }
    const char* getPlan(Status*, FB_BOOLEAN) override { return ""; }
    ISC_UINT64 getAffectedRecords(Status*) override { return 0; }
    // Each call builds a fresh description from the text; the caller owns the returned reference.
    IMessageMetadata* getInputMetadata(Status*) override { return new Metadados(Parametros(FTexto)); }
    IMessageMetadata* getOutputMetadata(Status*) override { return new Metadados(Colunas(FConsulta)); }
    ITransaction* execute(Status* status, ITransaction* transacao, IMessageMetadata* entrada, void* dadosEntrada,
                          IMessageMetadata* saida, void* dadosSaida) override;
    IResultSet* openCursor(Status* status, ITransaction* transacao, IMessageMetadata* entrada, void* dadosEntrada,
                           IMessageMetadata* saida, unsigned) override;
    void setCursorName(Status*, const char*) override {}
    // Freeing drops the reference prepare returned.
    void free(Status*) override { release(); }
    unsigned getFlags(Status*) override { return FLAG_HAS_CURSOR; }

private:
    // The rows for the input message given, or false (the status says why).
    bool Executar(Status* status, ITransaction* transacao, IMessageMetadata* entrada, void* dados,
                  std::vector<Linha>& linhas);

    // Counted reference to the attachment, taken in the constructor and dropped in the destructor.
    Anexo* FAnexo;
    Consulta FConsulta;
    std::string FTexto;
};

// The connection: it prepares the recognised statements, answers the dialect query and carries the
// cancel flag that its statements and cursors check.
class Anexo final : public Contado<IAttachmentImpl<Anexo, Status>> {
public:
    // The database's dialect, as isc_info_db_sql_dialect reports it.
    static constexpr unsigned char DIALETO = 1;

    // A cancel asked from another thread ends the next call with the
    // engine's "operation was cancelled" (nothing here runs long enough to be
    // cancelled while it runs).
    bool Cancelado(Status* status) {
        // exchange clears the flag as it reads it, so one cancel fails exactly one later call.
        if (!FCancelar.exchange(false)) return false;
        Falhar(status, {isc_arg_gds, isc_cancelled});
        return true;
    }

    // Each answered item is written as its tag, a two-byte length lowest first (1, 0) and the
    // value; an item not known here gets isc_info_error with length 0. The list stops at
    // isc_info_end or after nItens items, and the answer is cut to the buffer's size.
    void getInfo(Status*, unsigned nItens, const unsigned char* itens, unsigned tamanho, unsigned char* buffer) override {
        std::vector<unsigned char> r;
        for (unsigned i = 0; i < nItens && itens[i] != isc_info_end; ++i) {
            if (itens[i] == isc_info_db_sql_dialect)
                r.insert(r.end(), {isc_info_db_sql_dialect, 1, 0, DIALETO});
            else
                r.insert(r.end(), {isc_info_error, 0, 0});
        }
        r.push_back(isc_info_end);
        std::memcpy(buffer, r.data(), std::min<size_t>(r.size(), tamanho));
    }
    ITransaction* startTransaction(Status* status, unsigned, const unsigned char*) override {
        // A pending cancel also fails the start of a transaction.
        if (Cancelado(status)) return nullptr;
        return new Transacao;
    }
    ITransaction* reconnectTransaction(Status* s, unsigned, const unsigned char*) override {
        return NaoSuportado(s), nullptr;
    }
    IRequest* compileRequest(Status* s, unsigned, const unsigned char*) override { return NaoSuportado(s), nullptr; }
    void transactRequest(Status* s, ITransaction*, unsigned, const unsigned char*, unsigned, const unsigned char*,
                         unsigned, unsigned char*) override {
        NaoSuportado(s);
    }
    IBlob* createBlob(Status* s, ITransaction*, ISC_QUAD*, unsigned, const unsigned char*) override {
        return NaoSuportado(s), nullptr;
    }
    IBlob* openBlob(Status* s, ITransaction*, ISC_QUAD*, unsigned, const unsigned char*) override {
        return NaoSuportado(s), nullptr;
    }
    int getSlice(Status* s, ITransaction*, ISC_QUAD*, unsigned, const unsigned char*, unsigned, const unsigned char*,
                 int, unsigned char*) override {
        return NaoSuportado(s), 0;
    }
    void putSlice(Status* s, ITransaction*, ISC_QUAD*, unsigned, const unsigned char*, unsigned, const unsigned char*,
                  int, unsigned char*) override {
        NaoSuportado(s);
    }
    void executeDyn(Status* s, ITransaction*, unsigned, const unsigned char*) override { NaoSuportado(s); }

    IStatement* prepare(Status* status, ITransaction* transacao, unsigned tamanho, const char* sql, unsigned dialeto,
                        unsigned) override {
        if (Cancelado(status)) return nullptr;
        if (!transacao) {
            Falhar(status, {isc_arg_gds, isc_bad_trans_handle});
            return nullptr;
        }
        const std::string texto = Normalizar(sql, tamanho);
        // In dialect 3 a double-quoted constant of dialect 1 is a column name.
        // (The status object copies the texts of the vectors below.)
        const size_t aspas = texto.find('"');
        // Only a dialect other than the database's triggers this; in dialect 1 the same text goes
        // on to the known statements.
        if (dialeto != DIALETO && aspas != std::string::npos) {
            const size_t fim = texto.find('"', aspas + 1);
            // The quoted token, quotes included, is what the error names; an unclosed quote takes
            // the rest of the text.
            const std::string coluna =
                texto.substr(aspas, fim == std::string::npos ? std::string::npos : fim - aspas + 1);
            Falhar(status, {isc_arg_gds, isc_dsql_error, isc_arg_gds, isc_sqlerr, isc_arg_number, -206, isc_arg_gds,
                            isc_dsql_field_err, isc_arg_gds, isc_random, isc_arg_string, intptr_t(coluna.c_str())});
            return nullptr;
        }
        // rfind at position 0 tests for a prefix; the first match in CONHECIDAS wins.
        for (const auto& c : CONHECIDAS)
            if (texto.rfind(c.inicio, 0) == 0) return new Instrucao(this, c.consulta, texto);
        // The normalised text goes into the error, so a failing test shows which statement was not
        // recognised.
        const std::string desconhecida = "statement unknown to the test client library: " + texto;
        Falhar(status, {isc_arg_gds, isc_dsql_error, isc_arg_gds, isc_random, isc_arg_string,
                        intptr_t(desconhecida.c_str())});
        return nullptr;
    }
    ITransaction* execute(Status* s, ITransaction*, unsigned, const char*, unsigned, IMessageMetadata*, void*,
                          IMessageMetadata*, void*) override {
        return NaoSuportado(s), nullptr;
    }
    IResultSet* openCursor(Status* s, ITransaction*, unsigned, const char*, unsigned, IMessageMetadata*, void*,
                           IMessageMetadata*, const char*, unsigned) override {
        return NaoSuportado(s), nullptr;
    }
    IEvents* queEvents(Status* s, IEventCallback*, unsigned, const unsigned char*) override {
        return NaoSuportado(s), nullptr;
    }
    // Only fb_cancel_raise sets the flag; other options are ignored.
    void cancelOperation(Status*, int opcao) override {
        if (opcao == fb_cancel_raise) FCancelar = true;
    }
    // A ping reports a pending cancel and consumes it.
    void ping(Status* status) override { Cancelado(status); }
    // Detaching drops the reference attachDatabase returned; statements and cursors still open
    // keep the object alive.
    void detach(Status*) override { release(); }
    void dropDatabase(Status* s) override { NaoSuportado(s); }

private:
    // Atomic because cancelOperation may be called from a thread other than the one running
    // statements.
    std::atomic<bool> FCancelar{false};
};

Cursor::Cursor(Anexo* anexo, Metadados* saida, std::vector<Linha> linhas)
    : FAnexo(anexo), FSaida(saida), FLinhas(std::move(linhas)) {
    // Both references are taken here, so the cursor stays usable after the statement, and even the
    // attachment, are released.
    FAnexo->addRef();
    FSaida->addRef();
}

Cursor::~Cursor() {
    FSaida->release();
    FAnexo->release();
}

int Cursor::fetchNext(Status* status, void* mensagem) {
    // The cancel is checked before the end, so a pending cancel fails even a fetch that would
    // report no data.
    if (FAnexo->Cancelado(status)) return IStatus::RESULT_ERROR;
    if (FProxima >= FLinhas.size()) return IStatus::RESULT_NO_DATA;
    // The message buffer must be laid out by FSaida; each fetch writes one row and advances.
    Escrever(*FSaida, FLinhas[FProxima++], static_cast<unsigned char*>(mensagem));
    return IStatus::RESULT_OK;
}

Instrucao::Instrucao(Anexo* anexo, Consulta consulta, std::string texto)
    : FAnexo(anexo), FConsulta(consulta), FTexto(std::move(texto)) {
    FAnexo->addRef();
}

Instrucao::~Instrucao() { FAnexo->release(); }

// Shared by execute and openCursor: both check the cancel, the transaction and the input message,
// then build the rows.
bool Instrucao::Executar(Status* status, ITransaction* transacao, IMessageMetadata* entrada, void* dados,
                         std::vector<Linha>& linhas) {
    if (FAnexo->Cancelado(status)) return false;
    if (!transacao) {
        Falhar(status, {isc_arg_gds, isc_bad_trans_handle});
        return false;
    }
    // The input message must describe every parameter, and come with its data.
    const size_t esperados = Parametros(FTexto).size();
    // Counts the fields the caller describes; with no description that is 0, which passes only for
    // a statement without '?'.
    const size_t dados_ = entrada ? static_cast<Metadados*>(entrada)->Campos().size() : 0;
    // Example: the branch-name statement has one '?', so an input description with zero or two
    // fields, or one field with a null data pointer, fails with isc_dsql_sqlda_err.
    if (dados_ != esperados || (esperados > 0 && !dados)) {
        Falhar(status, {isc_arg_gds, isc_dsql_sqlda_err});
        return false;
    }
    // The rows are computed from the text and the text parameters on every run, not at prepare.
    linhas = Linhas(FConsulta, FTexto, TextosEntrada(entrada, dados));
    return true;
}

ITransaction* Instrucao::execute(Status* status, ITransaction* transacao, IMessageMetadata* entrada, void* dadosEntrada,
                                 IMessageMetadata* saida, void* dadosSaida) {
    std::vector<Linha> linhas;
    if (!Executar(status, transacao, entrada, dadosEntrada, linhas)) return nullptr;
    // A singleton execute fills only the first row; with no rows or no output buffer, the output
    // is left untouched and the call still succeeds.
    if (saida && dadosSaida && !linhas.empty())
        Escrever(*static_cast<Metadados*>(saida), linhas.front(), static_cast<unsigned char*>(dadosSaida));
    // Returns the same transaction, as nothing here ends it.
    return transacao;
}

IResultSet* Instrucao::openCursor(Status* status, ITransaction* transacao, IMessageMetadata* entrada,
                                  void* dadosEntrada, IMessageMetadata* saida, unsigned) {
    std::vector<Linha> linhas;
    if (!Executar(status, transacao, entrada, dadosEntrada, linhas)) return nullptr;
    // The caller's output description is used as given, so it must be this library's Metadados;
    // without one, the statement's own columns are used.
    Metadados* formato = saida ? static_cast<Metadados*>(saida) : new Metadados(Colunas(FConsulta));
    auto* cursor = new Cursor(FAnexo, formato, std::move(linhas));
    // The cursor took its own reference, so releasing the creation reference leaves the cursor as
    // the sole owner.
    if (!saida) formato->release();
    return cursor;
}

// ---- the provider, the utilities, the master interface ----------------------

class Provedor final : public Contado<IProviderImpl<Provedor, Status>> {
public:
    // No ownership is tracked: the owner is ignored and reported as null.
    void setOwner(IReferenceCounted*) override {}
    IReferenceCounted* getOwner() override { return nullptr; }

    // Any database name is accepted; only the password decides.
    IAttachment* attachDatabase(Status* status, const char*, unsigned tamanho, const unsigned char* dpb) override {
        // Parses the DPB with the same builder the program can get from getXpbBuilder.
        Xpb parametros(IXpbBuilder::DPB, dpb, tamanho);
        // A DPB with no password item is refused just like a wrong password.
        const bool senhaAceita = parametros.findFirst(nullptr, isc_dpb_password) &&
                                 std::strcmp(parametros.getString(nullptr), SENHA_ACEITA) == 0;
        if (!senhaAceita) {
            // What a Firebird 3 server answers to a user or password it refuses.
            Falhar(status, {isc_arg_gds, isc_login});
            return nullptr;
        }
        // The caller gets the only reference; detach releases it.
        return new Anexo;
    }
    IAttachment* createDatabase(Status* s, const char*, unsigned, const unsigned char*) override {
        return NaoSuportado(s), nullptr;
    }
    IService* attachServiceManager(Status* s, const char*, unsigned, const unsigned char*) override {
        return NaoSuportado(s), nullptr;
    }
    void shutdown(Status*, unsigned, const int) override {}
    void setDbCryptCallback(Status*, ICryptKeyCallback*) override {}
};

// The days of the civil date from 1970-01-01 (Howard Hinnant's algorithm).
long DiasCivis(long a, unsigned m, unsigned d) {
    // The year is counted from March, so the leap day falls at its end; January and February
    // belong to the previous year.
    a -= m <= 2;
    const long era = (a >= 0 ? a : a - 399) / 400;
    const unsigned ano = unsigned(a - era * 400);
    const unsigned diaAno = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned diaEra = ano * 365 + ano / 4 - ano / 100 + diaAno;
    return era * 146097 + long(diaEra) - 719468;
}

// Firebird's dates count days from 1858-11-17.
const long DIA_ZERO = DiasCivis(1858, 11, 17);

// The English texts of the errors this library reports ("@1" is the
// cluster's first argument).
const char* Mensagem(intptr_t codigo) {
    // Texts with "@n" take the cluster's n-th argument in formatStatus.
    switch (codigo) {
    case isc_login:
        return "Your user name and password are not defined. Ask your database administrator to set up a Firebird "
               "login.";
    // isc_random carries its whole text as its argument.
    case isc_random: return "@1";
    case isc_dsql_error: return "Dynamic SQL Error";
    case isc_sqlerr: return "SQL error code = @1";
    case isc_dsql_field_err: return "Column unknown";
    case isc_dsql_sqlda_err: return "SQLDA error";
    case isc_cancelled: return "operation was cancelled";
    case isc_bad_trans_handle: return "invalid transaction handle (expecting explicit transaction start)";
    // An unknown code with no argument gets the code itself in place of "@1" (see formatStatus).
    default: return "unknown ISC error @1";
    }
}

// The utility interface: date and time conversion, status formatting and parameter buffers;
// everything else fails.
class Util final : public IUtilImpl<Util, Status> {
public:
    void getFbVersion(Status* s, IAttachment*, IVersionCallback*) override { NaoSuportado(s); }
    void loadBlob(Status* s, ISC_QUAD*, IAttachment*, ITransaction*, const char*, FB_BOOLEAN) override {
        NaoSuportado(s);
    }
    void dumpBlob(Status* s, ISC_QUAD*, IAttachment*, ITransaction*, const char*, FB_BOOLEAN) override {
        NaoSuportado(s);
    }
    void getPerfCounters(Status* s, IAttachment*, const char*, ISC_INT64*) override { NaoSuportado(s); }
    IAttachment* executeCreateDatabase(Status* s, unsigned, const char*, unsigned, FB_BOOLEAN*) override {
        return NaoSuportado(s), nullptr;
    }
    void decodeDate(ISC_DATE data, unsigned* ano, unsigned* mes, unsigned* dia) override {
        // The inverse of DiasCivis.
        const long z = long(data) + DIA_ZERO + 719468;
        // An era is 400 years (146097 days); the division rounds toward negative infinity, so days
        // before the base fall into the era before.
        const long era = (z >= 0 ? z : z - 146096) / 146097;
        const unsigned diaEra = unsigned(z - era * 146097);
        const unsigned anoEra = (diaEra - diaEra / 1460 + diaEra / 36524 - diaEra / 146096) / 365;
        const unsigned diaAno = diaEra - (365 * anoEra + anoEra / 4 - anoEra / 100);
        const unsigned mp = (5 * diaAno + 2) / 153;
        const unsigned d = diaAno - (153 * mp + 2) / 5 + 1;
        const unsigned m = mp < 10 ? mp + 3 : mp - 9;
        if (ano) *ano = unsigned(long(anoEra) + era * 400 + (m <= 2));
        if (mes) *mes = m;
        if (dia) *dia = d;
    }
    void decodeTime(ISC_TIME t, unsigned* h, unsigned* m, unsigned* s, unsigned* f) override {
        // t counts units of 1/ISC_TIME_SECONDS_PRECISION second since midnight; each part is taken
        // by division and remainder.
        if (h) *h = t / (3600 * ISC_TIME_SECONDS_PRECISION);
        if (m) *m = t / (60 * ISC_TIME_SECONDS_PRECISION) % 60;
        if (s) *s = t / ISC_TIME_SECONDS_PRECISION % 60;
        if (f) *f = t % ISC_TIME_SECONDS_PRECISION;
    }
    ISC_DATE encodeDate(unsigned ano, unsigned mes, unsigned dia) override {
        // Days relative to DIA_ZERO, the same base decodeDate adds back, so encoding and then
        // decoding a valid date returns it.
        return ISC_DATE(DiasCivis(long(ano), mes, dia) - DIA_ZERO);
    }
    ISC_TIME encodeTime(unsigned h, unsigned m, unsigned s, unsigned f) override {
        // Example with p = ISC_TIME_SECONDS_PRECISION: 1:02:03 with fraction 5 gives ((60 + 2) *
        // 60 + 3) * p + 5 = 3723 * p + 5.
        return ((h * 60 + m) * 60 + s) * ISC_TIME_SECONDS_PRECISION + f;
    }
    // One line per error code, the first as it is, the others after a "-",
    // as the client library writes them.
    unsigned formatStatus(char* buffer, unsigned tamanho, IStatus* status) override {
        // Walks the error vector cluster by cluster; warnings are not included.
        std::string texto;
        const intptr_t* v = status->getErrors();
        while (v && *v != isc_arg_end) {
            // Arguments not following a code are skipped: three words for a counted string, two
            // otherwise.
            if (v[0] != isc_arg_gds) {
                v += v[0] == isc_arg_cstring ? 3 : 2;
                continue;
            }
            // The code's template text, before its arguments are put in.
            std::string linha = Mensagem(v[1]);
            const intptr_t codigo = v[1];
            v += 2;
            // The cluster's arguments, in order, into @1, @2...
            for (int n = 1; *v != isc_arg_end && *v != isc_arg_gds; ++n) {
                // Each argument fills the next marker. Numbers are written in decimal,
                // isc_arg_string and isc_arg_interpreted supply their text, and any other kind
                // fills the marker with empty text.
                std::string argumento;
                if (v[0] == isc_arg_number) argumento = std::to_string(long(v[1]));
                else if (v[0] == isc_arg_string || v[0] == isc_arg_interpreted)
                    argumento = reinterpret_cast<const char*>(v[1]);
                const std::string marca = "@" + std::to_string(n);
                const size_t p = linha.find(marca);
                if (p != std::string::npos) linha.replace(p, marca.size(), argumento);
                v += v[0] == isc_arg_cstring ? 3 : 2;
            }
            // A "@1" still unfilled, as for an unknown code without arguments, gets the code
            // number.
            const size_t resto = linha.find("@1");
            if (resto != std::string::npos) linha.replace(resto, 2, std::to_string(long(codigo)));
            // For prepare's dialect error this gives "Dynamic SQL Error", then "-SQL error code =
            // -206", "-Column unknown" and "-" followed by the quoted name, each on its own line.
            texto += (texto.empty() ? "" : "-") + linha + "\n";
        }
        // The text is cut to tamanho - 1 bytes to leave room for the NUL; the return value is the
        // length written without it, and a size of 0 writes nothing.
        const unsigned n = unsigned(std::min<size_t>(texto.size(), tamanho ? tamanho - 1 : 0));
        if (tamanho) {
            std::memcpy(buffer, texto.data(), n);
            buffer[n] = '\0';
        }
        return n;
    }
    // Major version 3 in the high byte, minor 0 in the low.
    unsigned getClientVersion() override { return 3u << 8; }
    // The caller owns the builder and ends it with dispose.
    IXpbBuilder* getXpbBuilder(Status*, unsigned tipo, const unsigned char* buf, unsigned tamanho) override {
        return new Xpb(tipo, buf, tamanho);
    }
    unsigned setOffsets(Status* s, IMessageMetadata*, IOffsetsCallback*) override { return NaoSuportado(s), 0; }
};

// The entry object: it hands out status objects, the provider and the utilities; the plugin,
// timer, DTC and config services are absent (null).
class Mestre final : public IMasterImpl<Mestre, Status> {
public:
    // Each call makes a new status object, which the caller ends with dispose.
    IStatus* getStatus() override { return new Estado; }
    // A new provider on each call, with one reference for the caller.
    IProvider* getDispatcher() override { return new Provedor; }
    IPluginManager* getPluginManager() override { return nullptr; }
    ITimerControl* getTimerControl() override { return nullptr; }
    IDtc* getDtc() override { return nullptr; }
    // Registration is a pass-through: the object given is returned as it is.
    IAttachment* registerAttachment(IProvider*, IAttachment* anexo) override { return anexo; }
    ITransaction* registerTransaction(IAttachment*, ITransaction* transacao) override { return transacao; }
    IMetadataBuilder* getMetadataBuilder(Status*, unsigned n) override {
        // n zero-length VARCHAR fields, which the caller types through the builder's setters.
        return new Construtor(std::vector<Campo>(n));
    }
    int serverMode(int) override { return 0; }
    IUtil* getUtilInterface() override {
        // One utility object for the life of the library; it has no state.
        static Util util;
        return &util;
    }
    IConfigManager* getConfigManager() override { return nullptr; }
    FB_BOOLEAN getProcessExiting() override { return false; }
};

}  // namespace

// The symbol the program looks up after loading the library; every call returns the same master
// object.
extern "C" __declspec(dllexport) IMaster* ISC_EXPORT fb_get_master_interface() {
    static Mestre mestre;
    return &mestre;
}
