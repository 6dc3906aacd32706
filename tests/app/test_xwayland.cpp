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
