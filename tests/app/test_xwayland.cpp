// Telling XWayland (the X server of a Wayland session) from X11 proper.
#include "desktop/DesktopPlatform.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(XWayland, ToldFromTheSessionAndTheScreenNames) {
    struct Caso {
        const char* waylandDisplay;
        const char* tipoSessao;
        QStringList telas;
        bool xwayland;
    };
    const Caso casos[] = {
        {"wayland-0", "", {":99.0"}, true},
        {"", "wayland", {}, true},
        {"", "Wayland", {}, true},
        {"", "", {"XWAYLAND0"}, true},      // started from a shell without the session's variables
        {"", "x11", {"DP-1", "XWAYLAND1"}, true},
        {"", "x11", {"screen"}, false},     // Xvfb
        {"", "tty", {"HDMI-1", "eDP-1"}, false},
        {"", "", {}, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(plataforma::EhXWayland(QString::fromLatin1(c.waylandDisplay), QString::fromLatin1(c.tipoSessao),
                                          c.telas),
                  c.xwayland)
            << c.waylandDisplay << " / " << c.tipoSessao << " / " << c.telas.join(',').toStdString();
}

TEST(XWayland, NeverWithoutAnXConnection) {
    // The unit tests draw offscreen, whatever session they run in.
    EXPECT_FALSE(plataforma::SobXWayland());
}

}  // namespace

// The window's shape in device pixels: each rectangle rounded outward, so a
// pixel painted only in part at a fractional scale is not cut off.
TEST(RegiaoEmPixels, ArredondaParaFora) {
    const struct {
        double escala;
        QRect logico;
        QRect pixels;
    } casos[] = {
        {1.0, QRect(3, 5, 7, 9), QRect(3, 5, 7, 9)},    {2.0, QRect(3, 5, 7, 9), QRect(6, 10, 14, 18)},
        {1.5, QRect(1, 1, 1, 1), QRect(1, 1, 2, 2)},    {1.5, QRect(2, 2, 2, 2), QRect(3, 3, 3, 3)},
        {1.5, QRect(-1, -3, 1, 1), QRect(-2, -5, 2, 2)}, {1.25, QRect(0, 0, 3, 3), QRect(0, 0, 4, 4)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escala);
        EXPECT_EQ(plataforma::RegiaoEmPixels(QRegion(c.logico), c.escala), QRegion(c.pixels));
    }
    // Adjacent rectangles stay joined.
    const QRegion junta = plataforma::RegiaoEmPixels(QRegion(0, 0, 1, 1) + QRegion(1, 0, 1, 1), 1.5);
    EXPECT_EQ(junta, QRegion(0, 0, 3, 2));
}
