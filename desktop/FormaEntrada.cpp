#include "desktop/FormaEntrada.h"

#include <QChildEvent>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

// An empty region would remove the mask (the whole window taking clicks), so
// "nothing drawn" is one pixel outside the window instead.
const QRegion REGIAO_VAZIA(-1, -1, 1, 1);

const char* const NOME_DONO = "rank_FormaEntrada";

class TFormaEntrada final : public QObject {
public:
    explicit TFormaEntrada(QWidget* janela) : QObject(janela), FJanela(janela) {
        setObjectName(QString::fromLatin1(NOME_DONO));
        janela->installEventFilter(this);
        for (QObject* filho : janela->children())
            if (filho->isWidgetType()) filho->installEventFilter(this);
        Atualiza();
    }

    void Atualiza() {
        const QRegion regiao = RegiaoDesenhada(FJanela);
        const QRegion forma = regiao.isEmpty() ? REGIAO_VAZIA : regiao;
        if (FJanela->mask() != forma) FJanela->setMask(forma);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (alvo == FJanela) {
            switch (evento->type()) {
            case QEvent::ChildAdded: {
                // A widget reports itself as one already while it is being
                // made (the flag is set before it takes its parent).
                QObject* filho = static_cast<QChildEvent*>(evento)->child();
                if (filho->isWidgetType()) filho->installEventFilter(this);
                Atualiza();
                break;
            }
            case QEvent::ChildRemoved:
            case QEvent::Resize:
                Atualiza();
                break;
            default:
                break;
            }
        } else if (alvo->parent() == FJanela) {
            switch (evento->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ShowToParent:
            case QEvent::HideToParent:
                Atualiza();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    QWidget* FJanela;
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

QRegion RegiaoDesenhada(const QWidget* janela) {
    QRegion regiao;
    if (!janela) return regiao;
    for (const QObject* objeto : janela->children()) {
        if (!objeto->isWidgetType()) continue;
        const auto* filho = static_cast<const QWidget*>(objeto);
        if (!filho->isWindow() && !filho->isHidden()) regiao += filho->geometry();
    }
    return regiao;
}

void AtualizaFormaEntrada(QWidget* janela) {
    if (TFormaEntrada* dono = Dono(janela)) dono->Atualiza();
}
