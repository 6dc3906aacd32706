#include "desktop/UFuncoesVariaveis.h"

#include "desktop/ServicosDesktop.h"

#include <cstdio>
#include <cstdlib>

#include <QPointer>
#include <QWidget>

namespace {

// The tray icon's record: the window that owns the icon and its tooltip. It
// keeps its contents after DestroiIcone, as the icon is identified by it.
struct TNotifyIconData {
    QPointer<QWidget> janela;
    QString dica;
};
TNotifyIconData NotifyIconData;

QPointer<QWidget> g_janelaPrincipal;

}  // namespace

void VerificaExeAberto(const QString& nome) {
    if (ServicosDesktop().ObterTravaInstancia(nome) == plataforma::ResultadoTrava::Ocupada) {
        // Another instance runs: leave at once, silently, with success. No
        // cleanup runs that could touch shared state (files, the display).
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

void IniciarComWindows(const QString& nome, bool habilitar) {
    if (habilitar)
        ServicosDesktop().GravarEntradaAutostart(nome, plataforma::CaminhoExecutavel(),
                                                 plataforma::ArgumentosInicio());
    else
        ServicosDesktop().ApagarEntradaAutostart(nome);
}

void InsereNomeIcone(const QString& nome) {
    qsizetype n = qMin<qsizetype>(nome.size(), TAMANHO_MAXIMO_DICA);
    if (n < nome.size() && n > 0 && nome.at(n - 1).isHighSurrogate()) --n;
    NotifyIconData.dica = nome.left(n);
}

void CriaIcone(QWidget* form, const QString& nome) {
    NotifyIconData.janela = form;
    InsereNomeIcone(nome);
    ServicosDesktop().MostrarIconeBandeja(form, NotifyIconData.dica);
}

void DestroiIcone() { ServicosDesktop().RemoverIconeBandeja(); }

void EscondeBarraTarefa() {
    if (g_janelaPrincipal) ServicosDesktop().OcultarDaBarraTarefas(g_janelaPrincipal);
}

void DefineJanelaPrincipal(QWidget* janela) { g_janelaPrincipal = janela; }

QWidget* JanelaPrincipal() { return g_janelaPrincipal; }

QSystemTrayIcon* IconeNotificacao() { return ServicosDesktop().IconeBandeja(); }
