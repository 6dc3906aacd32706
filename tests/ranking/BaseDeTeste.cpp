/*
 * Creates a Firebird database file and fills it by running fixture scripts one statement at a
 * time. Each script runs in its own transaction, which is committed before the next script starts.
 * `Instrucoes` splits a script's text into statements, and `Conferir` turns any failed status into
 * `std::runtime_error`. `Conectar` then opens the finished file through a `TConexao`.
 */
#include "BaseDeTeste.h"

#include "db/ErroBanco.h"
#include "db/FbApi.h"
#include "db/TConexao.h"
#include "support/TestPaths.h"

#include <QFile>
#include <stdexcept>

using namespace Firebird;

namespace basedeteste {

// A statement normally ends at a line ending in ";". A statement starting with CREATE FUNCTION,
// CREATE PROCEDURE or ALTER FUNCTION ends only at a line that is exactly "END;", so the ";" inside
// its body doesn't split it. Example: lines "CREATE PROCEDURE P AS BEGIN", "x = 1;", "END;" make
// one statement ending in "END".
QStringList Instrucoes(const QString& script) {
    QStringList instrucoes;
    QString atual;
    bool bloco = false;
    for (const QString& linha : script.split(u'\n')) {
        const QString t = linha.trimmed();
        // Blank and "--" lines are skipped only between statements; inside a statement they stay
        // in its text.
        if (atual.isEmpty() && (t.isEmpty() || t.startsWith(QLatin1String("--")))) continue;
        if (atual.isEmpty())
            bloco = t.startsWith(QLatin1String("CREATE FUNCTION"), Qt::CaseInsensitive) ||
                    t.startsWith(QLatin1String("CREATE PROCEDURE"), Qt::CaseInsensitive) ||
                    t.startsWith(QLatin1String("ALTER FUNCTION"), Qt::CaseInsensitive);
        atual += linha + u'\n';
        const bool fim = bloco ? t.compare(QLatin1String("END;"), Qt::CaseInsensitive) == 0 : t.endsWith(u';');
        if (fim) {
            atual = atual.trimmed();
            atual.chop(1);  // the terminating ";"
            instrucoes << atual;
            atual.clear();
        }
    }
    // Leftover text with no terminator is still returned, with nothing chopped off.
    if (!atual.trimmed().isEmpty()) instrucoes << atual.trimmed();
    return instrucoes;
}

namespace {

void Conferir(fb::Status& st, const QString& onde) {
    if (st.failed())
        throw std::runtime_error((onde + QStringLiteral(": ")).toStdString() + fb::TextoDoStatus(st.get()));
}

}  // namespace

void Criar(const QString& caminho, const QStringList& scripts) {
    fb::Status st;
    fb::Ref<IProvider> prov(fb::master()->getDispatcher());
    // Dialect 1 here matches the dialect passed to each `execute` below. Forced writes are turned
    // off.
    fb::Ref<IXpbBuilder> dpb(fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 1);
    dpb->insertInt(&st, isc_dpb_force_write, 0);
    Conferir(st, QStringLiteral("parâmetros"));
    const QByteArray nome = QFile::encodeName(caminho);
    fb::Ref<IAttachment> att(
        prov->createDatabase(&st, nome.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    Conferir(st, caminho);

    for (const QString& script : scripts) {
        QFile f(testpaths::fixture(QStringLiteral("ranking/") + script));
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no fixture " + script.toStdString());
        // DDL first needs its own commit before the data can use the tables.
        fb::Ref<ITransaction> tra(att->startTransaction(&st, 0, nullptr));
        Conferir(st, script);
        for (const QString& sql : Instrucoes(QString::fromUtf8(f.readAll()))) {
            // Characters outside Latin-1 do not survive this conversion.
            const QByteArray texto = sql.toLatin1();
            att->execute(&st, tra.get(), 0, texto.constData(), 1, nullptr, nullptr, nullptr, nullptr);
            Conferir(st, sql.left(60));
        }
        tra->commit(&st);
        Conferir(st, script);
        tra.forget();
    }
    att->detach(&st);
    Conferir(st, caminho);
    att.forget();
}

std::unique_ptr<TConexao> Conectar(const QString& caminho) {
    auto conexao = std::make_unique<TConexao>();
    conexao->setConfiguracao(QStringLiteral("L"), QStringLiteral("0"), QString(), caminho, QStringLiteral("SYSDBA"),
                             QStringLiteral("masterkey"));
    // Throws rather than returning an unconnected object.
    if (!conexao->conectarBanco()) throw std::runtime_error("could not connect to " + caminho.toStdString());
    return conexao;
}

}  // namespace basedeteste
