/*
 * Builds each ranking test's world in dependency order: a fresh folder, a database from the
 * fixture scripts, an INI file pointing at it, the host window with its style sets, the fixed
 * clock, the loaded settings, a live connection, and a gadget wired to all of them. The INI path
 * must be set before `CarregarIni` reads it, and the gadget only holds pointers to the config and
 * connection. The destructor drops the gadget before the connection, then resets the clock, the
 * INI path and `XDG_CONFIG_HOME`.
 */
#include "AmbienteRanking.h"

#include "BaseDeTeste.h"
#include "config/ConfigPath.h"
#include "config/Relogio.h"
#include "gadgets/TStyleBook.h"
#include "support/TestPaths.h"

#include <QFile>
#include <stdexcept>

// Rewrites the file from scratch and throws if it cannot be opened. The user and password match
// the ones `basedeteste::Conectar` uses.
void EscreveIniBanco(const QString& arquivoIni, const QString& banco) {
    QFile f(arquivoIni);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write the INI file");
    f.write(QStringLiteral("[Configuracoes]\nLocRem=L\nProtocolo=0\nServidor=\nCaminhoBanco=%1\n"
                           "Usuario=SYSDBA\nSenha=masterkey\nFilial=01\n")
                .arg(banco)
                .toUtf8());
}

AmbienteRanking::AmbienteRanking(const QStringList& scripts, const QString& tag) {
    pasta = testpaths::freshDir(tag);
    banco = pasta + QStringLiteral("/loja.fdb");
    arquivoIni = pasta + QStringLiteral("/ConfigGadGet.Ini");
    basedeteste::Criar(banco, QStringList{QStringLiteral("esquema.sql"), QStringLiteral("dados.sql"),
                                          QStringLiteral("gadget_filiais_tabela.sql"),
                                          QStringLiteral("gadget_filiais.sql")} +
                                  scripts);
    EscreveIniBanco(arquivoIni, banco);
    // Must come before `config->CarregarIni()` below, which reads the settings from this file.
    DefinirCaminhoArqIni(arquivoIni);
    // The old value is kept so the destructor can restore it. The redirect keeps anything written
    // under the XDG config folder inside the throw-away folder.
    xdgAnterior = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(pasta + QStringLiteral("/xdg")));

    frm = std::make_unique<QWidget>();
    frm->setWindowFlags(Qt::FramelessWindowHint);
    frm->setAttribute(Qt::WA_TranslucentBackground);
    auto* estilo2 = new TStyleBook(QStringLiteral("StyleBook2"), QStringLiteral("QLabel { color: #000000; }"), frm.get());
    auto* estilo1 = new TStyleBook(QStringLiteral("StyleBook1"), QStringLiteral("QLabel { color: #A9A9A9; }"), frm.get());

    // The shop's orders are of August 2017: the current month (Periodo "0")
    // is that month at every refresh.
    Relogio::Fixar(QDate(2017, 8, 15));
    config = std::make_unique<TConfig>(QStringLiteral("GadGetABCVendedores"));
    config->CarregarIni();
    config->InstanciaVariaveis(QStringLiteral("GCV"));
    conexao = basedeteste::Conectar(banco);

    gadget = std::make_unique<TABCVendedores>(frm.get());
    gadget->setEstilos(estilo1, estilo2);
    gadget->setConfig(config.get());
    gadget->setConexao(conexao.get());
    // The checks read the views right after asking for a refresh.
    gadget->setEsperaLeitura(true);
    // Starts every environment with `listar` "0", `tipoDeLucro` "0", no company and the default
    // `mostraPedidos` "2". Tests call `Configura` again to change these.
    Configura(QStringLiteral("0"), QStringLiteral("0"), QString());
}

AmbienteRanking::~AmbienteRanking() {
    // The gadget goes first, because it holds a raw pointer to `conexao`.
    gadget.reset();
    conexao.reset();
    Relogio::Fixar(QDate());
    DefinirCaminhoArqIni(QString());
    // `qgetenv` gives an empty value both when the variable was unset and when it was set but
    // empty, so both cases end up unset.
    if (xdgAnterior.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdgAnterior);
}

void AmbienteRanking::Configura(const QString& listar, const QString& tipoDeLucro, const QString& empresa,
                                const QString& mostraPedidos) {
    config->setListar(listar);
    config->setTipoDeLucro(tipoDeLucro);
    config->setEmpresa(empresa);
    config->setMostraPedidos(mostraPedidos);
    // The dates stay August 2017 whatever the arguments, matching the fixed clock.
    config->setDataInicial(QStringLiteral("01/08/2017"));
    config->setDataFinal(QStringLiteral("31/08/2017"));
}

QMap<QString, QString> AmbienteRanking::Textos() const {
    QMap<QString, QString> textos;
    // Keyed by element name, so the map comes out sorted by name, and a repeated name keeps its
    // last text.
    for (const auto& [nome, texto] : gadget->TextosVisoes()) textos.insert(nome, texto);
    return textos;
}
