/*
 * Checks which label, fill and outline colours a TasksButtonStyle gives for its flags and for a
 * press, then that a TasksButton really paints the fill. The style tests compare colour values
 * without a widget; the last test sizes a button by its own hint and reads a pixel from a grabbed
 * image.
 */
#include "tasks/tasks_button_style.h"

#include "tasks/tasks_palette.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TasksButtonStyle, LooksFollowProminentAndDestructive) {
    const QColor white(Qt::white);
    struct Case {
        TasksButtonStyle style;
        QColor label;
        QColor fill;
        bool outline;
    };
    const auto a = Appearance::light;
    // The fourth row sets both flags and still expects red, so destructive wins over prominent.
    // The fifth shows that a given foreground replaces the white label and leaves the accent fill
    // alone.
    const Case cases[] = {
        {{false, false, {}}, tasksPrimaryText.resolved(a), tasksControlBackground.resolved(a), true},
        {{true, false, {}}, white, tasksAccent.resolved(a), false},
        {{false, true, {}}, white, tasksRed.resolved(a), false},
        {{true, true, {}}, white, tasksRed.resolved(a), false},
        {{true, false, tasksGreen}, tasksGreen.resolved(a), tasksAccent.resolved(a), false},
    };
    for (const auto& c : cases) {
        const auto colors = c.style.colors(a, false);
        EXPECT_EQ(colors.label, c.label);
        EXPECT_EQ(colors.fill, c.fill);
        EXPECT_EQ(colors.outline.has_value(), c.outline);
    }
}

TEST(TasksButtonStyle, PressedFillIsSeventyPercentAndOutlineStays) {
    const TasksButtonStyle plain;
    const auto pressed = plain.colors(Appearance::dark, true);
    const auto released = plain.colors(Appearance::dark, false);
    EXPECT_NEAR(pressed.fill.alphaF(), 0.7, 0.01);
    EXPECT_EQ(released.fill.alphaF(), 1.0);
    EXPECT_EQ(pressed.outline, released.outline);
    // rgb() ignores the alpha, so this shows that a press changes the fill's opacity and not its
    // colour.
    EXPECT_EQ(pressed.fill.rgb(), tasksControlBackground.resolved(Appearance::dark).rgb());
}

TEST(TasksButton, IsAtLeastThirtySixHighAndDrawsItsFill) {
    TasksButton button(QStringLiteral("Start"), {true, false, {}});
    button.resize(button.sizeHint());
    EXPECT_GE(button.sizeHint().height(), 36);
    EXPECT_GT(button.sizeHint().width(), 32);
    setCurrentAppearance(Appearance::light);
    const QImage image = button.grab().toImage();
    // x = 4 lies inside the left padding, and half the height is clear of the rounded corners, so
    // the pixel holds fill and no label.
    EXPECT_EQ(image.pixelColor(4, image.height() / 2).rgb(), tasksAccent.resolved().rgb());
}

}  // namespace
}  // namespace brimvale
