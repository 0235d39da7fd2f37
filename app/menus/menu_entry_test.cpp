// Menus rebuilt from their entries while a person is in them, as the display and tray menus are
// whenever the displays, a busy state or the focused window change.
#include "app/menus/menu_entry.h"

#include "app/menus/menu_mnemonics.h"
#include "testing/support/wait_until.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Builds the same three-item menu for each test: `first`, then "Second", then a submenu "More"
// with one item. Only the first item leaves a trace, by adding its title to `chosen` when it runs.
// It keeps the bare pointer, so the list must outlive the menu's queued actions. The submenu must
// stay last, because a test below reaches it through `actions().last()`.
std::vector<MenuEntry> entries(const QString& first, QStringList* chosen) {
    MenuEntry inner = MenuEntry::button(QStringLiteral("Inner"), QStringLiteral("Inner"), [] {});
    MenuEntry submenu;
    submenu.kind = MenuEntry::Kind::submenu;
    submenu.key = QStringLiteral("More");
    submenu.title = QStringLiteral("More");
    submenu.children = {inner};
    return {MenuEntry::button(first, first, [chosen, first] { *chosen << first; }),
            MenuEntry::button(QStringLiteral("Second"), QStringLiteral("Second"), [] {}), submenu};
}

// Compares titles without their access keys: populateMenu assigns those too, so the item "Old"
// really holds "&Old".
QStringList titles(const QMenu& menu) {
    QStringList shown;
    for (const QAction* action : menu.actions()) {
        shown << withoutMnemonic(action->text());
    }
    return shown;
}

TEST(MenuRebuiltWhileOpen, ReturnChoosesTheItemShownAndTheNewEntriesComeOnceItCloses) {
    QStringList chosen;
    QMenu menu;
    populateMenu(menu, entries(QStringLiteral("Old"), &chosen));
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(testing::waitUntil([&] { return menu.isVisible(); }));
    // A menu that has just popped up has no active action, and Return would have nothing to
    // choose; Down highlights the first item.
    QTest::keyClick(&menu, Qt::Key_Down);
    ASSERT_TRUE(testing::waitUntil([&] { return menu.activeAction() != nullptr; }));
    // QPointer turns null when the action is deleted, so the check after the rebuild can detect
    // that without touching freed memory.
    const QPointer<QAction> highlighted = menu.activeAction();

    // A change arrives while the person is on the item.
    populateMenu(menu, entries(QStringLiteral("New"), &chosen));
    ASSERT_FALSE(highlighted.isNull()) << "the item under the keyboard was deleted while its menu was open";
    EXPECT_EQ(titles(menu), (QStringList{"Old", "Second", "More"}));

    // Hiding the menu and activating the item both come from this one key press, so it covers the
    // order in which the old action runs and the waiting entries go in.
    QTest::keyClick(&menu, Qt::Key_Return);
    // The entry's function runs from a queued call, so `chosen` is still empty when keyClick
    // returns.
    ASSERT_TRUE(testing::waitUntil([&] { return !chosen.isEmpty(); }));
    EXPECT_EQ(chosen, QStringList{"Old"});
    // The swap happens on a zero timer after the menu hides. `value(0)` gives an empty string for
    // an empty list, so polling works whatever the menu holds.
    ASSERT_TRUE(testing::waitUntil([&] { return titles(menu).value(0) == u"New"; })) << titles(menu).join(u',').toStdString();
}

TEST(MenuRebuiltWhileOpen, ASubmenuOpenKeepsItsItemsUntilItCloses) {
    QStringList chosen;
    QMenu menu;
    populateMenu(menu, entries(QStringLiteral("Old"), &chosen));
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(testing::waitUntil([&] { return menu.isVisible(); }));
    QMenu* submenu = menu.actions().last()->menu();
    ASSERT_NE(submenu, nullptr);
    menu.setActiveAction(menu.actions().last());
    QTest::keyClick(&menu, Qt::Key_Right);
    ASSERT_TRUE(testing::waitUntil([&] { return submenu->isVisible(); }));
    const QPointer<QAction> inner = submenu->actions().first();

    populateMenu(menu, entries(QStringLiteral("New"), &chosen));
    // deleteLater takes effect only when its event is delivered. Forcing that here makes a submenu
    // wrongly marked for deletion disappear before the check, not at some later moment.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(inner.isNull()) << "the open submenu's item was deleted under it";
    menu.hide();
    ASSERT_TRUE(testing::waitUntil([&] { return titles(menu).value(0) == u"New"; }));
}

TEST(MenuRebuiltWhileOpen, EachRebuildLeavesOnlyTheSubmenusItShows) {
    QStringList chosen;
    QMenu menu;
    // This menu is never shown, so each call rebuilds it at once instead of storing the entries.
    for (int round = 0; round < 5; ++round) {
        populateMenu(menu, entries(QStringLiteral("Round %1").arg(round), &chosen));
    }
    // Five rounds create five submenus, and each rebuild marks the earlier ones for deletion. Once
    // those events are delivered, only the submenu of the last round may remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

}  // namespace
}  // namespace brimvale
