#pragma once
// The start-up context: single instance, settings loaded, database connected,
// defaults applied and saved. Owns the one settings object and the one
// connection of the run; the gadget and the dialogs hold them by reference.
#include "gadgets/TGadget.h"

#include <functional>
#include <memory>
#include <QString>

class QWidget;
class TConfig;
class TConexao;
struct TDadosConexao;
enum class TTipoMensagem;

class TInicializacao : public TContextoInicio {
public:
    // Runs the whole start-up for the gadget section `secao` and gadget code `codigo`.
    // The instance lock is named after the form's object name. Every failure is
    // reported to the user here and ends in FimSolicitado(); nothing is thrown.
    TInicializacao(QWidget* form, const QString& secao, const QString& codigo);
    virtual ~TInicializacao();
    TInicializacao(const TInicializacao&) = delete;
    TInicializacao& operator=(const TInicializacao&) = delete;

    bool IniciandoGadget() const override { return FIniciandoGadget; }
    void setIniciandoGadget(bool valor) { FIniciandoGadget = valor; }
    TConfig* getConfiguracao() const { return FConfiguracao.get(); }
    TConexao* getConexao() const { return FConexao.get(); }
    TConfig* Configuracao() const { return getConfiguracao(); }
    TConexao* Conexao() const { return getConexao(); }

    // Start-up did not complete and asked the program to end: the program
    // entry then neither shows the host form nor runs the event loop.
    bool FimSolicitado() const { return FFimSolicitado; }

private:
    void Iniciar(const QString& secao, const QString& codigo);
    // Shows why the database cannot be used and, in a run with a window,
    // opens the connection window; true when the user saved a new database
    // section (the start-up then reads the file again and retries).
    bool PedirConexao(TTipoMensagem tipo, const QString& mensagem, const QString& causa,
                      const TDadosConexao& dados, const QString& motivo = QString());
    void SolicitarFim();

    bool FIniciandoGadget = false;
    std::unique_ptr<TConfig> FConfiguracao;
    std::unique_ptr<TConexao> FConexao;
    bool FFimSolicitado = false;
};

// Texts of the start-up messages.
inline const QString MSG_INI_AUSENTE = QStringLiteral(
    "Ravided não configuradas!\nInforme as configurações em \"Ravided - Painel de Controle\".");
inline const QString MSG_BANCO_INCOMPLETO = QStringLiteral(
    "Configurações do banco de dados não informadas corretamente!\n"
    "Configure-as em \"Ravided - Painel de Controle\".");
inline const QString MSG_SEM_CONEXAO = QStringLiteral("Não foi possível conectar ao banco de dados!");

// The start-up messages: a warning box or a plain box (empty title), both
// modal with one OK button. Tests replace the boxes: the hook receives the
// kind and the text instead.
enum class TTipoMensagem { Aviso, Simples };
using TCapturaMensagem = std::function<void(TTipoMensagem, const QString&)>;
void DefinirCapturaMensagens(TCapturaMensagem captura);  // empty: back to the boxes
// Every message is also written to the error log with its cause.
void MostrarMensagem(TTipoMensagem tipo, const QString& texto, const QString& causa = QString());
