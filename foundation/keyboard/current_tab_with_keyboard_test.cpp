/*
 * Reads a tab bar in a real window through Qt's accessibility interfaces, as an assistive tool
 * would, and compares the answers with the bar's own state. One test moves the keyboard and the
 * current tab step by step and checks which tab reads as focused and which as selected; the other
 * checks names, places, presses, a disabled tab and a removed one. Both create the rule before the
 * window, since its constructor installs the factory and Qt keeps the first interface it makes for
 * a widget.
 */
#include "foundation/keyboard/current_tab_with_keyboard.h"

#include "testing/support/wait_until.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

using testing::waitUntil;

// A field above a bar of three tabs, the second current, in a shown and active window.
struct TabbedWindow {
    QWidget window;
    // Both widgets start without a parent; adding them to the layout hands them to the window,
    // which deletes them.
    QLineEdit* field = new QLineEdit;
    QTabBar* bar = new QTabBar;

    TabbedWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(bar);
        bar->setFocusPolicy(Qt::StrongFocus);
        for (const char* title : {"Changes", "&History", "Files"}) {
            bar->addTab(QString::fromLatin1(title));
        }
        bar->setTabToolTip(2, QStringLiteral("The files of the repository"));
        // The first tab added becomes current by itself, so a reading stuck at index 0 would show
        // up against the second.
        bar->setCurrentIndex(1);
        window.show();
        window.activateWindow();
    }

    QAccessibleInterface* read() const { return QAccessible::queryAccessibleInterface(bar); }
    // The names of the tabs assistive tools are told are focused, and of those they read as selected.
    QStringList tabsWhere(bool (*flag)(const QAccessible::State&)) const {
        QStringList names;
        QAccessibleInterface* tabs = read();
        // The count also takes in widgets the bar holds, such as its scroll arrows, which come
        // after the tabs; the role check leaves them out.
        for (int at = 0; at < tabs->childCount(); ++at) {
            QAccessibleInterface* tab = tabs->child(at);
            if (tab->role() == QAccessible::PageTab && flag(tab->state())) {
                names.push_back(tab->text(QAccessible::Name));
            }
        }
        return names;
    }
};

// A plain function because the state's flags are bit-fields, to which no member pointer can be
// formed.
bool focusedTab(const QAccessible::State& state) {
    return state.focused;
}
bool selectedTab(const QAccessible::State& state) {
    return state.selected;
}

TEST(CurrentTabWithKeyboard, TheCurrentTabReadsAsFocusedOnlyWhileItsBarHasTheKeyboard) {
    CurrentTabWithKeyboard reading;
    TabbedWindow tabbed;
    // A widget has the focus only in the active window, so without this wait the bar's focused
    // state could stay false.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabbed.window));
    QAccessibleInterface* bar = tabbed.read();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::PageTabList);
    // A bar with no name of its own reads as its current tab.
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("History"));
    // The steps build on one another: Right moves from History (1) to Files (2), Shift+Tab leaves
    // Files current without the keyboard, and the last step selects Changes (0) while the field
    // still has it.
    const struct Step {
        const char* what;
        std::function<void()> act;
        QStringList focused;
        QStringList selected;
    } steps[] = {
        {"the keyboard in the field",
         [&] { tabbed.field->setFocus(Qt::TabFocusReason); },
         {},
         {QStringLiteral("History")}},
        {"the keyboard in the bar",
         [&] { tabbed.bar->setFocus(Qt::TabFocusReason); },
         {QStringLiteral("History")},
         {QStringLiteral("History")}},
        {"Right in the bar",
         [&] { QTest::keyClick(tabbed.bar, Qt::Key_Right); },
         {QStringLiteral("Files")},
         {QStringLiteral("Files")}},
        {"Shift+Tab back to the field",
         [&] { QTest::keyClick(tabbed.bar, Qt::Key_Backtab, Qt::ShiftModifier); },
         {},
         {QStringLiteral("Files")}},
        {"the current tab changed by the program while the keyboard is in the field",
         [&] { tabbed.bar->setCurrentIndex(0); },
         {},
         {QStringLiteral("Changes")}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QApplication::processEvents();
        // The whole list is compared, so a second tab wrongly read as focused fails as well as a
        // missing one.
        EXPECT_EQ(tabbed.tabsWhere(focusedTab).join(u", ").toStdString(),
                  step.focused.join(u", ").toStdString());
        EXPECT_EQ(tabbed.tabsWhere(selectedTab).join(u", ").toStdString(),
                  step.selected.join(u", ").toStdString());
        // With no focused tab expected, value(0) of the empty list gives an empty string, matching
        // the one used for a null focusChild().
        EXPECT_EQ(bar->focusChild() != nullptr ? bar->focusChild()->text(QAccessible::Name) : QString(),
                  step.focused.value(0));
    }
}

TEST(CurrentTabWithKeyboard, EachTabIsNamedPlacedAndPressedAsItShows) {
    CurrentTabWithKeyboard reading;
    TabbedWindow tabbed;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabbed.window));
    QAccessibleInterface* bar = tabbed.read();
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->childCount(), 3);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        QAccessibleInterface* tab = bar->child(index);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->parent(), bar);
        // Holds because the bar keeps the interface it made for an index and returns that same one
        // from child() and childAt().
        EXPECT_EQ(bar->indexOfChild(tab), index);
        // Its mnemonic's marker is no part of its name.
        EXPECT_EQ(tab->text(QAccessible::Name), QStringList({"Changes", "History", "Files"}).at(index));
        // The corner is mapped to the screen while the size stays as it is, the form in which
        // rect() answers.
        const QRect onScreen(tabbed.bar->mapToGlobal(tabbed.bar->tabRect(index).topLeft()),
                             tabbed.bar->tabRect(index).size());
        EXPECT_EQ(tab->rect(), onScreen);
        EXPECT_EQ(bar->childAt(onScreen.center().x(), onScreen.center().y()), tab);
        EXPECT_FALSE(tab->state().invisible);
    }
    EXPECT_EQ(bar->child(2)->text(QAccessible::Description), QStringLiteral("The files of the repository"));
    // Pressed as a screen reader presses it: the tab opens, the keyboard stays where it was.
    tabbed.field->setFocus(Qt::TabFocusReason);
    QAccessibleActionInterface* press = bar->child(2)->actionInterface();
    ASSERT_NE(press, nullptr);
    ASSERT_TRUE(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabbed.bar->currentIndex(), 2);
    EXPECT_TRUE(tabbed.field->hasFocus());
    // A tab turned off is read so, and is not pressed.
    tabbed.bar->setTabEnabled(0, false);
    EXPECT_TRUE(bar->child(0)->state().disabled);
    // Tab 2 is current here, so a press that got through would show as a move to 0.
    bar->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabbed.bar->currentIndex(), 2);
    // A tab taken away reads as gone, not as another tab.
    QAccessibleInterface* last = bar->child(2);
    // The count drops from 3 to 2, so the kept interface for index 2 is past the end and turns
    // invalid; the bar still owns it, which keeps the pointer usable. The removed tab was current,
    // and with none to its right the selection falls to History.
    tabbed.bar->removeTab(2);
    EXPECT_FALSE(last->isValid());
    EXPECT_TRUE(last->state().invalid);
    EXPECT_EQ(tabbed.tabsWhere(selectedTab), QStringList{QStringLiteral("History")});
}

}  // namespace
}  // namespace brimvale
