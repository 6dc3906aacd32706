#pragma once
// Helpers of the app/ tests: a private environment (lock, autostart and INI
// in fresh folders), INI files, and an empty database for the embedded engine.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace ambiente {

// A new empty folder under the system temp folder, kept on disk after the
// run so a failing test leaves its files to look at.
QString Pasta(const QString& tag);

// Points XDG_RUNTIME_DIR and XDG_CONFIG_HOME at fresh folders, so the tests
// never touch the user's lock, autostart entries or INI file.
void Isolar(const QString& tag);

// The [Configuracoes] section for a local database, then `resto` verbatim.
QByteArray IniLocal(const QString& caminhoBanco, const QString& usuario = "SYSDBA",
                    const QString& senha = "masterkey", const QByteArray& resto = {});
void Gravar(const QString& caminho, const QByteArray& bytes);
QByteArray Ler(const QString& caminho);

// A new, empty database in `pasta` (made once per folder with isql-fb);
// empty text when it could not be made.
QString BancoVazio(const QString& pasta);

// The program started as processes, in a private environment (lock and
// autostart folders of their own, the platform `plataforma`); every one still
// running is killed when this goes.
class Programas {
public:
    Programas(const QString& tag, const QString& plataforma);
    ~Programas();
    Programas(const Programas&) = delete;
    Programas& operator=(const Programas&) = delete;

    QProcess* Iniciar(const QStringList& args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

private:
    std::vector<std::unique_ptr<QProcess>> FProcessos;
};

}  // namespace ambiente
