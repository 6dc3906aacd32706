/*
 * Runs the X command-line tools as child processes on a chosen display and reads what they print:
 * xdotool for pointer events and window searches, then xwininfo, xprop and import. Each command
 * goes through Executa, which sets DISPLAY for the child. Each pointer event goes through Acao,
 * which then waits so the program under test can react. The pixel counters take any QImage,
 * usually one from Tela.
 */
#include "support/X11Teste.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest/QTest>
#include <cstdlib>

namespace xteste {

QByteArray Display::Executa(const QString& comando, const QStringList& argumentos) const {
    QProcess p;
    // With no name the child inherits the test's environment, DISPLAY included.
    if (!FNome.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), FNome);
        p.setProcessEnvironment(env);
    }
    p.start(comando, argumentos);
    // A command that fails to start or outlasts 15 s gives whatever output it had written by then,
    // possibly none.
    p.waitForFinished(15000);
    return p.readAllStandardOutput();
}

void Display::Acao(const QStringList& argumentos) const {
    Executa(QStringLiteral("xdotool"), argumentos);
    QTest::qWait(FEspera);  // the program sees the events and paints
}

void Display::Move(QPoint p) const { Acao({"mousemove", QString::number(p.x()), QString::number(p.y())}); }

void Display::Clica(QPoint p, int botao) const {
    Move(p);
    Acao({"click", QString::number(botao)});
}

void Display::Arrasta(QPoint de, QPoint para, int passos) const {
    Move(de);
    Acao({"mousedown", "1"});
    // Multiplying before dividing keeps each step on the straight line and lands the last one
    // exactly on `para`: (0,0) to (100,50) in 5 steps passes (20,10), (40,20) and so on up to
    // (100,50). With passos 0 or less, only the press and the release at `de` happen.
    for (int passo = 1; passo <= passos; ++passo) Move(de + (para - de) * passo / passos);
    Acao({"mouseup", "1"});
}

qulonglong Display::JanelaVisivel(const QString& nome, qint64 pid) const {
    QStringList argumentos{"search"};
    // --all: the window must match the process and the name both.
    if (pid) argumentos << "--all" << "--onlyvisible" << "--pid" << QString::number(pid);
    else argumentos << "--onlyvisible";
    argumentos << "--name" << "^" + nome + "$";
    // The first id printed wins; no output gives 0.
    for (const QByteArray& id : Executa(QStringLiteral("xdotool"), argumentos).split('\n'))
        if (!id.trimmed().isEmpty()) return id.trimmed().toULongLong();
    return 0;
}

QPoint Display::PosicaoJanela(qulonglong id) const {
    const QByteArray info = Executa(QStringLiteral("xwininfo"), {"-id", QString::number(id)});
    QPoint p;
    for (QByteArray linha : info.split('\n')) {
        linha = linha.trimmed();
        // 22 is the length of the label; a missing line leaves that coordinate 0.
        if (linha.startsWith("Absolute upper-left X:")) p.setX(linha.mid(22).trimmed().toInt());
        if (linha.startsWith("Absolute upper-left Y:")) p.setY(linha.mid(22).trimmed().toInt());
    }
    return p;
}

QList<qulonglong> Display::Pilha() const {
    const QByteArray linha = Executa(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    QList<qulonglong> ids;
    for (const QByteArray& parte : linha.mid(linha.indexOf('#') + 1).split(','))
        if (!parte.trimmed().isEmpty()) ids << parte.trimmed().toULongLong(nullptr, 16);
    return ids;
}

QImage Display::Tela() const {
    return QImage::fromData(Executa(QStringLiteral("import"), {"-window", "root", "png:-"}));
}

int Display::Desenhados(const QRect& r) const { return xteste::Desenhados(Tela(), r); }

int Desenhados(const QImage& tela, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((tela.pixel(x, y) & 0xFFFFFFu) != 0) ++n;
    return n;
}

int PixelsDaCor(const QImage& tela, const QRect& r, QColor cor, int tolerancia) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = tela.pixelColor(x, y);
            // Strictly closer: with the default 40, a channel off by 39 still matches and one off
            // by 40 does not.
            if (std::abs(c.red() - cor.red()) < tolerancia && std::abs(c.green() - cor.green()) < tolerancia &&
                std::abs(c.blue() - cor.blue()) < tolerancia)
                ++n;
        }
    return n;
}

}  // namespace xteste
