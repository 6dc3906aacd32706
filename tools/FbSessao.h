#pragma once
// A writing session on a database, for the generator and for tests that need
// to change data behind the gadget's back: one attachment, one read-write
// transaction, DDL and prepared inserts. Errors raise TErroBanco.
#include "db/FbApi.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

class TInsercao;

class TFbSessao {
public:
    // Creates a new database (dialect 1, no character set, asynchronous writes)
    // or attaches to an existing one; `usuario`/`senha` may be empty for the
    // embedded engine.
    static TFbSessao Criar(const QString& caminho, int dialeto = 1);
    static TFbSessao Anexar(const QString& nome, const QString& usuario = {}, const QString& senha = {});

    TFbSessao(TFbSessao&&) = default;
    ~TFbSessao();  // rolls back what was not committed, detaches

    // Runs one statement in the session's transaction.
    void Executar(const QString& sql);
    void Executar(const QByteArray& sql);
    // Commits and starts a new transaction.
    void Commit();
    // Commits and detaches; the session is unusable afterwards.
    void Fechar();

    Firebird::IAttachment* Anexo() const { return FAnexo.get(); }
    Firebird::ITransaction* Transacao() const { return FTransacao.get(); }
    int Dialeto() const { return FDialeto; }

private:
    TFbSessao() = default;
    void Iniciar();
    fb::Ref<Firebird::IAttachment> FAnexo;
    fb::Ref<Firebird::ITransaction> FTransacao;
    int FDialeto = 3;
};

// A prepared INSERT (or any statement with "?" parameters), filled field by
// field in the types the statement itself describes, then executed.
class TInsercao {
public:
    TInsercao(TFbSessao& sessao, const QString& sql);
    ~TInsercao();
    TInsercao(const TInsercao&) = delete;
    TInsercao& operator=(const TInsercao&) = delete;

    TInsercao& Texto(unsigned i, const QByteArray& bytes);  // 8-bit, stored as given
    TInsercao& Numero(unsigned i, double v);                // into integer, scaled or floating columns
    TInsercao& Data(unsigned i, const QDate& d);            // midnight for timestamps
    TInsercao& Nulo(unsigned i);
    void Executar();  // runs the statement with the values set, then clears them to null

private:
    struct Campo {
        unsigned tipo, offset, nullOffset, tamanho;
        int escala;
    };
    unsigned char* Valor(unsigned i);
    TFbSessao& FSessao;
    fb::Ref<Firebird::IStatement> FStmt;
    fb::Ref<Firebird::IMessageMetadata> FMeta;
    std::vector<Campo> FCampos;
    std::vector<unsigned char> FBuffer;
};
