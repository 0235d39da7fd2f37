#include "app/menus/main_menu_bar.h"

#include "app/application/shell_test_doubles.h"
#include "app/menus/focused_actions.h"
#include "app/menus/menu_mnemonics.h"
#include "app/menus/terminal_menu.h"
#include "foundation/localization/app_language_model.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class MenuBarTest : public ::testing::Test {
protected:
    MenuBarTest()
        : menus(mainWindow, world.client, focused,
                MainMenuBar::Actions{
                    .openSettings = [this] { world.log << QStringLiteral("settings"); },
                    .quit = [this] { world.log << QStringLiteral("quit"); },
                    .permissionGuidePresented = [this] { return guidePresented; },
                    .focusPermissionGuide = [this] { world.log << QStringLiteral("guide.focus"); },
                }) {
        focused.setKeyWindowSource([this] { return keyWindow; });
    }

    QStringList menuTitles() const {
        QStringList titles;
        for (QAction* action : mainWindow.menuBar()->actions()) {
            titles << withoutMnemonic(action->text());
        }
        return titles;
    }

    testing::TemporaryHome home;
    shell_test::ShellWorld world;
    QMainWindow mainWindow;
    QWidget settingsWindow;
    FocusedActions focused;
    QWidget* keyWindow = &mainWindow;
    bool guidePresented = false;
    MainMenuBar menus;
};

TEST_F(MenuBarTest, TheMenusAndTheirShortcuts) {
    EXPECT_EQ(menuTitles(), (QStringList{"File", "Connection", "Terminal", "Window"}));
    QStringList fileItems;
    for (QAction* action : mainWindow.menuBar()->actions().first()->menu()->actions()) {
        fileItems << withoutMnemonic(action->text());
    }
    EXPECT_FALSE(fileItems.contains(QStringLiteral("New Window")));
    EXPECT_EQ(withoutMnemonic(menus.filesAction()->text()), QStringLiteral("Files…"));
    EXPECT_EQ(menus.filesAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    EXPECT_EQ(menus.quitAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(menus.settingsAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    EXPECT_EQ(withoutMnemonic(menus.permissionGuideAction()->text()), QStringLiteral("Permission guide"));
}

// Every menu and every item has an access key of its own within its menu, in English and in
// Chinese, where the letter follows the text in parentheses.
TEST_F(MenuBarTest, EveryMenuAndItemHasItsOwnAccessKey) {
    const auto keysOf = [](const QList<QAction*>& actions) {
        QStringList keys;
        for (QAction* action : actions) {
            if (action->isSeparator()) {
                continue;
            }
            const QKeySequence key = QKeySequence::mnemonic(action->text());
            EXPECT_FALSE(key.isEmpty()) << action->text().toStdString();
            keys << key.toString();
        }
        EXPECT_EQ(keys.removeDuplicates(), 0) << keys.join(u' ').toStdString();
        return keys;
    };
    const auto everyMenu = [&] {
        keysOf(mainWindow.menuBar()->actions());
        for (QAction* menu : mainWindow.menuBar()->actions()) {
            keysOf(menu->menu()->actions());
        }
    };
    everyMenu();
    EXPECT_EQ(mainWindow.menuBar()->actions().first()->text(), QStringLiteral("&File"));
    AppLanguageModel language;
    language.setLanguage(AppLanguage::simplifiedChinese);
    menus.retranslate();
    everyMenu();
    EXPECT_EQ(mainWindow.menuBar()->actions().first()->text(), QStringLiteral("文件(&F)"));
    language.setLanguage(AppLanguage::english);
    menus.retranslate();
    EXPECT_EQ(mainWindow.menuBar()->actions().first()->text(), QStringLiteral("&File"));
}

TEST_F(MenuBarTest, AltAndALetterOrF10OpenTheMenus) {
    mainWindow.setCentralWidget(new QWidget);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    mainWindow.activateWindow();
    // The menu bar's shortcuts take keys only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    QMenuBar* bar = mainWindow.menuBar();
    QMenu* file = bar->actions().first()->menu();
    // Through the window, as the window system delivers keys, so the menu bar's own shortcuts see them.
    QTest::keyClick(mainWindow.windowHandle(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(testing::waitUntil([&] { return file->isVisible(); })) << "Alt+F opens File";
    file->close();
    QTest::keyClick(mainWindow.windowHandle(), Qt::Key_F10);
    EXPECT_TRUE(testing::waitUntil([&] { return bar->activeAction() == bar->actions().first(); }))
        << "F10 goes to the first menu";
}

TEST(MenuMnemonics, TakeFreeLettersAndShowAmpersandsAsTheyAre) {
    struct Case {
        const char* text;
        const char* english;
        const char* shown;
    };
    // In one menu, in order: each takes the first free letter, word starts first.
    const Case cases[] = {
        {"File", "File", "&File"},
        {"Find", "Find", "F&ind"},
        {"Compress & Extract", "Compress & Extract", "&Compress && Extract"},
        {"Copy Ink", "Copy Ink", "C&opy Ink"},
        {"文件", "Fold", "文件(&L)"},
        {"设置", "", "设置"},
        {"&&", "", "&&&&"},
    };
    QMenu menu;
    std::vector<QAction*> actions;
    for (const auto& c : cases) {
        QAction* action = menu.addAction(QString());
        setMenuText(action, QString::fromUtf8(c.text), QString::fromUtf8(c.english));
        actions.push_back(action);
    }
    assignMnemonics(menu.actions());
    for (std::size_t index = 0; index < actions.size(); ++index) {
        EXPECT_EQ(actions[index]->text(), QString::fromUtf8(cases[index].shown)) << cases[index].text;
        EXPECT_EQ(withoutMnemonic(actions[index]->text()), QString::fromUtf8(cases[index].text));
    }
    // A second pass changes nothing.
    assignMnemonics(menu.actions());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("&Compress && Extract"));
    EXPECT_EQ(actions[6]->text(), QStringLiteral("&&&&"));
}

TEST_F(MenuBarTest, TheMenusReadInChinese) {
    AppLanguageModel language;
    language.setLanguage(AppLanguage::simplifiedChinese);
    menus.retranslate();
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    for (QAction* menu : mainWindow.menuBar()->actions()) {
        EXPECT_TRUE(han.match(menu->text()).hasMatch()) << menu->text().toStdString();
        for (QAction* item : menu->menu()->actions()) {
            // The permission guide's item too, though the desktop's language is English here.
            if (!item->isSeparator() && item->isVisible()) {
                EXPECT_TRUE(han.match(item->text()).hasMatch())
                    << menu->text().toStdString() << " > " << item->text().toStdString();
            }
        }
    }
    language.setLanguage(AppLanguage::english);
    menus.retranslate();
    EXPECT_EQ(menuTitles(), (QStringList{"File", "Connection", "Terminal", "Window"}));
}

TEST_F(MenuBarTest, FilesIsEnabledOnlyWhileConnectedAndTheKeyWindowOffersFileTransfer) {
    int opened = 0;
    focused.publish(&mainWindow, FocusedActions::kFileTransfer, [&] { ++opened; });
    struct Case {
        bool connected;
        QWidget* key;
        bool enabled;
        const char* why;
    };
    const Case cases[] = {
        {true, &mainWindow, true, "connected, main window key"},
        {true, &settingsWindow, false, "connected, settings window key: it offers no file action"},
        {true, nullptr, false, "connected, no window key"},
        {false, &mainWindow, false, "not connected"},
        {false, &settingsWindow, false, "not connected, settings window key"},
    };
    for (const auto& c : cases) {
        keyWindow = c.key;
        world.client.setConnected(c.connected);  // the menu re-evaluates on the change
        EXPECT_EQ(menus.filesAction()->isEnabled(), c.enabled) << c.why;
    }

    keyWindow = &mainWindow;
    world.client.setConnected(true);
    menus.filesAction()->trigger();
    EXPECT_EQ(opened, 1);

    // Withdrawn by the window: disabled again, and triggering does nothing.
    focused.withdraw(&mainWindow, FocusedActions::kFileTransfer);
    EXPECT_FALSE(menus.filesAction()->isEnabled());
    menus.filesAction()->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(MenuBarTest, PermissionGuideIsEnabledOnlyWhileAGuideIsOpen) {
    EXPECT_FALSE(menus.permissionGuideAction()->isEnabled());
    guidePresented = true;
    menus.refresh();
    EXPECT_TRUE(menus.permissionGuideAction()->isEnabled());
    menus.permissionGuideAction()->trigger();
    menus.settingsAction()->trigger();
    menus.quitAction()->trigger();
    EXPECT_EQ(world.log, (QStringList{"guide.focus", "settings", "quit"}));
}

TEST_F(MenuBarTest, ActionsBelongToTheWindowThatOffersThem) {
    auto* other = new QWidget;
    auto* inner = new QWidget(other);
    focused.publish(inner, FocusedActions::kFileTransfer, [] {});
    world.client.setConnected(true);

    keyWindow = &mainWindow;
    focused.setKeyWindowSource([this] { return keyWindow; });
    EXPECT_FALSE(menus.filesAction()->isEnabled()) << "another window's offer is not the main window's";
    keyWindow = other;
    focused.setKeyWindowSource([this] { return keyWindow; });
    EXPECT_TRUE(menus.filesAction()->isEnabled()) << "a child widget offers for its whole window";

    keyWindow = nullptr;
    int changes = 0;
    QObject::connect(&focused, &FocusedActions::changed, [&] { ++changes; });
    delete other;
    EXPECT_GE(changes, 1) << "the menus hear that a window and its offers are gone";
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST_F(MenuBarTest, TerminalItemsFollowWhatTheKeyWindowOffers) {
    QMenu* terminal = menus.terminalMenu()->menu();
    struct Row {
        QString title;
        QKeySequence keys;
    };
    const Row rows[] = {
        {"New Terminal in Home Folder", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
        {"Add Project or Folder…", QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_N)},
        {"New Terminal Tab", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
        {"Open in Terminal", QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_T)},
        {"Split Right", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
        {"Split Down", QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_D)},
        {"Show or Hide Command History", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y)},
        // Shown for the way out of the terminal; the key itself is the application's.
        {"Leave Terminal", QKeySequence(Qt::CTRL | Qt::Key_Tab)},
    };
    std::vector<QAction*> items;
    for (QAction* action : terminal->actions()) {
        if (!action->isSeparator()) {
            items.push_back(action);
        }
    }
    ASSERT_EQ(items.size(), std::size(rows));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(withoutMnemonic(items[i]->text()), rows[i].title);
        EXPECT_EQ(items[i]->shortcut(), rows[i].keys) << rows[i].title.toStdString();
        EXPECT_FALSE(items[i]->isEnabled()) << rows[i].title.toStdString();
    }
    focused.publish(&mainWindow, FocusedActions::kTerminalSplitDown, [this] { world.log << QStringLiteral("split.down"); });
    EXPECT_TRUE(items[5]->isEnabled());
    EXPECT_FALSE(items[4]->isEnabled());
    items[5]->trigger();
    EXPECT_EQ(world.log.last(), QStringLiteral("split.down"));
    keyWindow = &settingsWindow;
    menus.terminalMenu()->refresh();
    EXPECT_FALSE(items[5]->isEnabled());
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The main window carries the tray's two display submenus as menus of their own.
TEST_F(MenuBarTest, TheDisplayMenusShowTheRelayModelAndFollowTheSignIn) {
    auto& relay = world.utilities->relay;
    world.utilities->displays->displays = {{1, QStringLiteral("DP-1"), {}, 0, true},
                                           {2, QStringLiteral("HDMI-1"), {}, 0, false}};
    QMainWindow window;
    bool signedIn = false;
    int settingsShown = 0;
    MainMenuBar bar(window, world.client, focused,
                    MainMenuBar::Actions{
                        .openSettings = [] {},
                        .quit = [] {},
                        .permissionGuidePresented = [] { return false; },
                        .focusPermissionGuide = [] {},
                        .displayRelay = [&]() -> DisplayRelayModel& { return relay; },
                        .displayMenusEnabled = [&] { return signedIn; },
                        .openDisplaySettings = [&] { ++settingsShown; },
                    });
    QStringList titles;
    for (QAction* action : window.menuBar()->actions()) {
        titles << withoutMnemonic(action->text());
    }
    EXPECT_EQ(titles, (QStringList{"File", "Connection", "Terminal", "Display Mirroring", "Monitor Inputs",
                                   "Window"}));
    EXPECT_FALSE(bar.displayMirroringMenu()->menuAction()->isEnabled()) << "nobody signed in";
    signedIn = true;
    bar.refresh();
    EXPECT_TRUE(bar.displayMirroringMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(bar.monitorInputsMenu()->menuAction()->isEnabled());

    // A refresh of the model shows without opening the menu again.
    relay.refreshDisplays();
    ASSERT_TRUE(testing::waitUntil([&] { return !relay.displayBusy() && !relay.inputBusy(); }));
    // The menus are rebuilt on every change of the model, so actions are looked up afresh.
    const auto actionNamed = [&](const QString& text) -> QAction* {
        for (QAction* action : bar.displayMirroringMenu()->actions()) {
            if (withoutMnemonic(action->text()) == text) {
                return action;
            }
        }
        return nullptr;
    };
    QStringList items;
    for (QAction* action : bar.displayMirroringMenu()->actions()) {
        items << (action->isSeparator()
                      ? QStringLiteral("-")
                      : withoutMnemonic(action->text()) + (action->isChecked() ? QStringLiteral("(ticked)") : QString()));
    }
    EXPECT_EQ(items,
              (QStringList{"Use separate desktops(ticked)", "Mirror from", "DisplayPort Display (DP-1)",
                           "HDMI Display (HDMI-1)", "-", "Refresh", "Display Settings…"}));
    ASSERT_NE(bar.monitorInputsMenu()->actions().value(0), nullptr);
    EXPECT_EQ(withoutMnemonic(bar.monitorInputsMenu()->actions().front()->text()),
              QStringLiteral("No reachable external monitors."));

    // Opened, the menu reads well: its entries and its greyed-out heading.
    QMenu* menu = bar.displayMirroringMenu();
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QImage shot = menu->grab().toImage();
    testing::keepScreenshot(shot, QStringLiteral("main-menu-display-mirroring"));
    for (const char* text : {"Use separate desktops", "DisplayPort Display (DP-1)", "HDMI Display (HDMI-1)",
                             "Display Settings…"}) {
        QAction* action = actionNamed(QString::fromUtf8(text));
        ASSERT_NE(action, nullptr) << text;
        const QRect area = menu->actionGeometry(action);
        const qreal ratio = shot.devicePixelRatio();
        EXPECT_GE(testing::areaContrast(shot, QRect(area.topLeft() * ratio, area.size() * ratio)).ratio, 4.5)
            << text;
    }
    menu->hide();

    QAction* hdmi = actionNamed(QStringLiteral("HDMI Display (HDMI-1)"));
    ASSERT_NE(hdmi, nullptr);
    hdmi->trigger();
    ASSERT_TRUE(
        testing::waitUntil([&] { return relay.current().sources.size() == 1 && !relay.displayBusy(); }));
    EXPECT_EQ(relay.current().sources, (std::map<std::uint32_t, std::uint32_t>{{1, 2}}));
    QAction* settings = actionNamed(QStringLiteral("Display Settings…"));
    ASSERT_NE(settings, nullptr);
    settings->trigger();
    ASSERT_TRUE(testing::waitUntil([&] { return settingsShown == 1; }));
}

}  // namespace
}  // namespace brimvale
