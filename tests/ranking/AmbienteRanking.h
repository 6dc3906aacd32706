#pragma once
// The ranking gadget on a throw-away copy of the hand-made shop: a database
// made from the fixture scripts, an INI file pointing at it (the branch name
// is read with the INI file's settings), the autostart entry kept in the
// temporary folder, a host window with the two style sets, the settings and
// the connection the launch would hand the gadget. The clock stands on
// 15/08/2017 and the gadget waits for each reading it asks for.
#include "config/TConfig.h"
#include "db/TConexao.h"
#include "ranking/TABCVendedores.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

struct AmbienteRanking {
    // `scripts`: fixture scripts run after the schema, the shop's data and
    // the branch table.
    explicit AmbienteRanking(const QStringList& scripts = {}, const QString& tag = QStringLiteral("gadget"));
    ~AmbienteRanking();

    // The period of the shop's orders and what the ranking counts.
    void Configura(const QString& listar, const QString& tipoDeLucro, const QString& empresa,
                   const QString& mostraPedidos = QStringLiteral("2"));
    // What the two views show, by element name.
    QMap<QString, QString> Textos() const;

    QString pasta;
    QString banco;
    QString arquivoIni;
    QByteArray xdgAnterior;
    std::unique_ptr<QWidget> frm;
    std::unique_ptr<TConfig> config;
    std::unique_ptr<TConexao> conexao;
    std::unique_ptr<TABCVendedores> gadget;
};

// Writes an INI file whose database section points at the local database `banco`.
void EscreveIniBanco(const QString& arquivoIni, const QString& banco);
