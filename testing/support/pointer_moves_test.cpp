#include "testing/support/pointer_moves.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Two moves in a row, each waited for, reach Qt as two enters: the widget left and the widget
// entered both know it when the call returns, without a wait of the test's own.
TEST(PointerMoves, EachMoveIsEnteredBeforeTheCallReturns) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* left = new QLabel(QStringLiteral("Left"));
    auto* right = new QLabel(QStringLiteral("Right"));
    left->setMinimumSize(150, 100);
    right->setMinimumSize(150, 100);
    layout->addWidget(left);
    layout->addWidget(right);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(testing::movePointerOnto(*left));
        EXPECT_TRUE(left->underMouse());
        EXPECT_FALSE(right->underMouse());
        ASSERT_TRUE(testing::movePointerOnto(*right));
        EXPECT_TRUE(right->underMouse());
        EXPECT_FALSE(left->underMouse());
    }
    // A widget that is not shown cannot be reached, and says so.
    window.hide();
    const ::testing::AssertionResult hidden = testing::movePointerOnto(*left);
    EXPECT_FALSE(hidden);
    EXPECT_STREQ(hidden.message(), "the widget is not shown");
}

}  // namespace
}  // namespace brimvale
