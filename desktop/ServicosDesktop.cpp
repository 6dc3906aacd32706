#include "desktop/ServicosDesktop.h"

#include "assets/Recursos.h"

#include <QApplication>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <utility>

namespace {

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
        }
        FIcone->setToolTip(dica);
        // Shown even when no tray exists yet: Qt puts it in place once one appears.
        FIcone->show();
    }
    void RemoverIconeBandeja() override { delete FIcone.data(); }
    QSystemTrayIcon* IconeBandeja() const override { return FIcone; }
    void OcultarDaBarraTarefas(QWidget* janela) override { plataforma::OcultarDaBarraTarefas(janela); }
    void DefineSempreVisivel(QWidget* janela, bool acima) override { ::DefineSempreVisivel(janela, acima); }
    bool GravaEstado() const override { return true; }

private:
    QPointer<QSystemTrayIcon> FIcone;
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
    void OcultarDaBarraTarefas(QWidget*) override {}
    void DefineSempreVisivel(QWidget*, bool) override {}
    bool GravaEstado() const override { return false; }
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
