#include "app/UFuncoesVariaveis.h"

#include "app/DesktopPlatform.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {

// The tray icon's record: the window that owns the icon and its tooltip. It
// keeps its contents after DestroiIcone, as the icon is identified by it.
struct TNotifyIconData {
    QPointer<QWidget> janela;
    QString dica;
};
TNotifyIconData NotifyIconData;

QPointer<QSystemTrayIcon> g_icone;
QPointer<QWidget> g_janelaPrincipal;

// The program icon: the application's window icon when one is set, else a
// small drawn one (three ascending bars on a dark rounded square).
QIcon IconePrograma() {
    const QIcon daAplicacao = QApplication::windowIcon();
    if (!daAplicacao.isNull()) return daAplicacao;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x34, 0x3C));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QLinearGradient g(0, 6, 0, 26);
    g.setColorAt(0, QColor(0xF2, 0xB1, 0x34));
    g.setColorAt(1, QColor(0xD9, 0x6C, 0x1E));
    p.setBrush(g);
    p.drawRect(QRectF(6, 18, 5, 8));
    p.drawRect(QRectF(13.5, 12, 5, 14));
    p.drawRect(QRectF(21, 6, 5, 20));
    p.end();
    return QIcon(pixmap);
}

}  // namespace

namespace {
bool g_semJanela = false;
}  // namespace

void DefineModoSemJanela(bool semJanela) { g_semJanela = semJanela; }

bool ModoSemJanela() { return g_semJanela; }

void VerificaExeAberto(const QString& nome) {
    if (g_semJanela) return;
    if (plataforma::ObterTravaInstancia(nome) == plataforma::ResultadoTrava::Ocupada) {
        // Another instance runs: leave at once, silently, with success. No
        // cleanup runs that could touch shared state (files, the display).
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

void IniciarComWindows(const QString& nome, bool habilitar) {
    if (g_semJanela) return;
    if (habilitar)
        plataforma::GravarEntradaAutostart(nome, plataforma::CaminhoExecutavel());
    else
        plataforma::ApagarEntradaAutostart(nome);
}

void InsereNomeIcone(const QString& nome) {
    qsizetype n = qMin<qsizetype>(nome.size(), TAMANHO_MAXIMO_DICA);
    if (n < nome.size() && n > 0 && nome.at(n - 1).isHighSurrogate()) --n;
    NotifyIconData.dica = nome.left(n);
}

void CriaIcone(QWidget* form, const QString& nome) {
    if (g_semJanela) return;
    NotifyIconData.janela = form;
    InsereNomeIcone(nome);
    if (!g_icone) {
        QObject* dono = form ? static_cast<QObject*>(form) : static_cast<QObject*>(qApp);
        g_icone = new QSystemTrayIcon(IconePrograma(), dono);
    }
    g_icone->setToolTip(NotifyIconData.dica);
    // Shown even when no tray exists yet: Qt puts it in place once one appears.
    g_icone->show();
}

void DestroiIcone() { delete g_icone.data(); }

void EscondeBarraTarefa() {
    if (g_semJanela) return;
    if (g_janelaPrincipal) plataforma::OcultarDaBarraTarefas(g_janelaPrincipal);
}

void DefineJanelaPrincipal(QWidget* janela) { g_janelaPrincipal = janela; }

QWidget* JanelaPrincipal() { return g_janelaPrincipal; }

QSystemTrayIcon* IconeNotificacao() { return g_icone; }
