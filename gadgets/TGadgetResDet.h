#pragma once
// A gadget with two alternative views, a small summary view and a larger
// detail view, switched by the expand and collapse buttons; the start steps
// that every such gadget shares; and the label factory its layouts use.
#include "gadgets/TGadget.h"

#include <QPoint>
#include <optional>

class TGadgetResDet : public TGadget {
    Q_OBJECT
public:
    explicit TGadgetResDet(QWidget* AOwner);

    // Expanding near an edge of the screen moves the frame the least needed
    // to show the whole detail view and the strip; collapsing puts it back
    // where it was before, unless it was dragged meanwhile. Neither saves
    // the place: a start shows the summary view at the place the user left.
    void RMaximizarClick(QObject* Sender) override;
    void RMinimizarClick(QObject* Sender) override;
    // The shared start steps (IniciarGadgetComum). A concrete gadget runs
    // this first in its own IniciarGadget.
    void IniciarGadget(QObject* Sender) override;

    // Creates a label owned by and drawn in `Parent`, named `NomeLabel`
    // (empty: a label no lookup finds), styled and placed.
    void CriarLabel(TRetangulo* Parent, const QString& NomeLabel, const QString& Fonte, const QString& Texto,
                    int Tamanho, TFontStyles Estilo, double X, double Y, double Width,
                    TTextAlign Alinhamento, bool WordWrap, bool AutoSize);
    // Styles and places an existing label.
    void ConfigLabel(TLabel* ALabel, const QString& Fonte, const QString& Texto, int Tamanho,
                     TFontStyles Estilo, double X, double Y, double Width, TTextAlign Alinhamento,
                     bool WordWrap, bool AutoSize);
    // Styles and places an existing text element, 15 high. Its alignment stays
    // as it is (centred unless changed); `Alinhamento` is not applied.
    void ConfigLabel(TTexto* ALabel, const QString& Fonte, const QString& Texto, int Tamanho,
                     TFontStyles Estilo, double X, double Y, double Width, TTextAlign Alinhamento,
                     bool WordWrap, bool AutoSize);

    TRetangulo* rtgResumo;
    TRetangulo* rtgDetalhe;

protected:
    // Refresh interval from AtualizaDados (whole minutes, kept within
    // 0..35791; 0 turns periodic refreshes off), opacity of both views from
    // Transparencia, stay-on-top from SempreVisivel, tray icon rebuilt,
    // taskbar button hidden once the start-up phase is over. A setting that
    // is not a whole number raises, and the steps after it do not run.
    void IniciarGadgetComum(QObject* Sender);

private:
    // Where the frame was before an expand moved it, and where it put it.
    std::optional<QPoint> FLugarAntesExpandir;
    QPoint FLugarExpandido;
};
