#include "desktop/ServicosDesktop.h"

#include "assets/Recursos.h"
#include "desktop/Guard.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <iterator>
#include <utility>

namespace {

// Runs `acao` through the guard once the current event is handled.
void ExecutaDepois(const std::function<void()>& acao) {
    if (!acao) return;
    QTimer::singleShot(0, qApp, [acao] { RunGuarded(acao); });
}

// The desktop side: the X11/XDG building blocks of DesktopPlatform.h and a
// Qt tray icon with the program's icon.
class TServicosX11 final : public TServicosDesktop {
public:
    plataforma::ResultadoTrava ObterTravaInstancia(const QString& nome) override {
        return plataforma::ObterTravaInstancia(nome);
    }
    void GravarEntradaAutostart(const QString& nome, const QString& executavel,
                                const QStringList& argumentos) override {
        plataforma::GravarEntradaAutostart(nome, executavel, argumentos);
    }
    void ApagarEntradaAutostart(const QString& nome) override { plataforma::ApagarEntradaAutostart(nome); }
    void MostrarIconeBandeja(QWidget* dono, const QString& dica) override {
        if (!FIcone) {
            QObject* pai = dono ? static_cast<QObject*>(dono) : static_cast<QObject*>(qApp);
            FIcone = new QSystemTrayIcon(ImagemIconePrograma(), pai);
            FIcone->setContextMenu(Menu(dono));
            QObject::connect(FIcone, &QSystemTrayIcon::activated, FIcone,
                             [this](QSystemTrayIcon::ActivationReason motivo) {
                                 if (motivo == QSystemTrayIcon::Trigger) ExecutaDepois(FAcoes.Mostrar);
                             });
        }
        FIcone->setToolTip(dica);
        // Shown even when no tray exists yet: Qt puts it in place once one appears.
        FIcone->show();
    }
    void RemoverIconeBandeja() override { delete FIcone.data(); }
    QSystemTrayIcon* IconeBandeja() const override { return FIcone; }
    void DefineAcoesBandeja(const TAcoesBandeja& acoes) override {
        FAcoes = acoes;
        AtualizaMenu();
    }
    TAcoesBandeja AcoesBandeja() const override { return FAcoes; }
    QMenu* MenuBandeja() const override { return FMenu; }
    void OcultarDaBarraTarefas(QWidget* janela) override { plataforma::OcultarDaBarraTarefas(janela); }
    void DefineSempreVisivel(QWidget* janela, bool acima) override { ::DefineSempreVisivel(janela, acima); }
    bool GravaEstado() const override { return true; }

private:
    // The entries of the menu, in its order, and where each finds its action.
    struct TEntrada {
        const char* texto;
        std::function<void()> TAcoesBandeja::*acao;
    };
    static constexpr TEntrada ENTRADAS[] = {
        {"Atualizar agora", &TAcoesBandeja::AtualizarAgora},
        {"Configurações…", &TAcoesBandeja::Configuracoes},
        {"Conexão com o banco…", &TAcoesBandeja::ConexaoBanco},
        {"Mostrar", &TAcoesBandeja::Mostrar},
        {"Sobre…", &TAcoesBandeja::Sobre},
        {"Sair", &TAcoesBandeja::Sair},
    };

    // The menu, made once and kept by the window that owns the first icon
    // (or by the application without one); made again only if that window
    // is gone.
    QMenu* Menu(QWidget* dono) {
        if (!FMenu) {
            FMenu = new QMenu(dono);
            FMenu->setObjectName(QStringLiteral("menuBandeja"));
            if (!dono) QObject::connect(qApp, &QCoreApplication::aboutToQuit, FMenu, &QObject::deleteLater);
            for (const TEntrada& entrada : ENTRADAS) {
                QAction* item = FMenu->addAction(QString::fromUtf8(entrada.texto));
                const auto membro = entrada.acao;
                // The action as it stands when the entry is chosen.
                QObject::connect(item, &QAction::triggered, FMenu, [this, membro] { ExecutaDepois(FAcoes.*membro); });
            }
            AtualizaMenu();
        }
        return FMenu;
    }
    void AtualizaMenu() {
        if (!FMenu) return;
        const QList<QAction*> itens = FMenu->actions();
        for (int i = 0; i < itens.size() && i < int(std::size(ENTRADAS)); ++i)
            itens[i]->setEnabled(bool(FAcoes.*(ENTRADAS[i].acao)));
    }

    QPointer<QSystemTrayIcon> FIcone;
    QPointer<QMenu> FMenu;
    TAcoesBandeja FAcoes;
};

// The headless side: every service does nothing; the run is the only
// instance as far as it knows.
class TServicosSemJanela final : public TServicosDesktop {
public:
    plataforma::ResultadoTrava ObterTravaInstancia(const QString&) override {
        return plataforma::ResultadoTrava::Obtida;
    }
    void GravarEntradaAutostart(const QString&, const QString&, const QStringList&) override {}
    void ApagarEntradaAutostart(const QString&) override {}
    void MostrarIconeBandeja(QWidget*, const QString&) override {}
    void RemoverIconeBandeja() override {}
    QSystemTrayIcon* IconeBandeja() const override { return nullptr; }
    void DefineAcoesBandeja(const TAcoesBandeja& acoes) override { FAcoes = acoes; }
    TAcoesBandeja AcoesBandeja() const override { return FAcoes; }
    QMenu* MenuBandeja() const override { return nullptr; }
    void OcultarDaBarraTarefas(QWidget*) override {}
    void DefineSempreVisivel(QWidget*, bool) override {}
    bool GravaEstado() const override { return false; }

private:
    TAcoesBandeja FAcoes;
};

std::unique_ptr<TServicosDesktop>& EmUso() {
    static std::unique_ptr<TServicosDesktop> servicos = CriarServicosX11();
    return servicos;
}

}  // namespace

std::unique_ptr<TServicosDesktop> CriarServicosX11() { return std::make_unique<TServicosX11>(); }

std::unique_ptr<TServicosDesktop> CriarServicosSemJanela() { return std::make_unique<TServicosSemJanela>(); }

TServicosDesktop& ServicosDesktop() { return *EmUso(); }

std::unique_ptr<TServicosDesktop> UsarServicosDesktop(std::unique_ptr<TServicosDesktop> servicos) {
    if (!servicos) servicos = CriarServicosX11();
    return std::exchange(EmUso(), std::move(servicos));
}
