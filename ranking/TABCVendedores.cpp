/*
 * Turns the ABC table gadget into a sellers' ranking and keeps its views in step with readings
 * done on a worker. The constructor adds the "% Geral" column and moves the others left.
 * IniciarGadget and IniciaLeitura start a reading. FAtualizando and FAtualizacaoPendente fold the
 * requests that arrive meanwhile into one more reading. LeituraConcluida runs on this thread: it
 * shows the ranking, or keeps the old figures dimmed with the error in the tooltip.
 * AguardarLeitura spins the event loop, and FEsperas counts nested waits so that only the
 * outermost one raises the first error.
 */
#include "ranking/TABCVendedores.h"

#include "config/RegistroErros.h"
#include "desktop/Guard.h"
#include "desktop/UFuncoesVariaveis.h"
#include "config/TConfig.h"
#include "ranking/Conversoes.h"
#include "ranking/FormatFloat.h"
#include "ranking/TrabalhadorRanking.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <stdexcept>

namespace {

const QString TAHOMA = QStringLiteral("Tahoma");
constexpr int TAMANHO_FONTE = 10;
// Rows filled in the detail view, and at most the number of ranking rows shown; LINHAS_DETALHE
// holds one y for each.
constexpr int LINHAS = 7;
// y of the rows 1 to 7 of the detail view.
constexpr int LINHAS_DETALHE[LINHAS] = {30, 47, 65, 82, 99, 116, 133};
// Characters of a seller's name the summary view shows.
constexpr int TAMANHO_NOME_RESUMO = 30;

const QString DESCRICAO = QStringLiteral(
    "Esta gadget exibe um ranking dos vendedores que, de acordo com a escolha do usuário, mais venderam, "
    "mais renderam lucros ou geraram os maiores montantes de venda.");
const QString RELATORIO_EQUIVALENTE = QStringLiteral("Morvel - Relatório de Faturamento por Pedido");

// Shown as the branch when the ranking's Empresa is empty.
const QString TODAS_FILIAIS = QStringLiteral("Todas as Filiais");
const QString REAIS = QStringLiteral("R$ ");
const QString ZERO_REAIS = QStringLiteral("R$ 0,00");
const QString ZERO = QStringLiteral("0,00");
const QString ZERO_PERCENTUAL = QStringLiteral("0,00%");
const QString TIT_PERCENTUAL = QStringLiteral("% Total (Ranking)");

// The pattern of each ranking kind's shares and the titles of its totals.
struct TipoRanking {
    // The FormatFloat pattern for the share of each row in the detail view's fifth column.
    QString Formato;
    // Title of totals row 1, measured over every order of the company; TituloRanking titles row 2,
    // measured over the rows shown.
    QString TituloEmpresa;
    QString TituloRanking;
    bool Reais;  // the totals are money
};

// Index by Listar: 0 is profit, 1 quantity, 2 gross sales, matching MostraRanking's medida. Any
// other value gives nullptr, and callers then write no shares and leave the totals block alone.
const TipoRanking* TipoDoRanking(int Listar) {
    static const TipoRanking tipos[] = {
        {FMT_PERCENTUAL, QStringLiteral("Total Lucro (Empresa)"),
         QStringLiteral("Total Lucro (Ranking)"), true},
        {FMT_PERCENTUAL, QStringLiteral("Quantidade Total (Empresa)"),
         QStringLiteral("Quantidade Total (Ranking)"), false},
        {FMT_MILHAR, QStringLiteral("Venda Bruta Total (Empresa)"),
         QStringLiteral("Venda Bruta Total (Ranking)"), true},
    };
    return Listar >= 0 && Listar <= 2 ? &tipos[Listar] : nullptr;
}

// `parte` as a percentage of `total`, or "0,00%" where the total is not
// greater than 0.
QString Percentual(double parte, double total, const QString& formato) {
    // The negated test also catches NaN. A total of 0 gives "0,00%" instead of a division by zero;
    // parte 250 of total 1000 formats 25 and appends '%'.
    if (!(total > 0)) return ZERO_PERCENTUAL;
    return FormatFloat(formato, parte * 100 / total) + u'%';
}

// The first `n` characters of `texto`, never half of a surrogate pair.
QString Inicio(const QString& texto, int n) {
    if (texto.size() <= n) return texto;
    // With n 30 and character 29 a high surrogate, n drops to 29, so the pair is left out whole
    // rather than split.
    if (texto.at(n - 1).isHighSurrogate()) --n;
    return texto.left(n);
}

}  // namespace

TABCVendedores::TABCVendedores(QWidget* AOwner) : TGadgetABC(AOwner) {
    setInformacoes(NOME_GGT_CABC_VENDEDOR, VERSAO_GADGET, RELATORIO_EQUIVALENTE, DESCRICAO);

    lblTitResumo->setText(QStringLiteral("Vendedores Top 5"));
    lblTitDesc->setText(QStringLiteral("Vendedor"));
    lblTitPriVal->setText(QStringLiteral("Código"));
    lblTitSegVal->setText(QStringLiteral("Qtd. Vend."));
    lblTitTerVal->setText(QStringLiteral("Venda Bruta"));
    lblTitQuaVal->setText(QStringLiteral("Lucro"));

    // The fifth column: share of the company total.
    lblTitQuiVal = new TLabel(rtgDetalhe);
    ConfigLabel(lblTitQuiVal, TAHOMA, QStringLiteral("% Geral"), TAMANHO_FONTE, fsBold, 499, 12, 53,
                TTextAlign::Trailing, false, false);
    // Creates lblQuiValor1..7, one per row y. These names must match the ones MostraRanking and
    // LimpaValoresPara look up.
    for (int i = 0; i < LINHAS; ++i)
        CriarLabel(rtgDetalhe, QStringLiteral("lblQuiValor") + QString::number(i + 1), TAHOMA, QString(),
                   TAMANHO_FONTE, {}, 497, LINHAS_DETALHE[i], 55, TTextAlign::Trailing, false, false);

    // The other columns move left to make room for it.
    lblTitSegVal->setX(287);
    lblTitTerVal->setX(355);
    lblTitQuaVal->setX(442);
    AjustaColuna(QStringLiteral("lblPriValor"), 249, 35, TTextAlign::Center);
    AjustaColuna(QStringLiteral("lblSegValor"), 284, 59, TTextAlign::Trailing);
    AjustaColuna(QStringLiteral("lblTerValor"), 348, 71, TTextAlign::Trailing);
    AjustaColuna(QStringLiteral("lblQuaValor"), 428, 65, TTextAlign::Trailing);
    lnSepar2->setX(284);
    lnSepar3->setX(346);
    lnSepar4->setX(423);

    // Sits at x 495, between lblQuaValor (428 + 65 = 493) and lblQuiValor (from 497).
    lnSepar5 = new TLinha(rtgDetalhe);
    lnSepar5->setCor(COR_SEPARADOR);
    lnSepar5->setEspessura(1);
    lnSepar5->setGeometry(495, 30, 1, 116);

    // Everything added above drags the gadget and shows the menu strip.
    AssociaEventosComuns(rtgResumo);
    AssociaEventosComuns(rtgDetalhe);
    AjustaGadget(rtgDetalhe, false);

    // A refused autostart entry is shown once; the gadget goes on without it.
    RunGuarded([this] { IniciarComWindows(getTitulo(), true); });

    rtgMenu->move(rtgMenu->x() - 11, rtgMenu->y());
}

TABCVendedores::~TABCVendedores() {
    // A reading still running is cancelled, not waited for: the program ends
    // at once. The worker is gone before anything it uses.
    FTrabalhador.reset();
}

void TABCVendedores::IniciarGadget(QObject* Sender) {
    TGadgetResDet::IniciarGadget(Sender);
    VerificaOpacidade();

    if (FAtualizando) {
        // One more reading, right after the running one, with the settings
        // as they stand then.
        FAtualizacaoPendente = true;
        return;
    }
    IniciaLeitura();
    // With FEsperaLeitura set, a failed reading raises here, to the caller of IniciarGadget.
    if (FEsperaLeitura) AguardarLeitura();
}

void TABCVendedores::IniciaLeitura() {
    // Raised before the worker exists, so a missing configuration starts nothing and leaves
    // FAtualizando false.
    if (!FConfig) throw std::runtime_error("Configuração do gadget não definida.");
    // The worker is created once and reused. Its callback brings each result back through
    // LeituraConcluida.
    if (!FTrabalhador)
        FTrabalhador = std::make_unique<TTrabalhadorRanking>(
            this, [this](const TResultadoLeitura& r) { LeituraConcluida(r); });
    // The range of every reading is today's.
    FConfig->CalculaDatasPeriodo();
    // Cleared before the reading starts, so only a request that arrives during this reading asks
    // for another.
    FAtualizacaoPendente = false;
    FAtualizando = true;
    FTrabalhador->Ler(*FConfig, FConexao);
}

void TABCVendedores::LeituraConcluida(const TResultadoLeitura& resultado) {
    // Cleared first: AguardarLeitura's loop tests it, and a pending IniciaLeitura below sets it
    // again.
    FAtualizando = false;
    // AguardarLeitura waits in processEvents, which Qt's Windows event
    // dispatcher does not leave for the posted events it delivers first (this
    // result among them): it goes on waiting for a message of the system,
    // which may never come. A wake-up is that message.
    if (FEsperas > 0)
        if (QAbstractEventDispatcher* despachante = QAbstractEventDispatcher::instance()) despachante->wakeUp();
    // Success clears the last error, so UltimaLeituraFalhou turns false and the tooltip loses its
    // failure line.
    if (resultado.Ranking) {
        FErroUltima.clear();
        MostraRanking(*resultado.Ranking);
    } else {
        // The last figures stay, dimmed; the tooltip tells what happened.
        FErroUltima = resultado.Erro;
        FQuandoErro = resultado.Quando;
        AtualizaDica();
    }
    // Runs on both paths: a success restores full opacity after an earlier failure.
    AtualizaEsmaecimento();
    // The refresh asked for meanwhile starts before the error is shown (a
    // message box waits for the user).
    if (FAtualizacaoPendente) RunGuarded([this] { IniciaLeitura(); });
    if (resultado.Ranking) return;
    // While a wait runs, only the first error is kept for the outermost waiter to raise. With no
    // wait, the guard shows it at once.
    if (FEsperas > 0) {
        if (FErroEspera.isEmpty()) {
            FErroEspera = resultado.Erro;
            FCausaEspera = resultado.Causa;
        }
    } else {
        RunGuarded([&resultado] { throw TErroComCausa(resultado.Erro, resultado.Causa); });
    }
}

void TABCVendedores::AguardarLeitura() {
    // Only the outermost wait drops an error left from earlier waits.
    if (FEsperas == 0) FErroEspera.clear();
    ++FEsperas;
    // Fim takes the count back down on every exit, including the throw below. The count still
    // reads 1 when the outermost wait tests it, so a nested wait returns without raising and
    // leaves the error to the outer one.
    struct Fim {
        int& esperas;
        ~Fim() { --esperas; }
    } fim{FEsperas};
    // The worker's result arrives as an event, which wakes the loop.
    while (FAtualizando) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (FEsperas == 1 && !FErroEspera.isEmpty()) {
        // Both are emptied before the throw, so a later wait does not raise the same error again.
        const QString erro = std::exchange(FErroEspera, QString());
        throw TErroComCausa(erro, std::exchange(FCausaEspera, QString()));
    }
}

void TABCVendedores::MostraRanking(const TRanking& ranking) {
    // Kept for Ranking() and for the read time in the tooltip.
    FRanking = ranking;
    Quantidade = 0;
    Vendas = 0;
    Lucro = 0;

    lblPeriodMax->setText(QStringLiteral("Período: ") + ranking.DataInicial + QStringLiteral(" a ") +
                          ranking.DataFinal);
    lblPeriodMin->setText(ranking.DataInicial + QStringLiteral(" a ") + ranking.DataFinal);
    const QString filial = ranking.Empresa.isEmpty() ? TODAS_FILIAIS : ranking.NomeFilial;
    lblFilialMin->setText(filial);
    lblFilialMax->setText(filial);

    // Cleared first, so rows after the last ranking row keep their placeholders and the totals
    // titles match this kind.
    LimpaValoresPara(ranking.Listar);
    // soma feeds the Quantidade, Vendas and Lucro fields and the ranking-only total in the totals
    // block.
    const TMedidasRanking soma = ranking.SomaLinhas();
    Quantidade = soma.Quantidade;
    Vendas = soma.Venda;
    Lucro = soma.Lucro;

    const TipoRanking* tipo = TipoDoRanking(ranking.Listar);
    // The measure a ranking kind compares, in a row or in the totals.
    const auto medida = [&ranking](const TMedidasRanking& m) {
        // Any Listar other than 0 or 1 compares sales. When tipo is null, the callers of medida
        // are skipped.
        return ranking.Listar == 0 ? m.Lucro : ranking.Listar == 1 ? m.Quantidade : m.Venda;
    };

    // Extra ranking rows are ignored beyond the seven labels.
    const int n = std::min(int(ranking.Linhas.size()), LINHAS);
    for (int i = 1; i <= n; ++i) {
        const TLinhaRanking& linha = ranking.Linhas[size_t(i - 1)];
        const QString numero = QString::number(i);
        const auto escreve = [this, &numero](TRetangulo* visao, const QString& prefixo, const QString& texto) {
            // A label that is not found is skipped. Campo is shared with LimpaValoresPara and
            // reset to null after the loop.
            Campo = visao->Encontra<TLabel>(prefixo + numero);
            if (Campo) Campo->setText(texto);
        };
        escreve(rtgResumo, QStringLiteral("lblDescRes"), Inicio(linha.Nome, TAMANHO_NOME_RESUMO));
        escreve(rtgDetalhe, QStringLiteral("lblDesc"), linha.Nome);
        escreve(rtgDetalhe, QStringLiteral("lblPriValor"), linha.Codigo);
        escreve(rtgDetalhe, QStringLiteral("lblSegValor"), FormatFloat(FMT_SIMPLES, linha.Medidas.Quantidade));
        escreve(rtgDetalhe, QStringLiteral("lblTerValor"), REAIS + FormatFloat(FMT_MILHAR, linha.Medidas.Venda));
        escreve(rtgDetalhe, QStringLiteral("lblQuaValor"), REAIS + FormatFloat(FMT_MILHAR, linha.Medidas.Lucro));
        if (tipo)
            escreve(rtgDetalhe, QStringLiteral("lblQuiValor"),
                    Percentual(medida(linha.Medidas), medida(ranking.Totais), tipo->Formato));
    }
    Campo = nullptr;

    // Totals block.
    if (tipo) {
        const double empresa = medida(ranking.Totais);
        const double soRanking = medida(soma);
        const QString prefixo = tipo->Reais ? REAIS : QString();
        txtTotTit1->setText(tipo->TituloEmpresa);
        lblTotValor1->setText(prefixo + FormatFloat(FMT_MILHAR, empresa));
        txtTotTit2->setText(tipo->TituloRanking);
        lblTotValor2->setText(prefixo + FormatFloat(FMT_MILHAR, soRanking));
        txtTotTit3->setText(TIT_PERCENTUAL);
        // The ranking's share of the company total: 4500 of 6000 gives 75. Profit uses FMT_SIMPLES
        // here, not its usual pattern.
        lblTotValor3->setText(Percentual(soRanking, empresa, ranking.Listar == 0 ? FMT_SIMPLES : FMT_MILHAR));
    }
    AtualizaDica();
}

QString TABCVendedores::TextoDica() const {
    const QString formato = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    QStringList linhas;
    // The read time of the last ranking shown; it stays after a failure, next to the failure line.
    if (FRanking) linhas << QStringLiteral("Valores lidos em %1").arg(FRanking->LidoEm.toString(formato));
    if (!FErroUltima.isEmpty())
        linhas << QStringLiteral("Falha na atualização de %1: %2").arg(FQuandoErro.toString(formato), FErroUltima);
    // Empty when nothing was read and nothing failed, so the views then have no tooltip.
    return linhas.join(u'\n');
}

void TABCVendedores::AtualizaDica() {
    const QString dica = TextoDica();
    rtgResumo->setToolTip(dica);
    rtgDetalhe->setToolTip(dica);
}

void TABCVendedores::AtualizaEsmaecimento() {
    const double opacidade = FErroUltima.isEmpty() ? 1.0 : OPACIDADE_VALORES_ANTIGOS;
    const auto esmaece = [opacidade](TElemento* elemento) {
        if (elemento) elemento->setOpacidade(opacidade);
    };
    // Only value elements are dimmed; the titles are not in these lists and keep their opacity.
    for (int i = 1; i <= LINHAS_RESUMO_ABC; ++i)
        esmaece(rtgResumo->Encontra<TElemento>(NomeLinhaABC(COLUNA_RESUMO_ABC, i)));
    for (const char* coluna : COLUNAS_ABC)
        for (int i = 1; i <= LINHAS_DETALHE_ABC; ++i) esmaece(rtgDetalhe->Encontra<TElemento>(NomeLinhaABC(coluna, i)));
    for (TElemento* elemento : std::initializer_list<TElemento*>{lblPeriodMin, lblFilialMin, lblPeriodMax, lblFilialMax,
                                                                 lblTotValor1, lblTotValor2, lblTotValor3})
        esmaece(elemento);
}

void TABCVendedores::LimpaValores() {
    // With no configuration, -1 goes through. TipoDoRanking maps it to null, so only the rows are
    // cleared and the totals block stays as it was.
    LimpaValoresPara(FConfig ? LeInteiroConfig(QStringLiteral("Listar"), FConfig->Listar(), UsoIntervalo(0, 2)) : -1);
}

void TABCVendedores::LimpaValoresPara(int Listar) {
    Quantidade = 0;
    Vendas = 0;
    Lucro = 0;

    // The placeholder of each column of the table, in the order of COLUNAS_ABC.
    static const char* const placeholders[] = {" - ", "0000", "0", "R$ 0,00", "R$ 0,00", "0,00%"};
    static_assert(std::size(placeholders) == std::size(COLUNAS_ABC));
    // Summary rows that Encontra does not find are skipped.
    for (int i = 1; i <= LINHAS; ++i) {
        Campo = rtgResumo->Encontra<TLabel>(NomeLinhaABC(COLUNA_RESUMO_ABC, i));
        if (Campo) Campo->setText(QStringLiteral(" - "));
        for (size_t c = 0; c < std::size(COLUNAS_ABC); ++c) {
            Campo = rtgDetalhe->Encontra<TLabel>(NomeLinhaABC(COLUNAS_ABC[c], i));
            if (Campo) Campo->setText(QString::fromLatin1(placeholders[c]));
        }
    }
    Campo = nullptr;

    const TipoRanking* tipo = TipoDoRanking(Listar);
    if (!tipo) return;
    // Money kinds show "R$ 0,00", quantity shows "0,00".
    const QString zero = tipo->Reais ? ZERO_REAIS : ZERO;
    txtTotTit1->setText(tipo->TituloEmpresa);
    txtTotTit2->setText(tipo->TituloRanking);
    txtTotTit3->setText(TIT_PERCENTUAL);
    lblTotValor1->setText(zero);
    lblTotValor2->setText(zero);
    lblTotValor3->setText(ZERO_PERCENTUAL);
}

// An element that is not found is still listed, with empty text, so every name keeps its place in
// the list.
QList<std::pair<QString, QString>> TABCVendedores::TextosVisoes() const {
    QList<std::pair<QString, QString>> textos;
    const auto campo = [&textos](const QString& nome, const TElementoTexto* elemento) {
        textos.append({nome, elemento ? elemento->text() : QString()});
    };
    const auto linhas = [&](TRetangulo* visao, const char* coluna, int n) {
        for (int i = 1; i <= n; ++i) {
            const QString nome = NomeLinhaABC(coluna, i);
            campo(nome, visao->Encontra<TElementoTexto>(nome));
        }
    };

    campo(QStringLiteral("lblTitResumo"), lblTitResumo);
    linhas(rtgResumo, COLUNA_RESUMO_ABC, LINHAS_RESUMO_ABC);
    campo(QStringLiteral("lblPeriodMin"), lblPeriodMin);
    campo(QStringLiteral("lblFilialMin"), lblFilialMin);

    const TLabel* titulos[] = {lblTitDesc, lblTitPriVal, lblTitSegVal, lblTitTerVal, lblTitQuaVal, lblTitQuiVal};
    static_assert(std::size(titulos) == std::size(TITULOS_ABC));
    // Pairs each title name with its label by position; the static_assert keeps the two lists the
    // same length.
    for (size_t c = 0; c < std::size(TITULOS_ABC); ++c) campo(QString::fromLatin1(TITULOS_ABC[c]), titulos[c]);
    for (const char* coluna : COLUNAS_ABC) linhas(rtgDetalhe, coluna, LINHAS_DETALHE_ABC);
    campo(QStringLiteral("lblPeriodMax"), lblPeriodMax);
    campo(QStringLiteral("lblFilialMax"), lblFilialMax);
    campo(QStringLiteral("txtTotTit1"), txtTotTit1);
    campo(QStringLiteral("txtTotTit2"), txtTotTit2);
    campo(QStringLiteral("txtTotTit3"), txtTotTit3);
    campo(QStringLiteral("lblTotValor1"), lblTotValor1);
    campo(QStringLiteral("lblTotValor2"), lblTotValor2);
    campo(QStringLiteral("lblTotValor3"), lblTotValor3);
    return textos;
}

void TABCVendedores::RConfClick(QObject*) {
    if (AbrirConfiguracao) AbrirConfiguracao(*this);
}

void TABCVendedores::RAboutClick(QObject*) {
    if (AbrirSobre) AbrirSobre(*this);
}
