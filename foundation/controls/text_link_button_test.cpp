#include "foundation/controls/text_link_button.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Return and Enter follow a link as Space presses a button; with a modifier they are left to the
// window (Ctrl+Return is a page's own shortcut).
TEST(TextLinkButton, ReturnEnterAndSpacePressItAndModifiedKeysAreLeftToTheWindow) {
    TextLinkButton link(QStringLiteral("Sign in with email"));
    link.show();
    QSignalSpy clicked(&link, &QAbstractButton::clicked);
    QTest::keyClick(&link, Qt::Key_Return);
    QTest::keyClick(&link, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&link, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 3);
    QTest::keyClick(&link, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&link, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(clicked.count(), 3);
}

}  // namespace
}  // namespace brimvale
