/*
 * Checks, with a real list widget and Qt's accessibility tree, that a list in an ordinary window
 * gives up its current item when it loses the keyboard and gets it back on return, while a list in
 * a dialog keeps it. Each test makes the watcher first, since its constructor installs it on the
 * application, and then a Form in a shown window. Focus moves into the list are waited for before
 * anything is read, because the filter acts on the focus events.
 */
#include "foundation/controls/current_item_with_keyboard.h"

#include "testing/support/wait_until.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using testing::waitUntil;

// The items of `list` that assistive tools are told are focused, by their text, as Qt's
// accessibility reads them for the desktop's bridge.
QStringList readAsFocused(QListWidget* list) {
    QStringList focused;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
    // A list without an accessible interface gives an empty result, just as one with no focused
    // item does.
    for (int at = 0; view != nullptr && at < view->childCount(); ++at) {
        QAccessibleInterface* item = view->child(at);
        if (item != nullptr && item->role() == QAccessible::ListItem && item->state().focused) {
            focused.push_back(item->text(QAccessible::Name));
        }
    }
    return focused;
}

// A field and a list of three, the second selected and current, as a page or a dialog holds them.
struct Form {
    explicit Form(QWidget* window) {
        auto* layout = new QVBoxLayout(window);
        // Made before the list, so it comes first in the tab order and a single Tab from here
        // reaches the list. The window owns both widgets, so these pointers hold as long as it
        // does.
        field = new QLineEdit(window);
        list = new QListWidget(window);
        list->addItems({QStringLiteral("Home Folder"), QStringLiteral("notes"), QStringLiteral("site")});
        // Selects row 1 ("notes") as well as making it current; the tests then tell the two apart.
        list->setCurrentRow(1);
        layout->addWidget(field);
        layout->addWidget(list);
        window->show();
        window->activateWindow();
    }
    QLineEdit* field;
    QListWidget* list;
};

TEST(CurrentItemWithKeyboard, AListsItemReadsAsFocusedOnlyWhileTheListHasTheKeyboard) {
    CurrentItemWithKeyboard watcher;
    QWidget window;
    Form form(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    form.list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return form.list->hasFocus(); }));
    EXPECT_EQ(readAsFocused(form.list), QStringList{QStringLiteral("notes")});

    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"Tab to the field", [&] { form.field->setFocus(Qt::TabFocusReason); }},
        {"the list hidden with its page", [&] { form.list->hide(); }},
        {"the window left for another",
         [&] {
             auto other = std::make_unique<QWidget>();
             other->show();
             other->activateWindow();
             // A failed assertion leaves only this lambda, so the loop below has to ask for fatal
             // failures itself.
             ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
             EXPECT_EQ(readAsFocused(form.list), QStringList{}) << "while another window is active";
             other.reset();
             window.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        form.list->show();
        form.list->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return form.list->hasFocus(); }));
        way.leave();
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        // The third way ends with the window active again, when the list may have its focus back;
        // that way makes its check earlier, while the other window is active.
        if (!form.list->hasFocus()) {
            EXPECT_EQ(readAsFocused(form.list), QStringList{});
            // The filter clears the current index with NoUpdate, which leaves the selection as it
            // was.
            EXPECT_TRUE(form.list->item(1)->isSelected()) << "the selection went with the current item";
        }
        // Back into the list: on the item it left, not on the first.
        form.list->show();
        form.list->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return form.list->hasFocus(); }));
        // The index kept on the view at focus-out is made current again before the view handles
        // its own focus-in.
        EXPECT_EQ(form.list->currentRow(), 1);
        EXPECT_EQ(readAsFocused(form.list), QStringList{QStringLiteral("notes")});
    }
}

TEST(CurrentItemWithKeyboard, AListThatNeverHadTheKeyboardStartsOnItsSelectedItem) {
    CurrentItemWithKeyboard watcher;
    QWidget window;
    Form form(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Selected by the program while the keyboard is elsewhere (a page's chosen project).
    form.list->setCurrentRow(-1);
    // Selects row 2 without making it current, so the list has a selection but no current item.
    form.list->item(2)->setSelected(true);
    form.field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(readAsFocused(form.list), QStringList{});
    // A real key press, so the list gets the keyboard by the tab order, as it would from a user.
    QTest::keyClick(form.field, Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return form.list->hasFocus(); }));
    // With no kept index for this list, the filter falls back to the first selected one, which is
    // row 2.
    EXPECT_EQ(form.list->currentRow(), 2);
    EXPECT_EQ(readAsFocused(form.list), QStringList{QStringLiteral("site")});
}

TEST(CurrentItemWithKeyboard, ADialogsListKeepsQtsOwnCurrentItem) {
    CurrentItemWithKeyboard watcher;
    QDialog dialog;
    Form form(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    form.list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return form.list->hasFocus(); }));
    // The list's window is a QDialog, so the filter ignores this focus-out; in an ordinary window
    // currentRow() would now be -1.
    form.field->setFocus(Qt::TabFocusReason);
    // A file dialog reads its list's current item for the name it shows.
    EXPECT_EQ(form.list->currentRow(), 1);
}

}  // namespace
}  // namespace brimvale
