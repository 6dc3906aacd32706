#include "ranking/TABCVendedores.h"

#include "desktop/Guard.h"
#include "desktop/UFuncoesVariaveis.h"
#include "config/TConfig.h"
#include "db/ErroBanco.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "ranking/Conversoes.h"
#include "ranking/FormatFloat.h"
#include "ranking/MaisVendidos.h"

#include <iterator>

#include <QCoreApplication>
#include <QTimer>
#include <stdexcept>

namespace {

const QString TAHOMA = QStringLiteral("Tahoma");
constexpr int TAMANHO_FONTE = 10;
constexpr int LINHAS = 7;
// y of the rows 1 to 7 of the detail view.
constexpr int LINHAS_DETALHE[LINHAS] = {30, 47, 65, 82, 99, 116, 133};
// Characters of a seller's name the summary view shows.
constexpr int TAMANHO_NOME_RESUMO = 30;

const QString DESCRICAO = QStringLiteral(
    "Esta gadget exibe um ranking dos vendedores que, de acordo com a escolha do usuário, mais venderam, "
    "mais renderam lucros ou geraram os maiores montantes de venda.");
const QString RELATORIO_EQUIVALENTE = QStringLiteral("Morvel - Relatório de Faturamento por Pedido");

const QString TODAS_FILIAIS = QStringLiteral("Todas as Filiais");
const QString REAIS = QStringLiteral("R$ ");
const QString ZERO_REAIS = QStringLiteral("R$ 0,00");
const QString ZERO = QStringLiteral("0,00");
const QString ZERO_PERCENTUAL = QStringLiteral("0,00%");
const QString TIT_PERCENTUAL = QStringLiteral("% Total (Ranking)");

// The column each ranking kind ranks by, and the pattern of its shares.
struct TipoRanking {
    QString Coluna;
    QString Formato;
    QString TituloEmpresa;
    QString TituloRanking;
    bool Reais;  // the totals are money
};

const TipoRanking* Ranking(int Listar) {
    static const TipoRanking tipos[] = {
        {QStringLiteral("TOTLUCRO"), FMT_PERCENTUAL, QStringLiteral("Total Lucro (Empresa)"),
         QStringLiteral("Total Lucro (Ranking)"), true},
        {QStringLiteral("QUANTIDADE"), FMT_PERCENTUAL, QStringLiteral("Quantidade Total (Empresa)"),
         QStringLiteral("Quantidade Total (Ranking)"), false},
        {QStringLiteral("TOTVENDA"), FMT_MILHAR, QStringLiteral("Venda Bruta Total (Empresa)"),
         QStringLiteral("Venda Bruta Total (Ranking)"), true},
    };
    return Listar >= 0 && Listar <= 2 ? &tipos[Listar] : nullptr;
}

// `parte` as a percentage of `total`, or "0,00%" where the total is not
// greater than 0.
QString Percentual(double parte, double total, const QString& formato) {
    if (!(total > 0)) return ZERO_PERCENTUAL;
    return FormatFloat(formato, parte * 100 / total) + u'%';
}

// The first `n` characters of `texto`, never half of a surrogate pair.
QString Inicio(const QString& texto, int n) {
    if (texto.size() <= n) return texto;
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

TABCVendedores::~TABCVendedores() = default;

void TABCVendedores::IniciarGadget(QObject* Sender) {
    if (FAtualizando) {
        // Asked for from the events a row pass lets run: after this one.
        FAtualizacaoPendente = true;
        return;
    }
    FAtualizando = true;
    try {
        do {
            FAtualizacaoPendente = false;
            ExecutaAtualizacao(Sender);
            Sender = this;
        } while (FAtualizacaoPendente);
    } catch (...) {
        FAtualizando = false;
        if (FAtualizacaoPendente) {
            // The failed refresh goes to the caller's guard; the one asked for
            // meanwhile (perhaps with new settings) still runs, right after.
            FAtualizacaoPendente = false;
            QTimer::singleShot(0, this, [this] { RunGuarded([this] { IniciarGadget(this); }); });
        }
        throw;
    }
    FAtualizando = false;
}

void TABCVendedores::ExecutaAtualizacao(QObject* Sender) {
    // The statements of this refresh go when it ends, however it ends.
    struct LiberaConsultas {
        TABCVendedores* g;
        ~LiberaConsultas() {
            g->QryMVd.reset();
            g->QryTotMVd.reset();
            g->Campo = nullptr;
        }
    } libera{this};

    TGadgetResDet::IniciarGadget(Sender);
    VerificaOpacidade();

    Quantidade = 0;
    Vendas = 0;
    Lucro = 0;

    const TConfig& config = *FConfig;  // checked by the shared start steps
    lblPeriodMax->setText(QStringLiteral("Período: ") + config.DataInicial() + QStringLiteral(" a ") +
                          config.DataFinal());
    lblPeriodMin->setText(config.DataInicial() + QStringLiteral(" a ") + config.DataFinal());

    if (!config.Empresa().isEmpty()) {
        const TConfig ini = CarregarConfigBanco(); // the database section as the file holds it now
        const TParametrosConexao banco{ini.LocRem(),       ini.Protocolo(), ini.Servidor(),
                                       ini.CaminhoBanco(), ini.Usuario(),   ini.Senha()};
        lblFilialMin->setText(NomeFilial(banco, config.Empresa()));
        lblFilialMax->setText(lblFilialMin->text());
    } else {
        lblFilialMin->setText(TODAS_FILIAIS);
        lblFilialMax->setText(TODAS_FILIAIS);
    }

    // The rows are read within one reading: an embedded attachment lets the
    // database file go when it ends.
    TConexao::TLeitura leitura;
    if (FConexao) leitura = FConexao->IniciarLeitura();
    AbreConsultas();
    LimpaValores();

    // Accumulation pass.
    int linhas = 0;
    for (QryMVd->First(); !QryMVd->Eof();) {
        Quantidade += QryMVd->FieldAsFloat(QStringLiteral("QUANTIDADE"));
        Vendas += QryMVd->FieldAsFloat(QStringLiteral("TOTVENDA"));
        Lucro += QryMVd->FieldAsFloat(QStringLiteral("TOTLUCRO"));
        ++linhas;
        QryMVd->Next();
        QCoreApplication::processEvents();
    }

    const int Listar = TextoParaInteiro(QStringLiteral("Listar"), config.Listar());
    const TipoRanking* tipo = Ranking(Listar);

    // Fill pass.
    QryMVd->First();
    const int n = std::min(linhas, LINHAS);
    for (int i = 1; i <= n && !QryMVd->Eof(); ++i) {
        const QString numero = QString::number(i);
        const QString nome = QryMVd->FieldAsString(QStringLiteral("NOME"));
        const auto escreve = [this, &numero](TRetangulo* visao, const QString& prefixo, const QString& texto) {
            Campo = visao->Encontra<TLabel>(prefixo + numero);
            if (Campo) Campo->setText(texto);
        };
        escreve(rtgResumo, QStringLiteral("lblDescRes"), Inicio(nome, TAMANHO_NOME_RESUMO));
        escreve(rtgDetalhe, QStringLiteral("lblDesc"), nome);
        escreve(rtgDetalhe, QStringLiteral("lblPriValor"), QryMVd->FieldAsString(QStringLiteral("CODVENDEDOR")));
        escreve(rtgDetalhe, QStringLiteral("lblSegValor"),
                FormatFloat(FMT_SIMPLES, QryMVd->FieldAsFloat(QStringLiteral("QUANTIDADE"))));
        escreve(rtgDetalhe, QStringLiteral("lblTerValor"),
                REAIS + FormatFloat(FMT_MILHAR, QryMVd->FieldAsFloat(QStringLiteral("TOTVENDA"))));
        escreve(rtgDetalhe, QStringLiteral("lblQuaValor"),
                REAIS + FormatFloat(FMT_MILHAR, QryMVd->FieldAsFloat(QStringLiteral("TOTLUCRO"))));
        if (tipo)
            escreve(rtgDetalhe, QStringLiteral("lblQuiValor"),
                    Percentual(QryMVd->FieldAsFloat(tipo->Coluna), QryTotMVd->FieldAsFloat(tipo->Coluna),
                               tipo->Formato));
        QryMVd->Next();
        QCoreApplication::processEvents();
    }

    // Totals block.
    if (tipo) {
        const double empresa = QryTotMVd->FieldAsFloat(tipo->Coluna);
        const double ranking = Listar == 0 ? Lucro : Listar == 1 ? Quantidade : Vendas;
        const QString prefixo = tipo->Reais ? REAIS : QString();
        txtTotTit1->setText(tipo->TituloEmpresa);
        lblTotValor1->setText(prefixo + FormatFloat(FMT_MILHAR, empresa));
        txtTotTit2->setText(tipo->TituloRanking);
        lblTotValor2->setText(prefixo + FormatFloat(FMT_MILHAR, ranking));
        txtTotTit3->setText(TIT_PERCENTUAL);
        lblTotValor3->setText(Percentual(ranking, empresa, Listar == 0 ? FMT_SIMPLES : FMT_MILHAR));
    }
}

void TABCVendedores::AbreConsultas() {
    if (!FConexao) throw std::runtime_error("Conexão com o banco de dados não definida.");

    // After a lost connection (server restarted, network cut) the shared
    // attachment is made again before anything runs on it.
    bool reconectou = false;
    if (FReconectar || !FConexao->conectado()) {
        FReconectar = true;
        FConexao->conectarBanco();
        FReconectar = false;
        reconectou = true;
    }
    try {
        MaisVendidos(*FConfig, *FConexao, QryMVd, QryTotMVd);
    } catch (const std::exception& erro) {
        if (!ErroConexaoPerdida(erro)) throw;
        // The loss was found only now: reconnect and run the statements once
        // more, unless this refresh has just reconnected.
        FReconectar = true;
        if (reconectou) throw;
        FConexao->conectarBanco();
        FReconectar = false;
        MaisVendidos(*FConfig, *FConexao, QryMVd, QryTotMVd);
    }
}

void TABCVendedores::LimpaValores() {
    Quantidade = 0;
    Vendas = 0;
    Lucro = 0;

    // The placeholder of each column of the table, in the order of COLUNAS_ABC.
    static const char* const placeholders[] = {" - ", "0000", "0", "R$ 0,00", "R$ 0,00", "0,00%"};
    static_assert(std::size(placeholders) == std::size(COLUNAS_ABC));
    for (int i = 1; i <= LINHAS; ++i) {
        Campo = rtgResumo->Encontra<TLabel>(NomeLinhaABC(COLUNA_RESUMO_ABC, i));
        if (Campo) Campo->setText(QStringLiteral(" - "));
        for (size_t c = 0; c < std::size(COLUNAS_ABC); ++c) {
            Campo = rtgDetalhe->Encontra<TLabel>(NomeLinhaABC(COLUNAS_ABC[c], i));
            if (Campo) Campo->setText(QString::fromLatin1(placeholders[c]));
        }
    }
    Campo = nullptr;

    if (!FConfig) return;
    const int Listar = TextoParaInteiro(QStringLiteral("Listar"), FConfig->Listar());
    const TipoRanking* tipo = Ranking(Listar);
    if (!tipo) return;
    const QString zero = tipo->Reais ? ZERO_REAIS : ZERO;
    txtTotTit1->setText(tipo->TituloEmpresa);
    txtTotTit2->setText(tipo->TituloRanking);
    txtTotTit3->setText(TIT_PERCENTUAL);
    lblTotValor1->setText(zero);
    lblTotValor2->setText(zero);
    lblTotValor3->setText(ZERO_PERCENTUAL);
}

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
