/*
 * Asks the user for the database connection and saves it. AbreConexao shows the dialog, or the
 * replacement set by DefinirJanelaConexao, and reports whether the data were saved. Inside the
 * dialog, the radio buttons decide which fields apply, and Dados reads the fields back into a
 * TDadosConexao. FaltaPreencher checks them before both testing and saving. A test runs the
 * injected TTesteConexao on a detached thread and returns its answer through the testeConcluido
 * signal, while saving writes six keys to the settings file and then accepts.
 */
#include "dialogs/UConexao.h"

#include "config/ConfigPath.h"
#include "config/IniFile.h"
#include "config/RegistroErros.h"
#include "config/TConfig.h"
#include "config/TrocaIni.h"
#include "db/TConexao.h"
#include "desktop/Guard.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <exception>
#include <stdexcept>
#include <thread>

namespace {

// Empty unless DefinirJanelaConexao sets one; while it is set, AbreConexao calls it instead of
// showing the dialog.
TJanelaConexao g_janela;

const QString TITULO = QStringLiteral("Conexão com o banco de dados");

QLabel* Rotulo(QWidget* pai, const QString& texto, int y) {
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setGeometry(16, y, 110, 24);
    return rotulo;
}

}  // namespace

// Tries one connection with the given data on a local TConexao. An empty result means it
// connected; otherwise the result is the explanation for the user, and causa, when given, receives
// the technical cause. Exceptions that do not come from std::exception get fixed texts.
QString TestaConexao(const TDadosConexao& dados, QString* causa) {
    TConexao conexao;
    conexao.setConfiguracao(dados.LocRem, dados.Protocolo, dados.Servidor, dados.CaminhoBanco, dados.Usuario,
                            dados.Senha);
    try {
        conexao.conectarBanco();
        return QString();
    } catch (const std::exception& e) {
        if (causa) *causa = conexao.DescreverErro(e);
        return conexao.ExplicarErro(e);
    } catch (...) {
        if (causa) *causa = QStringLiteral("erro desconhecido");
        return QStringLiteral("Erro desconhecido ao conectar ao banco de dados.");
    }
}

// FVivo is a token owned only by the dialog: a test thread holds a weak_ptr to it, which expires
// as soon as the dialog is destroyed.
TFrmConexao::TFrmConexao(const QString& mensagem, const TDadosConexao& dados, QWidget* parent,
                         TTesteConexao teste)
    : QDialog(parent), FTeste(std::move(teste)), FProtocolo(dados.Protocolo), FVivo(std::make_shared<int>(0)) {
    setObjectName(QStringLiteral("frmConexao"));
    setWindowTitle(TITULO);
    setModal(true);

    lblMensagem = new QLabel(mensagem, this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setWordWrap(true);
    lblMensagem->setTextFormat(Qt::PlainText);
    lblMensagem->setTextInteractionFlags(Qt::TextSelectableByMouse);

    rdbLocal = new QRadioButton(QStringLiteral("Arquivo local"), this);
    rdbLocal->setObjectName(QStringLiteral("rdbLocal"));
    rdbServidor = new QRadioButton(QStringLiteral("Servidor"), this);
    rdbServidor->setObjectName(QStringLiteral("rdbServidor"));
    edtServidor = new QLineEdit(dados.Servidor, this);
    edtServidor->setObjectName(QStringLiteral("edtServidor"));
    edtServidor->setPlaceholderText(QStringLiteral("nome ou endereço do servidor"));
    edtCaminho = new QLineEdit(dados.CaminhoBanco, this);
    edtCaminho->setObjectName(QStringLiteral("edtCaminho"));
    edtCaminho->setPlaceholderText(QStringLiteral("caminho do arquivo do banco (.fdb)"));
    btnProcurar = new QPushButton(QStringLiteral("Procurar…"), this);
    btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    btnProcurar->setAutoDefault(false);
    edtUsuario = new QLineEdit(dados.Usuario, this);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    edtSenha = new QLineEdit(dados.Senha, this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    btnTestar = new QPushButton(QStringLiteral("Testar conexão"), this);
    btnTestar->setObjectName(QStringLiteral("btnTestar"));
    btnTestar->setAutoDefault(false);
    lblResultado = new QLabel(this);
    lblResultado->setObjectName(QStringLiteral("lblResultado"));
    lblResultado->setWordWrap(true);
    lblResultado->setTextFormat(Qt::PlainText);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);

    // A fixed layout, as the gadget's other dialogs have.
    setFixedSize(TAMANHO);
    lblMensagem->setGeometry(16, 12, 488, 96);
    lblMensagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Rotulo(this, QStringLiteral("Banco de dados:"), 116);
    rdbLocal->setGeometry(130, 116, 130, 24);
    rdbServidor->setGeometry(270, 116, 130, 24);
    Rotulo(this, QStringLiteral("Servidor:"), 148);
    edtServidor->setGeometry(130, 148, 374, 24);
    Rotulo(this, QStringLiteral("Caminho:"), 180);
    edtCaminho->setGeometry(130, 180, 286, 24);
    btnProcurar->setGeometry(422, 180, 82, 24);
    Rotulo(this, QStringLiteral("Usuário:"), 212);
    edtUsuario->setGeometry(130, 212, 200, 24);
    Rotulo(this, QStringLiteral("Senha:"), 244);
    edtSenha->setGeometry(130, 244, 200, 24);
    btnTestar->setGeometry(BTN_TESTAR);
    lblResultado->setGeometry(16, 318, 488, 48);
    lblResultado->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btnSalvar->setGeometry(BTN_SALVAR);
    btnCancelar->setGeometry(BTN_CANCELAR);

    (dados.LocRem == QLatin1String("R") ? rdbServidor : rdbLocal)->setChecked(true);
    // Called here directly, because the setChecked above ran before the toggled connection below
    // existed.
    AtualizaCampos();

    // Only rdbLocal is connected: the two radio buttons share a parent and so exclude each other,
    // which means any change of either one toggles rdbLocal too.
    connect(rdbLocal, &QRadioButton::toggled, this, [this] { AtualizaCampos(); });
    connect(btnProcurar, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnProcurarClick(); }); });
    connect(btnTestar, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnTestarClick(); }); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnSalvarClick(); }); });
    // Cancelar rejects without saving, so AbreConexao returns false.
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Runs in the dialog's thread after the queued call from the test thread; an empty error means
    // the connection succeeded.
    connect(this, &TFrmConexao::testeConcluido, this, [this](const QString& erro) {
        btnTestar->setEnabled(true);
        MostraResultado(erro.isEmpty() ? QStringLiteral("Conexão realizada com sucesso.") : erro,
                        erro.isEmpty() ? TResultado::Conectou : TResultado::Falhou);
    });

    setTabOrder(rdbLocal, rdbServidor);
    setTabOrder(rdbServidor, edtServidor);
    setTabOrder(edtServidor, edtCaminho);
    setTabOrder(edtCaminho, btnProcurar);
    setTabOrder(btnProcurar, edtUsuario);
    setTabOrder(edtUsuario, edtSenha);
    setTabOrder(edtSenha, btnTestar);
    setTabOrder(btnTestar, btnSalvar);
    setTabOrder(btnSalvar, btnCancelar);
}

TFrmConexao::~TFrmConexao() = default;

void TFrmConexao::AtualizaCampos() {
    const bool servidor = rdbServidor->isChecked();
    edtServidor->setEnabled(servidor);
    // Browsing for a file applies only to a local database; a server's path has to be typed.
    btnProcurar->setEnabled(!servidor);
    edtCaminho->setPlaceholderText(servidor ? QStringLiteral("caminho do banco no servidor")
                                            : QStringLiteral("caminho do arquivo do banco (.fdb)"));
}

TDadosConexao TFrmConexao::Dados() const {
    TDadosConexao d;
    const bool servidor = rdbServidor->isChecked();
    d.LocRem = servidor ? QStringLiteral("R") : QStringLiteral("L");
    // The protocol has no field: the file's is kept, and a server without a
    // known one is reached by TCP/IP.
    d.Protocolo = FProtocolo;
    // Protocols other than "0", "1" and "2" become "0" only for a server. For example, an empty
    // protocol read from the file is saved as "0" when Servidor is chosen and stays empty when
    // Arquivo local is chosen.
    if (servidor && FProtocolo != QLatin1String("0") && FProtocolo != QLatin1String("1") &&
        FProtocolo != QLatin1String("2"))
        d.Protocolo = QStringLiteral("0");
    d.Servidor = edtServidor->text().trimmed();
    d.CaminhoBanco = edtCaminho->text().trimmed();
    d.Usuario = edtUsuario->text().trimmed();
    // The password is the only field that is not trimmed, so leading or trailing spaces stay part
    // of it.
    d.Senha = edtSenha->text();
    return d;
}

QString TFrmConexao::FaltaPreencher() const {
    const TDadosConexao d = Dados();
    QStringList faltam;
    // The server is required only for a remote database.
    if (d.LocRem == QLatin1String("R") && d.Servidor.isEmpty()) faltam << QStringLiteral("o servidor");
    if (d.CaminhoBanco.isEmpty()) faltam << QStringLiteral("o caminho do banco");
    if (d.Usuario.isEmpty()) faltam << QStringLiteral("o usuário");
    if (d.Senha.isEmpty()) faltam << QStringLiteral("a senha");
    if (faltam.isEmpty()) return QString();
    // For example, a blank user and password give "Informe o usuário, a senha.".
    return QStringLiteral("Informe %1.").arg(faltam.join(QStringLiteral(", ")));
}

void TFrmConexao::MostraResultado(const QString& texto, TResultado resultado) {
    // Indexed by TResultado's value, so these colours must stay in the order of that enum's
    // values.
    static const char* const CORES[] = {"color: #555555;", "color: #1B7F2A;", "color: #B00020;"};
    lblResultado->setStyleSheet(QString::fromLatin1(CORES[static_cast<int>(resultado)]));
    lblResultado->setText(texto);
}

void TFrmConexao::btnProcurarClick() {
    // Starts in the folder of the path already typed, or in the home folder when the field is
    // empty.
    const QString inicio = edtCaminho->text().isEmpty() ? QDir::homePath() : QFileInfo(edtCaminho->text()).path();
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Banco de dados"), inicio,
        QStringLiteral("Bancos Firebird (*.fdb *.FDB *.gdb *.GDB);;Todos os arquivos (*)"));
    // A cancelled file dialog returns an empty name and leaves the field as it was; a chosen file
    // is stored with the platform's separators.
    if (!arquivo.isEmpty()) edtCaminho->setText(QDir::toNativeSeparators(arquivo));
}

void TFrmConexao::btnTestarClick() {
    if (const QString falta = FaltaPreencher(); !falta.isEmpty()) {
        MostraResultado(falta, TResultado::Falhou);
        return;
    }
    // The button stays disabled until testeConcluido enables it again, so this window runs one
    // test at a time.
    btnTestar->setEnabled(false);
    MostraResultado(QStringLiteral("Testando a conexão…"), TResultado::Testando);
    // Connecting may wait several seconds for a server: the window keeps
    // answering meanwhile. The answer is dropped if the window has gone.
    QPointer<TFrmConexao> janela(this);
    std::weak_ptr<int> vivo = FVivo;
    // The thread gets copies of the test and of the data, so it reads no member of the dialog.
    std::thread([teste = FTeste, dados = Dados(), janela, vivo] {
        QString causa;
        const QString erro = teste(dados, &causa);
        // A failure is logged from the thread even when the window is already gone.
        if (!erro.isEmpty()) RegistrarErro(erro, causa);
        // A destroyed dialog gets no answer. The queued lambda checks janela again in the GUI
        // thread, for a window destroyed between this check and the delivery.
        if (vivo.expired()) return;
        QMetaObject::invokeMethod(
            janela.data(), [janela, erro] {
                if (janela) emit janela->testeConcluido(erro);
            },
            Qt::QueuedConnection);
    }).detach();
}

void TFrmConexao::Gravar() const {
    const TDadosConexao d = Dados();
    const QString arquivo = CaminhoArqIni();
    // The folder of the default file may not exist yet (a new user). A name
    // given with --config names an existing folder.
    const QString pasta = QFileInfo(arquivo).absolutePath();
    // The folder is created only for a name that is valid UTF-16. This std::runtime_error is not a
    // TErroGravacaoIni, so it passes btnSalvarClick's catch and reaches the guard around the
    // click, before anything is written.
    if (arquivo.isValidUtf16() && !QDir().mkpath(pasta))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pasta).toStdString());
    // The six values go into the SECAO_CONFIG_ARQINI section in one call, the password among them
    // as typed.
    GravarStringsIni(arquivo, SECAO_CONFIG_ARQINI,
                     {{QStringLiteral("LocRem"), d.LocRem},
                      {QStringLiteral("Servidor"), d.Servidor},
                      {QStringLiteral("Protocolo"), d.Protocolo},
                      {QStringLiteral("CaminhoBanco"), d.CaminhoBanco},
                      {QStringLiteral("Usuario"), d.Usuario},
                      {QStringLiteral("Senha"), d.Senha}});
}

void TFrmConexao::btnSalvarClick() {
    if (const QString falta = FaltaPreencher(); !falta.isEmpty()) {
        MostraResultado(falta, TResultado::Falhou);
        return;
    }
    try {
        Gravar();
    } catch (const TErroGravacaoIni& e) {
        // The window stays open with what was typed; the reason in the
        // user's words, the system's in the log.
        RegistrarErro(QStringLiteral("Não foi possível gravar as configurações do banco de dados."), e.Causa());
        MostraResultado(QStringLiteral("Não foi possível gravar: %1.").arg(e.Motivo()), TResultado::Falhou);
        return;
    }
    // Accepted only after Gravar returned without throwing, so AbreConexao returns true only after
    // a save.
    accept();
}

void DefinirJanelaConexao(TJanelaConexao janela) { g_janela = std::move(janela); }

// Whether a replacement window is set.
bool JanelaConexaoSubstituida() { return static_cast<bool>(g_janela); }

bool AbreConexao(const QString& mensagem, const TDadosConexao& dados) {
    if (g_janela) return g_janela(mensagem, dados);
    // A new dialog on the stack at every call, so nothing typed is kept between openings.
    TFrmConexao janela(mensagem, dados);
    // Above the panel, which may stay on top of every window.
    janela.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Shown, raised and activated before exec, so the dialog comes up in front and has the focus.
    janela.show();
    janela.raise();
    janela.activateWindow();
    return janela.exec() == QDialog::Accepted;
}
