#include "gadgets/TGadgetResDet.h"

#include "config/TConfig.h"
#include "config/ValorInvalido.h"
#include "desktop/FormaEntrada.h"
#include "desktop/ServicosDesktop.h"
#include "desktop/UFuncoesVariaveis.h"

#include <QTimer>
#include <algorithm>
#include <stdexcept>

namespace {
// The longest interval, in minutes, whose milliseconds fit a 32-bit timer.
constexpr int MAX_MINUTOS_ATUALIZACAO = 35791;
}  // namespace

TGadgetResDet::TGadgetResDet(QWidget* AOwner) : TGadget(AOwner) {
    rtgDetalhe = new TRetangulo(rtgGadget);
    rtgDetalhe->setCorContorno(QColor::fromRgba(0x00000000u));
    // Made after the detail view, so it is drawn over it where they overlap.
    rtgResumo = new TRetangulo(rtgGadget);
    rtgResumo->setCorContorno(QColor::fromRgba(0x00000000u));
}

void TGadgetResDet::RMaximizarClick(QObject* Sender) {
    TGadget::RMaximizarClick(Sender);
    rtgResumo->hide();
    rtgDetalhe->show();
    const QPoint antes = rtgGadget->pos();
    if (TrazParaTela()) {
        FLugarAntesExpandir = antes;
        FLugarExpandido = rtgGadget->pos();
    } else {
        FLugarAntesExpandir.reset();
    }
}

void TGadgetResDet::RMinimizarClick(QObject* Sender) {
    TGadget::RMinimizarClick(Sender);
    rtgResumo->show();
    rtgDetalhe->hide();
    // Back where the user left the summary view, when the frame is still
    // where the expand put it; then (the screens may have changed) on a screen.
    if (FLugarAntesExpandir && rtgGadget->pos() == FLugarExpandido) {
        rtgGadget->move(*FLugarAntesExpandir);
        AtualizaFormaEntrada(frmPrincipal);
    }
    FLugarAntesExpandir.reset();
    TrazParaTela();
}

void TGadgetResDet::IniciarGadget(QObject* Sender) { IniciarGadgetComum(Sender); }

void TGadgetResDet::IniciarGadgetComum(QObject*) {
    if (!FConfig) throw std::runtime_error("Configuração do gadget não definida.");

    // Text that is no whole number ends the refresh here, named; a number
    // beyond the range is brought into it.
    const int minutos =
        std::clamp(LeInteiroConfig(QStringLiteral("AtualizaDados"), FConfig->AtualizaDados(),
                                   UsoIntervalo(0, MAX_MINUTOS_ATUALIZACAO)),
                   0, MAX_MINUTOS_ATUALIZACAO);
    const int intervalo = minutos * 60000;
    if (intervalo == 0) {
        // A zero-interval timer would fire continuously: no periodic refresh.
        tmrPrincipal->stop();
        tmrPrincipal->setInterval(0);
    } else {
        if (tmrPrincipal->interval() != intervalo) tmrPrincipal->setInterval(intervalo);
        // The refresh runs periodically from the launch on, but not during a drag.
        if (!Capturar) LigaTmrPrincipal();
    }

    const double opacidade = LeInteiroConfig(QStringLiteral("Transparencia"), FConfig->Transparencia(),
                                             QStringLiteral("use 100, 80, 60, 40 ou 20")) /
                             100.0;
    DefineOpacidadeVisoes(opacidade);

    ServicosDesktop().DefineSempreVisivel(frmPrincipal, FConfig->SempreVisivel() == QLatin1String("1"));

    DestroiIcone();
    CriaIcone(frmPrincipal, getTitulo());

    if (!FIni || !FIni->IniciandoGadget()) EscondeBarraTarefa();
}

void TGadgetResDet::CriarLabel(TRetangulo* Parent, const QString& NomeLabel, const QString& Fonte,
                               const QString& Texto, int Tamanho, TFontStyles Estilo, double X, double Y,
                               double Width, TTextAlign Alinhamento, bool WordWrap, bool AutoSize) {
    auto* label = new TLabel(Parent);
    label->setNome(NomeLabel);
    ConfigLabel(label, Fonte, Texto, Tamanho, Estilo, X, Y, Width, Alinhamento, WordWrap, AutoSize);
}

void TGadgetResDet::ConfigLabel(TLabel* ALabel, const QString& Fonte, const QString& Texto, int Tamanho,
                                TFontStyles Estilo, double X, double Y, double Width, TTextAlign Alinhamento,
                                bool WordWrap, bool AutoSize) {
    ALabel->setFonte(Fonte);
    ALabel->setTamanhoFonte(Tamanho);
    ALabel->setEstiloFonte(Estilo);
    ALabel->setAlinhamento(Alinhamento);
    ALabel->setText(Texto);
    ALabel->setLargura(Width);
    ALabel->setWordWrap(WordWrap);
    ALabel->setAutoSize(AutoSize);
    ALabel->setX(X);
    ALabel->setY(Y);
}

void TGadgetResDet::ConfigLabel(TTexto* ALabel, const QString& Fonte, const QString& Texto, int Tamanho,
                                TFontStyles Estilo, double X, double Y, double Width, TTextAlign,
                                bool WordWrap, bool AutoSize) {
    ALabel->setFonte(Fonte);
    ALabel->setTamanhoFonte(Tamanho);
    ALabel->setEstiloFonte(Estilo);
    ALabel->setText(Texto);
    ALabel->setLargura(Width);
    ALabel->setAltura(15);
    ALabel->setWordWrap(WordWrap);
    ALabel->setAutoSize(AutoSize);
    ALabel->setX(X);
    ALabel->setY(Y);
}
