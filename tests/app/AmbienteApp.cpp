/*
 * Implements the test helpers: fresh folders come from testpaths, and XDG_RUNTIME_DIR and
 * XDG_CONFIG_HOME are pointed at them either in this test process (Isolar) or only in the
 * environment given to started programs (Programas). Gravar and Ler read and write whole files,
 * IniLocal builds INI text, and BancoVazio makes an empty database once per folder. Programas owns
 * every process it starts and kills those still running when it goes.
 */
#include "AmbienteApp.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace ambiente {

QString Pasta(const QString& tag) { return testpaths::freshDir(tag); }

void Isolar(const QString& tag) {
    qputenv("XDG_RUNTIME_DIR", Pasta(tag + "-run").toUtf8());
    qputenv("XDG_CONFIG_HOME", Pasta(tag + "-cfg").toUtf8());
}

QByteArray IniLocal(const QString& caminhoBanco, const QString& usuario, const QString& senha,
                    const QByteArray& resto) {
    // Lines end in CRLF, and `resto` follows the last CRLF with nothing added, so it must bring
    // its own section header or keys.
    return "[Configuracoes]\r\nLocRem=L\r\nServidor=\r\nProtocolo=\r\nCaminhoBanco=" +
           caminhoBanco.toUtf8() + "\r\nUsuario=" + usuario.toUtf8() + "\r\nSenha=" + senha.toUtf8() +
           "\r\n" + resto;
}

void Gravar(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    // A file that cannot be opened is left unwritten, and nothing reports it.
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString BancoVazio(const QString& pasta) {
    const QString caminho = pasta + "/vazio.fdb";
    // A second call for the same folder returns the existing file and does not run isql-fb again.
    if (QFileInfo::exists(caminho)) return caminho;
    QProcess isql;
    isql.start("isql-fb", {"-q"});
    if (!isql.waitForStarted(10000)) return {};
    isql.write("CREATE DATABASE '" + caminho.toUtf8() + "' USER 'SYSDBA' PASSWORD 'masterkey';\nEXIT;\n");
    isql.closeWriteChannel();
    // Success is judged only by the file existing afterwards, not by isql's exit code, so a
    // timed-out wait still reaches this check.
    isql.waitForFinished(60000);
    return QFileInfo::exists(caminho) ? caminho : QString();
}

Programas::Programas(const QString& tag, const QString& plataforma) {
    // Only processes started by Iniciar see these variables; unlike Isolar, this process keeps its
    // own environment.
    env.insert("XDG_RUNTIME_DIR", Pasta(tag + "-run"));
    env.insert("XDG_CONFIG_HOME", Pasta(tag + "-cfg"));
    env.insert("QT_QPA_PLATFORM", plataforma);
}

Programas::~Programas() {
    for (auto& p : FProcessos)
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
}

QProcess* Programas::Iniciar(const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(testpaths::binary("rankvendedores"), args);
    // The start is not checked: the process is kept and returned even when it never ran.
    p->waitForStarted(5000);
    FProcessos.push_back(std::move(p));
    return FProcessos.back().get();
}

}  // namespace ambiente
