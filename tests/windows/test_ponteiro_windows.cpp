// The pointer over the host window on Windows (under Wine, on the X
// display): a frameless translucent window made as the host form makes its
// own is a layered window, and a click on its transparent pixels reaches the
// window below, while one on its drawn pixels reaches it. The clicks go
// through the X server (xdotool at screen coordinates, started from this
// Windows program: Wine runs the build machine's programs too).
#include "desktop/DesktopPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

const QString XDOTOOL = QStringLiteral("Z:\\usr\\bin\\xdotool");

class Contador : public QWidget {
public:
    using QWidget::QWidget;
    int pressoes = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++pressoes; }
};

// As the host form: frameless, translucent, no background; draws only a
// square at its top left.
class Hospedeira : public Contador {
public:
    Hospedeira() : Contador(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(0, 0, 100, 100, QColor(0x20, 0x40, 0x80)); }
};

void Esperar(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Moves the pointer there and clicks, as a user would; Wine turns the X
// events into the Windows messages of the window under the pointer.
void Clicar(QPoint p) {
    QProcess::execute(XDOTOOL, {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
    Esperar(600);
}

// Without a shape, and with the one the host form's shape owner gives it
// (the drawn parts only, QWidget::setMask: a window region on Windows).
class PonteiroWindows : public ::testing::TestWithParam<bool> {};

TEST_P(PonteiroWindows, TransparenteDeixaPassarDesenhadoRecebe) {
    if (!QFileInfo::exists(QStringLiteral("Z:/usr/bin/xdotool"))) GTEST_SKIP() << "needs xdotool on the build machine";
    Contador abaixo;
    abaixo.setGeometry(120, 120, 300, 200);
    abaixo.show();
    Hospedeira topo;
    topo.setGeometry(0, 0, 600, 400);
    if (GetParam()) topo.setMask(QRegion(0, 0, 100, 100));
    topo.show();
    DefineSempreVisivel(&topo, true);
    Esperar(1000);
    ASSERT_TRUE(GetWindowLongPtrW(reinterpret_cast<HWND>(topo.winId()), GWL_EXSTYLE) & WS_EX_LAYERED);

    Clicar(QPoint(250, 250));  // over `abaixo`, on a transparent pixel of `topo`
    EXPECT_EQ(abaixo.pressoes, 1);
    EXPECT_EQ(topo.pressoes, 0);

    Clicar(QPoint(50, 50));  // on the drawn square
    EXPECT_EQ(topo.pressoes, 1);
    EXPECT_EQ(abaixo.pressoes, 1);
}

INSTANTIATE_TEST_SUITE_P(Forma, PonteiroWindows, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ComForma" : "SemForma"; });

}  // namespace
