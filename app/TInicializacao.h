#pragma once
// The start-up context: single instance, settings loaded, database connected,
// defaults applied and saved. Owns the one settings object and the one
// connection of the run; the gadget and the dialogs hold them by reference.
#include <memory>
#include <QString>

class QWidget;
class TConfig;
class TConexao;

class TInicializacao {
public:
    // Runs the whole start-up for the gadget section `secao` and gadget code `codigo`.
    TInicializacao(QWidget* form, const QString& secao, const QString& codigo);
    ~TInicializacao();

    bool IniciandoGadget() const { return FIniciandoGadget; }
    void setIniciandoGadget(bool valor) { FIniciandoGadget = valor; }
    TConfig* getConfiguracao() const { return FConfiguracao.get(); }
    TConexao* getConexao() const { return FConexao.get(); }

private:
    bool FIniciandoGadget = false;
    std::unique_ptr<TConfig> FConfiguracao;
    std::unique_ptr<TConexao> FConexao;
};
