#include "gadgets/GravacaoConfig.h"

#include "config/RegistroErros.h"
#include "config/TConfig.h"
#include "config/TrocaIni.h"
#include "desktop/CaixaMensagem.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QSet>

namespace {
TAvisoGravacao g_aviso;
QSet<QString> g_ditos;  // the reasons already told in this run
}  // namespace

QString TextoConfigNaoGuardada(const QString& motivo) {
    return QStringLiteral("A posição e as opções do gadget não serão guardadas:\n%1.").arg(motivo);
}

bool SalvarConfiguracao(TConfig& cfg) {
    try {
        cfg.SalvarIni();
        return true;
    } catch (const TErroGravacaoIni& e) {
        if (g_ditos.contains(e.Motivo())) return false;
        g_ditos.insert(e.Motivo());
        const QString texto = TextoConfigNaoGuardada(e.Motivo());
        RegistrarErro(texto, e.Causa());
        if (g_aviso)
            g_aviso(texto);
        else
            // Open while the gadget goes on: the figures show and refresh
            // meanwhile. Opened from the event loop, so that at the start it
            // comes after the host window and is not left under it.
            QTimer::singleShot(0, qApp, [texto] {
                AbreCaixaMensagem(QMessageBox::Warning, QStringLiteral("Aviso"), texto, {});
            });
        return false;
    }
}

void DefinirAvisoGravacao(TAvisoGravacao aviso) { g_aviso = std::move(aviso); }

void EsquecerAvisosGravacao() { g_ditos.clear(); }
