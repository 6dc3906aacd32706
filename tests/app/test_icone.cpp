// The tray icon: one icon, the title as tooltip cut to 127 UTF-16 units, and
// one menu whatever the number of restarts.
#include "desktop/ServicosDesktop.h"
#include "desktop/UFuncoesVariaveis.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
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
    // Visible even though this platform has no tray.
    EXPECT_TRUE(IconeNotificacao()->isVisible());
    EXPECT_FALSE(IconeNotificacao()->icon().isNull());
    DestroiIcone();
    EXPECT_EQ(IconeNotificacao(), nullptr);
    EXPECT_TRUE(form.findChildren<QSystemTrayIcon*>().isEmpty());
    DestroiIcone();
}

// The menu is made with the first icon and every later icon gets the same
// one: restarts neither lose nor double its entries. Each entry runs its
// action once, after the event that chose it; one without an action is
// disabled; a left click on the icon runs "Mostrar".
TEST(IconeNotificacao, OneMenuAcrossRestartsRunningTheActions) {
    const TAcoesBandeja anteriores = ServicosDesktop().AcoesBandeja();
    ServicosDesktop().DefineAcoesBandeja({});
    QWidget form;
    QMenu* menu = nullptr;
    for (int i = 0; i < 3; ++i) {
        DestroiIcone();
        CriaIcone(&form, "Duvuzez ev Urivariruv");
        ASSERT_NE(IconeNotificacao(), nullptr);
        ASSERT_NE(IconeNotificacao()->contextMenu(), nullptr);
        if (!menu) menu = IconeNotificacao()->contextMenu();
        EXPECT_EQ(IconeNotificacao()->contextMenu(), menu) << "restart " << i;
    }
    EXPECT_EQ(ServicosDesktop().MenuBandeja(), menu);
    EXPECT_EQ(form.findChildren<QMenu*>().size(), 1);

    const QStringList textos = {"Atualizar agora", "Configurações…", "Conexão com o banco…",
                                "Mostrar",         "Sobre…",         "Sair"};
    QStringList mostrados;
    for (const QAction* item : menu->actions()) {
        mostrados << item->text();
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString() << ": no action set yet";
    }
    EXPECT_EQ(mostrados, textos);

    // Every entry but the connection's gets an action.
    QStringList rodaram;
    TAcoesBandeja acoes;
    acoes.AtualizarAgora = [&] { rodaram << "Atualizar agora"; };
    acoes.Configuracoes = [&] { rodaram << "Configurações…"; };
    acoes.Mostrar = [&] { rodaram << "Mostrar"; };
    acoes.Sobre = [&] { rodaram << "Sobre…"; };
    acoes.Sair = [&] { rodaram << "Sair"; };
    ServicosDesktop().DefineAcoesBandeja(acoes);
    DestroiIcone();
    CriaIcone(&form, "Duvuzez ev Urivariruv");
    ASSERT_EQ(IconeNotificacao()->contextMenu(), menu);
    for (QAction* item : menu->actions()) {
        EXPECT_EQ(item->isEnabled(), item->text() != "Conexão com o banco…") << item->text().toStdString();
        rodaram.clear();
        item->trigger();
        EXPECT_TRUE(rodaram.isEmpty()) << "ran inside the menu's own event";
        QTest::qWait(20);
        EXPECT_EQ(rodaram, item->isEnabled() ? QStringList{item->text()} : QStringList{}) << item->text().toStdString();
    }

    rodaram.clear();
    emit IconeNotificacao()->activated(QSystemTrayIcon::Trigger);
    emit IconeNotificacao()->activated(QSystemTrayIcon::MiddleClick);
    QTest::qWait(20);
    EXPECT_EQ(rodaram, QStringList{"Mostrar"});

    DestroiIcone();
    ServicosDesktop().DefineAcoesBandeja(anteriores);
}

}  // namespace
