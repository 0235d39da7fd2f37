#include "foundation/keyboard/current_item_with_keyboard.h"

#include "testing/support/wait_until.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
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
        field = new QLineEdit(window);
        list = new QListWidget(window);
        list->addItems({QStringLiteral("Home Folder"), QStringLiteral("notes"), QStringLiteral("site")});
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
        if (!form.list->hasFocus()) {
            EXPECT_EQ(readAsFocused(form.list), QStringList{});
            EXPECT_TRUE(form.list->item(1)->isSelected()) << "the selection went with the current item";
        }
        // Back into the list: on the item it left, not on the first.
        form.list->show();
        form.list->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return form.list->hasFocus(); }));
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
    form.list->item(2)->setSelected(true);
    form.field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(readAsFocused(form.list), QStringList{});
    QTest::keyClick(form.field, Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return form.list->hasFocus(); }));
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
    form.field->setFocus(Qt::TabFocusReason);
    // A file dialog reads its list's current item for the name it shows.
    EXPECT_EQ(form.list->currentRow(), 1);
}

// A field, a table that edits each cell it makes current (a request's parameters) and a button
// that adds a row and edits its first cell, in a page.
struct EditingTable {
    explicit EditingTable(QWidget* window, int rows) {
        auto* layout = new QVBoxLayout(window);
        field = new QLineEdit(window);
        table = new QTableWidget(rows, 2, window);
        table->setEditTriggers(QAbstractItemView::AllEditTriggers);
        for (int row = 0; row < rows; ++row) {
            table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("a")));
            table->setItem(row, 1, new QTableWidgetItem(QStringLiteral("1")));
        }
        add = new QPushButton(QStringLiteral("Add Parameter"), window);
        QObject::connect(add, &QPushButton::clicked, table, [table = table] {
            table->setRowCount(table->rowCount() + 1);
            table->setItem(table->rowCount() - 1, 0, new QTableWidgetItem);
            table->setItem(table->rowCount() - 1, 1, new QTableWidgetItem);
            table->setCurrentCell(table->rowCount() - 1, 0);
            table->editItem(table->item(table->rowCount() - 1, 0));
        });
        layout->addWidget(field);
        layout->addWidget(table);
        layout->addWidget(add);
        window->show();
        window->activateWindow();
    }
    bool keyboardInTable() const {
        QWidget* focused = QApplication::focusWidget();
        return focused == table || (focused != nullptr && table->isAncestorOf(focused));
    }
    QLineEdit* field;
    QTableWidget* table;
    QPushButton* add;
};

TEST(CurrentItemWithKeyboard, ATableThatEditsItsCurrentCellTakesTheKeyboardIntoTheCellAndLetsItGo) {
    const struct {
        const char* how;
        int rows;
        std::function<void(EditingTable&)> in;
    } ways[] = {
        {"Tab from the field into a row",
         1,
         [](EditingTable& page) {
             page.field->setFocus(Qt::TabFocusReason);
             QTest::keyClick(page.field, Qt::Key_Tab);
         }},
        {"Return on Add, then a key typed and Tab",
         0,
         [](EditingTable& page) {
             page.add->setFocus(Qt::TabFocusReason);
             QTest::keyClick(page.add, Qt::Key_Space);
             ASSERT_TRUE(waitUntil([&] { return page.keyboardInTable(); }));
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("key1"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        CurrentItemWithKeyboard watcher;
        QWidget window;
        EditingTable page(&window, way.rows);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        way.in(page);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        // The cell's editor has the keyboard, and the cell it edits is current.
        ASSERT_TRUE(waitUntil([&] { return page.keyboardInTable() && QApplication::focusWidget() != page.table; }));
        EXPECT_TRUE(page.table->currentIndex().isValid());
        // Out to the field: nothing in the table is current any more, and what was typed stays.
        page.field->setFocus(Qt::BacktabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return page.field->hasFocus(); }));
        EXPECT_FALSE(page.table->currentIndex().isValid());
        if (way.rows == 0) {
            EXPECT_EQ(page.table->item(0, 0)->text(), QStringLiteral("key1"));
        }
        // And back in: on the cell it left, edited again.
        QTest::keyClick(page.field, Qt::Key_Tab);
        ASSERT_TRUE(waitUntil([&] { return page.keyboardInTable() && QApplication::focusWidget() != page.table; }));
        EXPECT_TRUE(page.table->currentIndex().isValid());
    }
}

}  // namespace
}  // namespace brimvale
