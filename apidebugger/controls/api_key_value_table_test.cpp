/*
 * Two tests drive an ApiKeyValueTable on screen the way a user would, through its inner
 * QTableWidget. The first grabs the check cells of two rows and compares their pixels while the
 * table has keyboard focus. The second adds, edits, switches and removes rows with clicks, item
 * changes and a combo signal, then reads the result back through rows() and through the lists that
 * rowsEdited delivered.
 */
#include "apidebugger/controls/api_key_value_table.h"

#include "apidebugger/engine/testing/qt_print.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// visualRect answers in viewport coordinates, so the grab is taken from the viewport and not from
// the table, whose origin also covers headers and frame.
QImage checkCell(QTableWidget* table, int row) {
    const QRect cell = table->visualRect(table->model()->index(row, 0));
    return table->viewport()->grab(cell).toImage();
}

// The first row's switch is the current cell as soon as the table has focus; it must look like
// every other row's switch, not carry a second frame around its box.
TEST(ApiKeyValueTableTest, TheFirstRowsSwitchLooksLikeTheOthersWhenTheTableHasFocus) {
    ApiKeyValueTable table(QStringLiteral("Parameter"), QStringLiteral("Value"));
    table.setRows({ApiKeyValue::make(QStringLiteral("a"), QStringLiteral("1")),
                   ApiKeyValue::make(QStringLiteral("b"), QStringLiteral("2"))});
    table.resize(520, 240);
    table.show();
    // Focus can only arrive in an exposed, active window, hence this order: show, wait, activate,
    // set focus, and then wait again until hasFocus() holds.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    table.activateWindow();
    table.table()->setFocus();
    table.table()->setCurrentCell(0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.table()->hasFocus(); }));
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        table.grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("api-key-value-focus.png")));
    }
    EXPECT_EQ(checkCell(table.table(), 0), checkCell(table.table(), 1));
}

TEST(ApiKeyValueTableTest, FileRowsTypesAndRemovalKeepTheOtherRows) {
    ApiKeyValueTable table(QStringLiteral("Name"), QStringLiteral("Value"),
                           {.allowsFiles = true, .addTitle = QStringLiteral("Add Field"), .identifier = QStringLiteral("apiMultipartTable")});
    std::vector<std::vector<ApiKeyValue>> edits;
    // The rows are copied at each signal, so the last entry can still be compared after the table
    // has changed.
    QObject::connect(&table, &ApiKeyValueTable::rowsEdited, [&](const std::vector<ApiKeyValue>& rows) { edits.push_back(rows); });
    QTest::mouseClick(table.addButton(), Qt::LeftButton);
    QTest::mouseClick(table.addButton(), Qt::LeftButton);
    QTest::mouseClick(table.addButton(), Qt::LeftButton);
    ASSERT_EQ(table.rows().size(), 3U);
    // The new rows are equal in content, so the id is what tells them apart.
    EXPECT_NE(table.rows()[0].id, table.rows()[1].id);
    for (const ApiKeyValue& row : table.rows()) {
        EXPECT_TRUE(row.enabled && !row.isFile && row.key.isEmpty() && row.value.isEmpty());
    }
    // Columns as used here: 0 holds the switch, 1 the key, 2 the value, 3 the type combo and 4 the
    // remove button. QComboBox sends activated only for a user's choice, so the test emits it
    // itself.
    table.table()->item(1, 2)->setText(QStringLiteral("typed text"));
    // Text to File keeps the value: it is now shown as a path.
    Q_EMIT qobject_cast<QComboBox*>(table.table()->cellWidget(1, 3))->activated(1);
    EXPECT_TRUE(table.rows()[1].isFile);
    EXPECT_EQ(table.rows()[1].value, QStringLiteral("typed text"));
    EXPECT_NE(table.table()->cellWidget(1, 2), nullptr);
    // A switched-off row stays editable.
    table.table()->item(2, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(table.rows()[2].enabled);
    table.table()->item(2, 1)->setText(QStringLiteral("still"));
    EXPECT_EQ(table.rows()[2].key, QStringLiteral("still"));
    // Ids are noted before the removal because positions shift: row 2 becomes row 1.
    const QUuid first = table.rows()[0].id;
    const QUuid last = table.rows()[2].id;
    // Remove the middle row: the others keep their order.
    auto* remove = qobject_cast<QAbstractButton*>(table.table()->cellWidget(1, 4));
    ASSERT_NE(remove, nullptr);
    remove->click();
    ASSERT_EQ(table.rows().size(), 2U);
    EXPECT_EQ(table.rows()[0].id, first);
    EXPECT_EQ(table.rows()[1].id, last);
    EXPECT_EQ(edits.back(), table.rows());
    EXPECT_EQ(table.addButton()->objectName(), QStringLiteral("apiMultipartTable.add"));
}

}  // namespace
}  // namespace brimvale
