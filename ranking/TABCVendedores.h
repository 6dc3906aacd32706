#pragma once
// The ranking gadget: the ABC table gadget made into a ranking of the best
// salespeople. It names itself, titles its columns, adds the fifth column
// "% Geral", and at every refresh runs the two ranking statements and writes
// their rows and totals into the labels of its two views.
#include "gadgets/TGadgetABC.h"

#include <QList>
#include <functional>
#include <memory>
#include <utility>

class TQuery;

// Title of the gadget, also the name of its autostart entry and tray tooltip.
inline const QString NOME_GGT_CABC_VENDEDOR = QStringLiteral("Duvuzez ev Urivariruv");

class TABCVendedores : public TGadgetABC {
    Q_OBJECT
public:
    // Create: builds the table on the host window `AOwner` and registers the
    // program to start with the session.
    explicit TABCVendedores(QWidget* AOwner);
    ~TABCVendedores() override;

    // Open the configuration dialog and the about box.
    // The configure and about buttons run these (the application sets them
    // to open the configuration dialog and the about box); unset, they do
    // nothing.
    void RConfClick(QObject* Sender) override;
    void RAboutClick(QObject* Sender) override;
    std::function<void(TABCVendedores&)> AbrirConfiguracao;
    std::function<void(TABCVendedores&)> AbrirSobre;
    // The refresh. A refresh asked for while one is running (a timer tick or
    // a dialog save reached through the events the row passes let run) is
    // not started inside it: it runs once, right after the running one ends.
    void IniciarGadget(QObject* Sender) override;

    // Every value label back to its placeholder, the totals block to the
    // titles of the current ranking kind.
    void LimpaValores();

    // What the two views show: every title and value element by its name
    // (lblTitResumo, lblDescRes1..5, lblPeriodMin, lblFilialMin, lblTitDesc,
    // lblTitPriVal..lblTitQuiVal, lblDesc1..7, lblPriValor1..lblQuiValor7,
    // lblPeriodMax, lblFilialMax, txtTotTit1..3, lblTotValor1..3), in that
    // order, with the text it shows.
    QList<std::pair<QString, QString>> TextosVisoes() const;

    // Whether a refresh is running now.
    bool Atualizando() const { return FAtualizando; }

    TLabel* lblTitQuiVal;
    TLinha* lnSepar5;

protected:
    // The refresh proper, run by IniciarGadget one at a time.
    void ExecutaAtualizacao(QObject* Sender);
    // MaisVendidos on the shared connection, reconnecting first when the
    // connection was lost.
    void AbreConsultas();

    TLabel* Campo = nullptr;
    double Vendas = 0;
    double Lucro = 0;
    double Quantidade = 0;
    std::unique_ptr<TQuery> QryMVd;
    std::unique_ptr<TQuery> QryTotMVd;

private:
    bool FAtualizando = false;
    bool FAtualizacaoPendente = false;
    // Set when a refresh failed because the database connection was lost:
    // the next refresh reconnects before running the statements.
    bool FReconectar = false;
};
