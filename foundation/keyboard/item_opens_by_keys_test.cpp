#include "foundation/keyboard/item_opens_by_keys.h"

#include "testing/support/wait_until.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Return, keypad Enter and Space open the current item once each, as a click does; with a
// modifier, or with no current item, nothing opens, and the arrows still move as in any tree.
TEST(ItemOpensByKeys, ReturnEnterAndSpaceOpenTheCurrentItemOnce) {
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    for (const char* name : {"f1.txt", "f2.txt"}) {
        new QTreeWidgetItem(&tree, QStringList{QString::fromLatin1(name)});
    }
    QStringList opened;
    new ItemOpensByKeys(&tree, [&](const QModelIndex& index) { opened << index.data().toString(); });
    tree.show();
    tree.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tree));
    tree.setFocus();
    ASSERT_TRUE(waitUntil([&] { return tree.hasFocus(); }));

    tree.setCurrentIndex(QModelIndex());
    QTest::keyClick(&tree, Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty()) << "opened with no current item";

    tree.setCurrentItem(tree.topLevelItem(0));
    QTest::keyClick(&tree, Qt::Key_Down);
    ASSERT_EQ(tree.currentItem(), tree.topLevelItem(1)) << "Down no longer moves";
    QTest::keyClick(&tree, Qt::Key_Return);
    QTest::keyClick(&tree, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(opened, (QStringList{"f2.txt", "f2.txt", "f2.txt"}));
    QTest::keyClick(&tree, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&tree, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(opened.size(), 3) << "a key with a modifier opened";
}

}  // namespace
}  // namespace brimvale
