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

// What `widget` draws itself, when it says so.
std::optional<std::optional<QRegion>> Desenhada(const QObject* objeto) {
    if (const auto* desenhada = dynamic_cast<const TFormaDesenhada*>(objeto)) return desenhada->FormaDesenhada();
    return std::nullopt;
}

bool EhConteiner(const QObject* objeto) {
    const auto desenhada = Desenhada(objeto);
    return desenhada ? !desenhada->has_value() : objeto->property(PROPRIEDADE_CONTEINER).toBool();
}

// The shape of a child of a container, or of the window, in its own
// coordinates (see the header).
QRegion FormaDe(const QWidget* widget) {
    if (const auto desenhada = Desenhada(widget); desenhada && desenhada->has_value())
        return (*desenhada)->intersected(widget->rect());
    if (!EhConteiner(widget)) return QRegion(widget->rect());
    QRegion regiao;
    for (const QObject* objeto : widget->children()) {
        if (!objeto->isWidgetType()) continue;
        const auto* filho = static_cast<const QWidget*>(objeto);
        if (filho->isWindow() || filho->isHidden()) continue;
        regiao += FormaDe(filho).translated(filho->pos());
    }
    return regiao.intersected(widget->rect());
}

class TFormaEntrada final : public QObject {
public:
    explicit TFormaEntrada(QWidget* janela)
        : QObject(janela), FJanela(janela), FLimparVagas(plataforma::SobXWayland()) {
        setObjectName(QString::fromLatin1(NOME_DONO));
        janela->installEventFilter(this);
        for (QObject* filho : janela->children()) Vigiar(filho);
        Atualiza();
    }

    // The bounding shape (the widget's mask, which Qt keeps for a new native
    // window) and the X input shape, both set again in device pixels.
    void Atualiza(bool novaJanelaNativa = false) {
        const QRegion regiao = RegiaoDesenhada(FJanela);
        const QRegion forma = regiao.isEmpty() ? REGIAO_VAZIA : regiao;
        const QRegion antes = FJanela->mask();
        if (antes == forma && !novaJanelaNativa) return;
        if (antes != forma) {
            LimparVagas(antes, forma);
            FJanela->setMask(forma);
        }
        plataforma::DefineFormaNativa(FJanela, forma);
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

    // Watches a widget of the window and everything in it: any of them may
    // be, or become, part of the shape.
    void Vigiar(QObject* objeto) {
        if (!objeto->isWidgetType()) return;
        objeto->installEventFilter(this);
        for (QObject* filho : objeto->children()) Vigiar(filho);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        switch (tipo) {
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::WinIdChange:
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::DynamicPropertyChange:
            break;
        default:
            return false;
        }
        if (alvo == FJanela) {
            switch (tipo) {
            case QEvent::ChildAdded:
                Vigiar(static_cast<QChildEvent*>(evento)->child());
                Atualiza();
                break;
            case QEvent::ChildRemoved:
            case QEvent::Resize:
                Atualiza();
                break;
            case QEvent::WinIdChange:
                Atualiza(true);
                break;
            case QEvent::Show:
                // A window shown again may have a new native window.
                Atualiza(true);
                break;
            default:
                break;
            }
            return false;
        }
        // A widget reports a child already while the child is being made.
        if (tipo == QEvent::ChildAdded) Vigiar(static_cast<QChildEvent*>(evento)->child());
        if (tipo == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(evento)->propertyName() != PROPRIEDADE_CONTEINER)
            return false;
        if (!alvo->isWidgetType()) return false;
        const auto* widget = static_cast<const QWidget*>(alvo);
        const bool filhos = tipo == QEvent::ChildAdded || tipo == QEvent::ChildRemoved;
        if (filhos ? ConteinerDaForma(widget) : ParteDaForma(widget)) Atualiza();
        return false;
    }

private:
    // Whether the shape takes `widget`'s own: a direct child of the window,
    // or a child of such a container, at any depth.
    bool ParteDaForma(const QWidget* widget) const {
        if (widget->isWindow()) return false;
        const QWidget* pai = widget->parentWidget();
        return pai == FJanela || (pai && ConteinerDaForma(pai));
    }
    // Whether the shape takes `widget`'s children.
    bool ConteinerDaForma(const QWidget* widget) const {
        return EhConteiner(widget) && ParteDaForma(widget);
    }

    QWidget* FJanela;
    const bool FLimparVagas;
};

TFormaEntrada* Dono(QWidget* janela) {
    return janela ? janela->findChild<TFormaEntrada*>(QString::fromLatin1(NOME_DONO), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

}  // namespace

void MantemFormaEntrada(QWidget* janela) {
    if (!janela || Dono(janela)) return;
    new TFormaEntrada(janela);
}

void FormaPelosFilhos(QWidget* filho) {
    // The change is seen by the owner of the window's shape, which watches
    // every widget of the window.
    if (filho && !filho->property(PROPRIEDADE_CONTEINER).toBool()) filho->setProperty(PROPRIEDADE_CONTEINER, true);
}

QRegion RegiaoDesenhada(const QWidget* janela) {
    QRegion regiao;
    if (!janela) return regiao;
    for (const QObject* objeto : janela->children()) {
        if (!objeto->isWidgetType()) continue;
        const auto* filho = static_cast<const QWidget*>(objeto);
        if (filho->isWindow() || filho->isHidden()) continue;
        regiao += FormaDe(filho).translated(filho->pos());
    }
    return regiao;
}

void AtualizaFormaEntrada(QWidget* janela) {
    if (TFormaEntrada* dono = Dono(janela ? janela->window() : nullptr)) dono->Atualiza();
}
