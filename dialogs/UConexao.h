#pragma once
// The connection window: where the user names the shop's database (a local
// file or a database on a server, the user and the password) when the
// settings file lacks it, when it does not connect, or from the tray menu.
// "Testar conexão" connects with what is typed, off the user-interface
// thread, and says in Portuguese why it failed; "Salvar" writes the database
// section of the settings file (the same writer as every other save, every
// other byte of the file kept); "Cancelar" leaves the file as it was.
#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The database keys of the settings file, as text.
struct TDadosConexao {
    QString LocRem;  // "R": a database on a server; anything else: a local file
    QString Protocolo;
    QString Servidor;
    QString CaminhoBanco;
    QString Usuario;
    QString Senha;
};

// Connects with `dados` and detaches again: empty text when it worked,
// otherwise why not, in Portuguese, for the user (the client library's own
// text goes to `causa`, for the error log).
using TTesteConexao = std::function<QString(const TDadosConexao& dados, QString* causa)>;
QString TestaConexao(const TDadosConexao& dados, QString* causa);

class TFrmConexao : public QDialog {
    Q_OBJECT
public:
    // The window's size and its buttons, in window coordinates.
    static constexpr QSize TAMANHO{520, 420};
    static constexpr QRect BTN_TESTAR{130, 282, 130, 28};
    static constexpr QRect BTN_SALVAR{318, 376, 90, 28};
    static constexpr QRect BTN_CANCELAR{414, 376, 90, 28};

    // `mensagem` heads the window: why it opened (the start-up's message and,
    // after a failed connection, its cause). `teste` connects for "Testar
    // conexão" (TestaConexao unless a test replaces it).
    TFrmConexao(const QString& mensagem, const TDadosConexao& dados, QWidget* parent = nullptr,
                TTesteConexao teste = TestaConexao);
    ~TFrmConexao() override;

    // What the fields hold now (the protocol kept from the file, TCP/IP for a
    // server without one).
    TDadosConexao Dados() const;
    // Writes the database section with Dados(), creating the file and its
    // folder when missing. Raises std::runtime_error when it cannot.
    void Gravar() const;

    void btnTestarClick();
    void btnSalvarClick();
    void btnProcurarClick();

    QLabel* lblMensagem;
    QRadioButton* rdbLocal;
    QRadioButton* rdbServidor;
    QLineEdit* edtServidor;
    QLineEdit* edtCaminho;
    QPushButton* btnProcurar;
    QLineEdit* edtUsuario;
    QLineEdit* edtSenha;
    QPushButton* btnTestar;
    QLabel* lblResultado;
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;

signals:
    // A test ended: `erro` empty when it connected.
    void testeConcluido(const QString& erro);

private:
    void AtualizaCampos();
    // Empty when the fields are complete, otherwise what is missing.
    QString FaltaPreencher() const;
    enum class TResultado { Testando, Conectou, Falhou };
    void MostraResultado(const QString& texto, TResultado resultado);

    TTesteConexao FTeste;
    QString FProtocolo;
    // Shared with a running test's thread, which may outlive the window.
    std::shared_ptr<int> FVivo;
};

// Opens the connection window modally over everything; true when the user
// saved (the file then holds the new database section). Tests replace the
// window: the hook receives the message and the data and answers instead.
using TJanelaConexao = std::function<bool(const QString& mensagem, const TDadosConexao& dados)>;
void DefinirJanelaConexao(TJanelaConexao janela);  // empty: back to the window
bool JanelaConexaoSubstituida();
bool AbreConexao(const QString& mensagem, const TDadosConexao& dados);
