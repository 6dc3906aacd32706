#pragma once
// The ranking gadget: the ABC table gadget made into a ranking of the best
// salespeople. It names itself, titles its columns, adds the fifth column
// "% Geral", and at every refresh has the ranking read (LerRanking, on the
// ranking's worker thread) and shows the value read in the labels of its two
// views.
#include "gadgets/TGadgetABC.h"
#include "ranking/TRanking.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TTrabalhadorRanking;
struct TResultadoLeitura;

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
    // The refresh: the timer, opacity, always-on-top and tray icon at once,
    // then the period's dates worked out from today (TConfig::
    // CalculaDatasPeriodo) and a reading of the ranking started on the worker
    // thread with a copy of the settings. It returns without waiting: the
    // views change when the reading is delivered, through the event loop. A
    // refresh asked for while a reading runs (a timer tick, a dialog save)
    // does not start a second one: one more reading runs, once, right after
    // it, with the settings as they stand then.
    //
    // A reading that fails leaves the last figures on screen, dimmed, until a
    // reading succeeds; its error goes to the guard's message box (or, while
    // AguardarLeitura waits, to its caller) and to the views' tooltip.
    void IniciarGadget(QObject* Sender) override;

    // Runs the event loop until no reading runs or waits, then raises the
    // error of the first failed reading among those it waited for. For
    // --report, --snapshot and tests.
    void AguardarLeitura();
    // When set, IniciarGadget itself waits (AguardarLeitura) for the reading
    // it started: errors then reach IniciarGadget's caller, as a refresh on
    // the caller's thread would give them.
    void setEsperaLeitura(bool espera) { FEsperaLeitura = espera; }

    // Shows a ranking: period, branch, the rows, the shares and the totals
    // block, with the formats of the views. Every row after the last one
    // keeps its placeholder; a ranking kind outside 0..2 writes no share and
    // leaves the totals block as it stood.
    void MostraRanking(const TRanking& ranking);
    // The last ranking shown, if any.
    const std::optional<TRanking>& Ranking() const { return FRanking; }
    // The tooltip of the views: when the figures shown were read, and after a
    // failed refresh, when it failed and why.
    QString TextoDica() const;

    // Every value label back to its placeholder, the totals block to the
    // titles of the current ranking kind.
    void LimpaValores();

    // What the two views show: every title and value element by its name
    // (lblTitResumo, lblDescRes1..5, lblPeriodMin, lblFilialMin, lblTitDesc,
    // lblTitPriVal..lblTitQuiVal, lblDesc1..7, lblPriValor1..lblQuiValor7,
    // lblPeriodMax, lblFilialMax, txtTotTit1..3, lblTotValor1..3), in that
    // order, with the text it shows.
    QList<std::pair<QString, QString>> TextosVisoes() const;

    // Whether a reading is running now.
    bool Atualizando() const { return FAtualizando; }
    // Whether the last reading failed: the figures shown are old (and dimmed).
    bool UltimaLeituraFalhou() const { return !FErroUltima.isEmpty(); }

    // The opacity of the value elements (names, figures, period, branch)
    // while the last reading failed; the titles stay as they are.
    static constexpr double OPACIDADE_VALORES_ANTIGOS = 0.4;

    TLabel* lblTitQuiVal;
    TLinha* lnSepar5;

protected:
    // Starts a reading now, with the period of today and a copy of the settings.
    void IniciaLeitura();
    // A reading delivered by the worker, on this thread.
    void LeituraConcluida(const TResultadoLeitura& resultado);
    // Placeholders for the ranking kind `Listar` (totals titles; none outside 0..2).
    void LimpaValoresPara(int Listar);
    void AtualizaDica();
    // The value elements dimmed while the last reading failed, at full
    // opacity otherwise.
    void AtualizaEsmaecimento();

    TLabel* Campo = nullptr;
    double Vendas = 0;
    double Lucro = 0;
    double Quantidade = 0;

private:
    std::unique_ptr<TTrabalhadorRanking> FTrabalhador;
    std::optional<TRanking> FRanking;
    bool FAtualizando = false;
    bool FAtualizacaoPendente = false;
    bool FEsperaLeitura = false;
    // Waits of AguardarLeitura running now, and the first error among the
    // readings they wait for.
    int FEsperas = 0;
    QString FErroEspera;
    QString FCausaEspera;
    // The error of the last reading, when it failed, and when.
    QString FErroUltima;
    QDateTime FQuandoErro;
};
