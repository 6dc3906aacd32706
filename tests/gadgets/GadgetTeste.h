#pragma once
// A small concrete gadget for the tests, built as a real gadget builds itself
// on the ABC table (views wired, frame fitted to the detail view), and a host
// window with the two style sets, a settings file in a fresh folder and a
// pointer the tests move themselves.
#include "config/ConfigPath.h"
#include "config/TConfig.h"
#include "gadgets/TGadgetABC.h"
#include "gadgets/TStyleBook.h"

#include <QDir>
#include <QPoint>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

inline const QString SECAO_TESTE = QStringLiteral("GadGetABCVendedores");
inline const QString FOLHA_ESTILO1 = QStringLiteral("QLabel { color: #A9A9A9; }");
inline const QString FOLHA_ESTILO2 = QStringLiteral("QLabel { color: #000000; }");

class TGadgetTeste : public TGadgetABC {
public:
    explicit TGadgetTeste(QWidget* AOwner) : TGadgetABC(AOwner) {
        setInformacoes(QStringLiteral("Gadget de Teste"), VERSAO_GADGET, QStringLiteral("Relatório X"),
                       QStringLiteral("Um gadget para os testes."));
        AssociaEventosComuns(rtgResumo);
        AssociaEventosComuns(rtgDetalhe);
        AjustaGadget(rtgDetalhe, false);
    }

    void RConfClick(QObject*) override { ++Configurar; }
    void RAboutClick(QObject*) override { ++Sobre; }
    void IniciarGadget(QObject* Sender) override {
        ++Inicios;
        if (ComInicioComum) TGadgetABC::IniciarGadget(Sender);
    }

    using TGadget::PonteiroSobre;

    int Configurar = 0;
    int Sobre = 0;
    int Inicios = 0;
    bool ComInicioComum = false;
};

// The pointer as the drag sees it.
struct CursorTeste {
    QPoint posicao;
    Qt::MouseButtons botoes = Qt::NoButton;
    TFonteCursor Fonte() {
        return TFonteCursor{[this] { return posicao; }, [this] { return botoes; }};
    }
};

struct AmbienteGadget {
    QTemporaryDir temporaria{QDir::tempPath() + QStringLiteral("/rank-gadget-XXXXXX")};
    QString pasta = temporaria.path();
    QString arquivoIni = pasta + QStringLiteral("/ConfigGadGet.Ini");
    std::unique_ptr<QWidget> frm = std::make_unique<QWidget>();
    std::unique_ptr<TConfig> config;
    std::unique_ptr<TGadgetTeste> gadget;
    CursorTeste cursor;

    explicit AmbienteGadget(bool comEstilos = true) {
        DefinirCaminhoArqIni(arquivoIni);
        frm->setWindowFlags(Qt::FramelessWindowHint);
        frm->setAttribute(Qt::WA_TranslucentBackground);
        TStyleBook* estilo1 = nullptr;
        TStyleBook* estilo2 = nullptr;
        if (comEstilos) {
            estilo2 = new TStyleBook(QStringLiteral("StyleBook2"), FOLHA_ESTILO2, frm.get());
            estilo1 = new TStyleBook(QStringLiteral("StyleBook1"), FOLHA_ESTILO1, frm.get());
        }
        config = std::make_unique<TConfig>(SECAO_TESTE);
        config->CarregarIni();
        config->InstanciaVariaveis(QStringLiteral("GCV"));
        gadget = std::make_unique<TGadgetTeste>(frm.get());
        gadget->setEstilos(estilo1, estilo2);
        gadget->setConfig(config.get());
        gadget->setFonteCursor(cursor.Fonte());
    }
    ~AmbienteGadget() {
        gadget.reset();
        DefinirCaminhoArqIni(QString());
    }
};
