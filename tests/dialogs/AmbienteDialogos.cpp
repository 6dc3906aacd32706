/*
 * Builds the shared setting for the dialog tests: a retail database, a fresh INI file pointing at
 * it, a frameless host window with two style books, the start-up object, and a ranking gadget
 * wired to both. BancoTeste keeps the database path in a function-local static, so only the first
 * Ambiente generates the database and later ones reuse the file. Each Ambiente still gets its own
 * folder, INI file and error list. The constructor sets process-wide state (the INI path, the
 * guard reporter, Inic), and the destructor undoes it in reverse order after dropping the dialogs
 * and the gadget.
 */
#include "AmbienteDialogos.h"

#include "desktop/Guard.h"
#include "app/TfrmABCVend.h"
#include "config/ConfigPath.h"
#include "config/TConfig.h"
#include "dialogs/AberturaDialogos.h"
#include "dialogs/UAbout.h"
#include "dialogs/UConfGadGet.h"
#include "gadgets/TStyleBook.h"
#include "support/TestPaths.h"
#include "tools/FbSessao.h"
#include "tools/RetailGerador.h"

#include <QFile>
#include <QTextStream>
#include <stdexcept>

namespace dialogosteste {

// Built once on first call. Codes 04 and 05 do not appear, matching the branches the list leaves
// out. Codes 03 and 07 carry the same name, so a selection can only be told apart by its code.
const QList<TFilialTeste>& FiliaisListadas() {
    static const QList<TFilialTeste> filiais = {
        {QStringLiteral("01"), QStringLiteral("MATRIZ - CENTRO")},
        {QStringLiteral("02"), QStringLiteral("FILIAL SÃO JOSÉ")},
        {QStringLiteral("03"), QStringLiteral("FILIAL SHOPPING IGUATEMI")},
        {QStringLiteral("06"), QStringLiteral("FILIAL AEROPORTO")},
        {QStringLiteral("07"), QStringLiteral("FILIAL SHOPPING IGUATEMI")},
    };
    return filiais;
}

QString BancoTeste() {
    // The lambda runs once per process. The environment variables are set before anything else
    // runs, and the added branch 07 is what gives branch 03 a namesake.
    static const QString caminho = [] {
        // The lock and the autostart entry of the start-up stay in folders of
        // the tests' own.
        qputenv("XDG_RUNTIME_DIR", testpaths::freshDir(QStringLiteral("dialogos-run")).toUtf8());
        qputenv("XDG_CONFIG_HOME", testpaths::freshDir(QStringLiteral("dialogos-cfg")).toUtf8());
        const QString banco = testpaths::freshDir(QStringLiteral("dialogos-banco")) + QStringLiteral("/retail.fdb");
        retail::TOpcoes opcoes;
        opcoes.pedidos = 400;
        opcoes.semente = 11;
        retail::GerarBanco(banco, opcoes);
        TFbSessao sessao = TFbSessao::Anexar(banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        // Adds branch 07 as active ('S'), with the same NOMEEMPRESA as branch 03.
        sessao.Executar(QStringLiteral("INSERT INTO FILIAIS (CODEMPRESA, NOMEEMPRESA, FANTASIA, CIDADE, UF, "
                                       "FILIALATIVA) VALUES ('07', 'FILIAL SHOPPING IGUATEMI', 'IGUATEMI 2', "
                                       "'SAO PAULO', 'SP', 'S')"));
        sessao.Fechar();
        return banco;
    }();
    return caminho;
}

// Reads line by line. naSecao turns on at a header equal to "[SECAO_GADGET]", ignoring case, and
// off at any other header. A key counts only inside that section and only when text comes before
// '=' (igual > 0). The value is everything after the first '=', untrimmed, so "Listar=2" gives
// "2". A file that cannot be opened, or a key that is absent, gives a null QString.
QString ChaveIni(const QString& arquivo, const QString& chave) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QTextStream texto(&f);
    bool naSecao = false;
    while (!texto.atEnd()) {
        const QString linha = texto.readLine().trimmed();
        if (linha.startsWith(QLatin1Char('['))) {
            naSecao = linha.compare(QStringLiteral("[") + SECAO_GADGET + QStringLiteral("]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (naSecao && igual > 0 && linha.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1);
    }
    return {};
}

Ambiente::Ambiente(const QByteArray& secaoGadget) {
    const QString banco = BancoTeste();
    // Guard messages are appended to erros instead of being shown. The reporter captures this, so
    // the destructor clears it.
    SetGuardReporter([this](const QString& texto) { erros << texto; });
    pasta = testpaths::freshDir(QStringLiteral("dialogos"));
    arquivoIni = pasta + QStringLiteral("/ConfigGadGet.Ini");
    retail::EscreverIni(arquivoIni, banco);
    // Appended after the INI file the generator wrote. The leading CRLF keeps the header on a line
    // of its own; the caller's lines follow unchanged.
    if (!secaoGadget.isEmpty()) {
        QFile f(arquivoIni);
        if (!f.open(QIODevice::Append)) throw std::runtime_error("cannot write the INI file");
        f.write("\r\n[" + SECAO_GADGET.toUtf8() + "]\r\n" + secaoGadget);
    }
    // Set before the start-up object below is created, and reset to an empty path in the
    // destructor.
    DefinirCaminhoArqIni(arquivoIni);

    frm = std::make_unique<QWidget>();
    frm->setObjectName(QStringLiteral("frmDialogosTeste"));
    frm->setWindowFlags(Qt::FramelessWindowHint);
    frm->setAttribute(Qt::WA_TranslucentBackground);
    auto* estilo2 = new TStyleBook(QStringLiteral("StyleBook2"), QStringLiteral("QLabel { color: #000000; }"), frm.get());
    auto* estilo1 = new TStyleBook(QStringLiteral("StyleBook1"), QStringLiteral("QLabel { color: #A9A9A9; }"), frm.get());

    // If the start-up asks to end, the constructor throws instead of leaving a half-built
    // environment. The global Inic is assigned only after this check.
    inicializacao = std::make_unique<TInicializacao>(frm.get(), SECAO_GADGET, CODIGO_GADGET);
    if (inicializacao->FimSolicitado()) throw std::runtime_error("the start-up did not complete");
    Inic = inicializacao.get();

    gadget = std::make_unique<TABCVendedores>(frm.get());
    // The gadget receives the two style books, the dialog links, the start-up object, its
    // configuration and its connection before it is positioned and started with IniciarGadget.
    gadget->setEstilos(estilo1, estilo2);
    LigaDialogos(*gadget);
    gadget->setInicializacao(Inic);
    gadget->setConfig(Inic->Configuracao());
    gadget->setConexao(Inic->Conexao());
    gadget->PosicionaGadGet();
    gadget->setEsperaLeitura(true);  // the checks read the views right after a save
    gadget->IniciarGadget(gadget.get());
}

Ambiente::~Ambiente() {
    // Dialogs go first, then the gadget they were opened on, then the start-up object the gadget
    // uses.
    DescartaDialogos();
    gadget.reset();
    // Clears the global only while it still points at this environment's start-up object.
    if (Inic == inicializacao.get()) Inic = nullptr;
    inicializacao.reset();
    DefinirCaminhoArqIni(QString());
    SetGuardReporter({});
}

// Dereferences the start-up object's configuration directly; it is valid only while inicializacao
// is set.
TConfig& Ambiente::Config() const { return *inicializacao->Configuracao(); }

QMap<QString, QString> Ambiente::Textos() const {
    QMap<QString, QString> textos;
    // Copies the gadget's name/text pairs into a QMap keyed by element name, so two snapshots can
    // be compared with == regardless of the order TextosVisoes returns them in.
    for (const auto& [nome, texto] : gadget->TextosVisoes()) textos.insert(nome, texto);
    return textos;
}

// Called first by the destructor, while the gadget the dialogs were opened on still exists;
// ggtABCVend is cleared along with them.
void DescartaDialogos() {
    delete FrmConfiguracao;
    delete frmAbout;
    ggtABCVend = nullptr;
}

}  // namespace dialogosteste
