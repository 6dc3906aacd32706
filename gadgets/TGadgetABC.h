#pragma once
// The summary/detail gadget laid out as an ABC-curve table: a seven-row table
// with a rank column, a description column and four value columns in the
// detail view, with the period, the branch and three totals; the first five
// ranks, the branch and the period in the summary view. Texts start empty
// (except the rank numbers); the concrete gadget fills them, finding the row
// labels by name in their view (lblDesc1..7, lblPriValor1..7, lblSegValor1..7,
// lblTerValor1..7, lblQuaValor1..7 in rtgDetalhe; lblDescRes1..5 in rtgResumo).
#include "gadgets/TGadgetResDet.h"

#include <QPointer>

class TStyleBook;

// The names of the table's labels, the one list the gadget, its filling and
// its reports go by. Row labels are a column's prefix and the row number
// from 1 (lblDesc1 .. lblQuiValor7, lblDescRes1 .. lblDescRes5).
inline constexpr const char* COLUNAS_ABC[] = {"lblDesc",     "lblPriValor", "lblSegValor",
                                              "lblTerValor", "lblQuaValor", "lblQuiValor"};
inline constexpr const char* TITULOS_ABC[] = {"lblTitDesc",   "lblTitPriVal", "lblTitSegVal",
                                              "lblTitTerVal", "lblTitQuaVal", "lblTitQuiVal"};
inline constexpr const char* COLUNA_RESUMO_ABC = "lblDescRes";
inline constexpr int LINHAS_DETALHE_ABC = 7;
inline constexpr int LINHAS_RESUMO_ABC = 5;
inline QString NomeLinhaABC(const char* coluna, int linha) {
    return QString::fromLatin1(coluna) + QString::number(linha);
}

class TGadgetABC : public TGadgetResDet {
    Q_OBJECT
public:
    explicit TGadgetABC(QWidget* AOwner);

    void RFecharMouseEnter(QObject* Sender) override;
    void RFecharMouseLeave(QObject* Sender) override;

    // Moves the row labels `Coluna`1..`Coluna`7 of the detail view to x `X`,
    // gives them width `Width` (-1 keeps it) and alignment `AlinFonte`.
    // Names not found are skipped.
    void AjustaColuna(const QString& Coluna, int X, int Width, TTextAlign AlinFonte);
    // The host window's two style sets: `StyleBook1` (dark, opaque views) and
    // `StyleBook2` (light, for views below 0.8 opacity). Given by whoever
    // makes the host window.
    void setEstilos(TStyleBook* StyleBook1, TStyleBook* StyleBook2);
    // Applies to the host window the style set chosen by the opacity of the
    // visible view: StyleBook2 below 0.8, StyleBook1 otherwise; unchanged
    // when that set was not given.
    void VerificaOpacidade();

    TLabel* lblTitResumo;
    TLabel* lblTitDesc;
    TLabel* lblTitPriVal;
    TLabel* lblTitSegVal;
    TLabel* lblTitTerVal;
    TLabel* lblTitQuaVal;
    TLabel* lblPeriodMin;
    TLabel* lblPeriodMax;
    TLabel* lblFilialMax;
    TLabel* lblFilialMin;
    TTexto* lblTotValor1;
    TTexto* lblTotValor2;
    TTexto* lblTotValor3;
    TLinha* lnSepar1;
    TLinha* lnSepar2;
    TLinha* lnSepar3;
    TLinha* lnSepar4;
    TTexto* txtTotTit1;
    TTexto* txtTotTit2;
    TTexto* txtTotTit3;

private:
    QPointer<TStyleBook> FStyleBook1;
    QPointer<TStyleBook> FStyleBook2;
};

// Colour of the separator lines of the table.
inline const QColor COR_SEPARADOR = QColor::fromRgba(0xFF7F7F7Fu);
