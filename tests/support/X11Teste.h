#pragma once
// The X display as the process tests drive it: what a user's hand and eyes
// do, through the commands that do it on the X server (xdotool at screen
// coordinates, xwininfo, xprop, ImageMagick's import), and counts of the
// pixels of a screenshot.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace xteste {

// How long a pointer or key event is given for the program to see it and
// paint, in milliseconds.
constexpr int ESPERA_PADRAO = 150;

// One X display: the test's own (DISPLAY) or one named, such as a display a
// test starts for itself; `espera` follows every pointer or key event.
class Display {
public:
    explicit Display(int espera = ESPERA_PADRAO) : FEspera(espera) {}
    explicit Display(const QString& nome, int espera = ESPERA_PADRAO) : FNome(nome), FEspera(espera) {}

    // Runs `comando` against this display (up to 15 s) and returns what it
    // wrote on its standard output.
    QByteArray Executa(const QString& comando, const QStringList& argumentos) const;

    // xdotool with `argumentos` (a pointer or key event), then the wait.
    void Acao(const QStringList& argumentos) const;
    void Move(QPoint p) const;
    void Clica(QPoint p, int botao = 1) const;
    // A left-button drag from `de` to `para` in `passos` moves, as a hand would.
    void Arrasta(QPoint de, QPoint para, int passos = 5) const;

    // The visible window named exactly `nome` (of process `pid`, when one is
    // given), or 0.
    qulonglong JanelaVisivel(const QString& nome, qint64 pid = 0) const;
    // The window's top-left corner on the screen, as xwininfo gives it
    // (xdotool's geometry counts a window manager's frame twice for a
    // decorated window).
    QPoint PosicaoJanela(qulonglong id) const;
    // The client windows from bottom to top, as the window manager stacks
    // them (_NET_CLIENT_LIST_STACKING).
    QList<qulonglong> Pilha() const;

    // A screenshot of the whole screen.
    QImage Tela() const;
    // How many pixels of `r` on the screen now are not the black of the bare screen.
    int Desenhados(const QRect& r) const;

private:
    QString FNome;  // empty: the test's own display
    int FEspera;
};

// How many pixels of `r` in `tela` are not the black of the bare screen.
int Desenhados(const QImage& tela, const QRect& r);
// How many pixels of `r` in `tela` are near `cor` (each channel closer than
// `tolerancia`).
int PixelsDaCor(const QImage& tela, const QRect& r, QColor cor, int tolerancia = 40);

}  // namespace xteste
