#include "foundation/controls/accessible_choice.h"

#include <QAccessible>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A checkable segment of a choice reads as a radio button named by its text, not as the check
// box Qt reads it as.
TEST(AccessibleChoice, ASegmentReadsAsARadioButtonNamedByItsText) {
    QPushButton segment(QStringLiteral("&PNG"));
    segment.setCheckable(true);
    readAsOneOfAChoice(&segment);
    segment.setChecked(true);
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&segment);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->role(), QAccessible::RadioButton);
    EXPECT_EQ(heard->text(QAccessible::Name).toStdString(), "PNG");
    EXPECT_TRUE(heard->state().checked);
}

}  // namespace
}  // namespace brimvale
