// The tray icon: one icon, the title as tooltip cut to 127 UTF-16 units.
#include "desktop/UFuncoesVariaveis.h"

#include <QSystemTrayIcon>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(IconeNotificacao, TooltipIsTheTitleCutTo127Units) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8F\x86");  // one character, two UTF-16 units
    struct Caso {
        QString nome, dica;
    };
    const Caso casos[] = {
        {"Duvuzez ev Urivariruv", "Duvuzez ev Urivariruv"},
        {"", ""},
        {QString(127, 'a'), QString(127, 'a')},
        {QString(128, 'b'), QString(127, 'b')},
        {QString(300, 'c') + "fim", QString(127, 'c')},
        // The pair would be split at 127: the whole character is left out.
        {QString(126, 'd') + emoji + "e", QString(126, 'd')},
        {QString(125, 'f') + emoji + "g", QString(125, 'f') + emoji},
    };
    QWidget form;
    for (const Caso& c : casos) {
        DestroiIcone();
        CriaIcone(&form, c.nome);
        ASSERT_NE(IconeNotificacao(), nullptr);
        EXPECT_EQ(IconeNotificacao()->toolTip(), c.dica) << c.nome.size();
    }
    DestroiIcone();
}

TEST(IconeNotificacao, RestartsKeepExactlyOneVisibleIcon) {
    QWidget form;
    DestroiIcone();  // before any icon: harmless
    EXPECT_EQ(IconeNotificacao(), nullptr);
    for (int i = 0; i < 3; ++i) {
        DestroiIcone();
        CriaIcone(&form, "Duvuzez ev Urivariruv");
    }
    EXPECT_EQ(form.findChildren<QSystemTrayIcon*>().size(), 1);
    ASSERT_NE(IconeNotificacao(), nullptr);
    // Visible even though this platform has no tray; no menu, no actions.
    EXPECT_TRUE(IconeNotificacao()->isVisible());
    EXPECT_EQ(IconeNotificacao()->contextMenu(), nullptr);
    EXPECT_FALSE(IconeNotificacao()->icon().isNull());
    DestroiIcone();
    EXPECT_EQ(IconeNotificacao(), nullptr);
    EXPECT_TRUE(form.findChildren<QSystemTrayIcon*>().isEmpty());
    DestroiIcone();
}

}  // namespace
