/*
 * Checks the Tab rule for tables by sending real key presses to a shown, active window and reading
 * where the focus went. The application's focus widget is the state everything shares: press()
 * sends to it, and where() turns it into a control's name or a "row,column" pair. The rule reacts
 * to focus and key events, so it has to exist before the first press.
 */
#include "foundation/keyboard/table_tab_through_cells.h"

#include "testing/support/wait_until.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

namespace brimvale {
namespace {

// A field, a table of two rows (a name one edits as it is made current, a value, a row's own
// button), a button: as a dialog holds them.
struct TableWindow {
    TableWindow() {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit;
        before->setObjectName(QStringLiteral("before"));
        table = new QTableWidget(2, 3);
        // These triggers include CurrentChanged, which stopAt needs, with an editable cell, to
        // choose the editor; so column 0 opens one as Tab arrives.
        table->setEditTriggers(QAbstractItemView::AllEditTriggers);
        for (int row = 0; row < 2; ++row) {
            table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("name%1").arg(row)));
            auto* value = new QTableWidgetItem(QStringLiteral("value%1").arg(row));
            // Without the editable flag the stop is the cell itself, and being enabled keeps it
            // among cellsOf's cells.
            value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table->setItem(row, 1, value);
            auto* remove = new QPushButton(QStringLiteral("Remove"));
            remove->setObjectName(QStringLiteral("remove%1").arg(row));
            // The cell has no item, and QTableWidget treats such a cell as enabled and editable;
            // stopAt looks for its own control first, so the button wins over an editor.
            table->setCellWidget(row, 2, remove);
        }
        after = new QPushButton(QStringLiteral("Add"));
        after->setObjectName(QStringLiteral("after"));
        layout->addWidget(before);
        layout->addWidget(table);
        layout->addWidget(after);
    }

    // Where the keyboard is: a control outside the table by name, else the cell it is at.
    std::string where() const {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) {
            return "nothing";
        }
        if (focused != table && !table->isAncestorOf(focused)) {
            return focused->objectName().toStdString();
        }
        // Right only while the table itself has the focus; otherwise the cell comes from the
        // position of the editor or button.
        QModelIndex cell = table->currentIndex();
        if (focused != table) {
            QWidget* holder = focused;
            // Climbs to the viewport's direct child, whose geometry is in the viewport coordinates
            // indexAt expects.
            while (holder->parentWidget() != table->viewport()) {
                holder = holder->parentWidget();
            }
            cell = table->indexAt(holder->geometry().center());
        }
        return std::to_string(cell.row()) + "," + std::to_string(cell.column());
    }

    // Owns the three widgets below through its layout, so the pointers last as long as it does.
    QWidget window;
    QLineEdit* before;
    QTableWidget* table;
    QPushButton* after;
};

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QCoreApplication::processEvents();
}

TEST(TableTabThroughCells, TabGoesThroughEachCellOnceAndOutOfTheTableBothWays) {
    TableTabThroughCells rule;
    TableWindow shown;
    shown.window.show();
    shown.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    shown.before->setFocus(Qt::TabFocusReason);
    const std::vector<std::string> cells = {"0,0", "0,1", "0,2", "1,0", "1,1", "1,2"};
    for (const std::string& cell : cells) {
        press(Qt::Key_Tab);
        EXPECT_EQ(shown.where(), cell);
    }
    // From "1,2", index 5 of 6, the next index is 6, past the end, so the rule leaves the table.
    press(Qt::Key_Tab);
    EXPECT_EQ(shown.where(), "after") << "Tab from the last cell went round";
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(shown.where(), *cell);
    }
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(shown.where(), "before") << "Shift+Tab from the first cell went round";
    // Ctrl+Tab leaves from any cell, Ctrl+Shift+Tab backwards; the names typed are kept.
    press(Qt::Key_Tab);
    // The editor opens with its text selected, so "x" replaces "name0", and losing the focus
    // commits it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shown.where(), "after");
    EXPECT_EQ(shown.table->item(0, 0)->text().toStdString(), "x");
    // Enters at "1,2", then steps back to "1,1", so the backward exit starts from a middle cell.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(shown.where(), "1,1");
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown.where(), "before");
}

}  // namespace
}  // namespace brimvale
