#include "desktop/FormaEntrada.h"

#include "desktop/DesktopPlatform.h"

#include <QChildEvent>
#include <QEvent>
#include <QObject>
#include <QVariant>
#include <QWidget>

namespace {

// An empty region would remove the mask (the whole window taking clicks), so
// "nothing drawn" is one pixel outside the window instead.
const QRegion REGIAO_VAZIA(-1, -1, 1, 1);

const char* const NOME_DONO = "rank_FormaEntrada";
const char* const PROPRIEDADE_CONTEINER = "rank_formaPelosFilhos";

bool EhConteiner(const QObject* objeto) { return objeto->property(PROPRIEDADE_CONTEINER).toBool(); }

class TFormaEntrada final : public QObject {
public:
    explicit TFormaEntrada(QWidget* janela)
        : QObject(janela), FJanela(janela), FLimparVagas(plataforma::SobXWayland()) {
        setObjectName(QString::fromLatin1(NOME_DONO));
        janela->installEventFilter(this);
        for (QObject* filho : janela->children()) Vigiar(filho);
        Atualiza();
    }

    // The bounding shape (the widget's mask) and the X input shape, set
    // apart: only the first survives a new native window by itself.
    void Atualiza(bool novaJanelaNativa = false) {
        const QRegion regiao = RegiaoDesenhada(FJanela);
        const QRegion forma = regiao.isEmpty() ? REGIAO_VAZIA : regiao;
        const QRegion antes = FJanela->mask();
        if (antes == forma && !novaJanelaNativa) return;
        if (antes != forma) {
            LimparVagas(antes, forma);
            FJanela->setMask(forma);
        }
        plataforma::DefineRegiaoEntrada(FJanela, forma);
    }

    // Under XWayland the compositor may show the whole window, shape or not
    // (weston does), and Qt paints nothing outside the mask: what was drawn
    // where nothing is drawn any more would stay on the screen (a trail behind
    // a dragged gadget, a menu strip that never goes). Those parts are painted
    // over with the window's transparent background before the shape leaves
    // them out.
    void LimparVagas(const QRegion& antes, const QRegion& depois) {
        if (!FLimparVagas || !FJanela->isVisible()) return;
        const QRegion vagas = (antes - depois).intersected(FJanela->rect());
        if (vagas.isEmpty()) return;
        FJanela->setMask(antes + depois);
        FJanela->repaint(vagas);
    }

    // Watches a child of the window (and, for a container, its children).
    void Vigiar(QObject* objeto) {
        if (!objeto->isWidgetType()) return;
        objeto->installEventFilter(this);
        if (EhConteiner(objeto))
            for (QObject* neto : objeto->children())
                if (neto->isWidgetType()) neto->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        const bool janela = alvo == FJanela;
        const bool filho = !janela && alvo->parent() == FJanela;
        const bool neto = !janela && !filho && alvo->parent() && alvo->parent()->parent() == FJanela &&
                          EhConteiner(alvo->parent());
        if (!janela && !filho && !neto) return false;
        switch (evento->type()) {
        case QEvent::ChildAdded:
            // A widget reports itself as one already while it is being made.
            if (janela)
                Vigiar(static_cast<QChildEvent*>(evento)->child());
            else if (filho && EhConteiner(alvo) && static_cast<QChildEvent*>(evento)->child()->isWidgetType())
                static_cast<QChildEvent*>(evento)->child()->installEventFilter(this);
            Atualiza();
            break;
        case QEvent::ChildRemoved:
            Atualiza();
            break;
        case QEvent::WinIdChange:
            if (janela) Atualiza(true);
            break;
        case QEvent::Show:
            // A window shown again may have a new native window.
            Atualiza(janela);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (!janela || evento->type() == QEvent::Resize) Atualiza();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* FJanela;
    const bool FLimparVagas;
};

TFormaEntrada* Dono(QWidget* janela) {
    return janela ? janela->findChild<TFormaEntrada*>(QString::fromLatin1(NOME_DONO), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

QRegion Visiveis(const QWidget* pai, const QPoint& desvio) {
    QRegion regiao;
    for (const QObject* objeto : pai->children()) {
        if (!objeto->isWidgetType()) continue;
        const auto* filho = static_cast<const QWidget*>(objeto);
        if (filho->isWindow() || filho->isHidden()) continue;
        regiao += filho->geometry().translated(desvio);
    }
    return regiao;
}

}  // namespace

void MantemFormaEntrada(QWidget* janela) {
    if (!janela || Dono(janela)) return;
    new TFormaEntrada(janela);
}

void FormaPelosFilhos(QWidget* filho) {
    if (!filho || EhConteiner(filho)) return;
    filho->setProperty(PROPRIEDADE_CONTEINER, true);
    QWidget* janela = filho->parentWidget();
    if (TFormaEntrada* dono = Dono(janela)) {
        dono->Vigiar(filho);
        dono->Atualiza();
    }
}

QRegion RegiaoDesenhada(const QWidget* janela) {
    QRegion regiao;
    if (!janela) return regiao;
    for (const QObject* objeto : janela->children()) {
        if (!objeto->isWidgetType()) continue;
        const auto* filho = static_cast<const QWidget*>(objeto);
        if (filho->isWindow() || filho->isHidden()) continue;
        regiao += EhConteiner(filho) ? Visiveis(filho, filho->pos()) : QRegion(filho->geometry());
    }
    return regiao;
}

void AtualizaFormaEntrada(QWidget* janela) {
    if (TFormaEntrada* dono = Dono(janela)) dono->Atualiza();
}
