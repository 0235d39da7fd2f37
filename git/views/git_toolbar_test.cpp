/*
 * Checks the row arithmetic with hand-computed frames, the button look for combinations of its
 * three state flags, and both at work in a shown bar 200 pixels wide. The first two create no
 * widget; the last reads button positions after a forced layout and then measures the contrast of
 * a label in a grab of the bar.
 */
#include "git/views/git_toolbar_button.h"
#include "git/views/git_toolbar_layout.h"

#include "testing/support/pixel_contrast.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(GitToolbarRows, ItemsWrapWhenTheNextWouldOverflow) {
    const std::vector<QSizeF> three(3, QSizeF(50, 20));
    // The third item would start at 2 * (50 + 8) = 116, so it wraps to y = 20 + 8 = 28, and the
    // first row is 50 + 8 + 50 = 108 wide.
    const GitToolbarRows narrow = arrangeRows(three, 158, 8);
    EXPECT_EQ(narrow.frames[2], QRectF(0, 28, 50, 20)) << "the third would end at 166";
    EXPECT_EQ(narrow.width, 108);
    EXPECT_EQ(narrow.height, 48);
    const GitToolbarRows exact = arrangeRows(three, 166, 8);
    EXPECT_EQ(exact.frames[2], QRectF(116, 0, 50, 20)) << "ending exactly at the width stays";
    EXPECT_EQ(exact.height, 20);

    const GitToolbarRows wide = arrangeRows({QSizeF(300, 20)}, 100, 8);
    EXPECT_EQ(wide.frames[0], QRectF(0, 0, 300, 20));
    EXPECT_EQ(wide.width, 300);
    const GitToolbarRows afterWide = arrangeRows({QSizeF(30, 20), QSizeF(300, 20), QSizeF(30, 20)}, 100, 8);
    EXPECT_EQ(afterWide.frames[1], QRectF(0, 28, 300, 20));
    EXPECT_EQ(afterWide.frames[2], QRectF(0, 56, 30, 20)) << "the item after an overflowing one starts a row";

    // The second item ends at 88 and stays; the third would end at 136 and wraps below the 32 high
    // one, to 32 + 8 = 40.
    const GitToolbarRows mixed = arrangeRows({QSizeF(40, 20), QSizeF(40, 32), QSizeF(40, 10)}, 90, 8);
    EXPECT_EQ(mixed.frames[1].y(), 0) << "items sit at the top of their row";
    EXPECT_EQ(mixed.frames[2].y(), 40) << "the row is as high as its tallest item";

    const GitToolbarRows unlimited = arrangeRows(three, std::nullopt, 8);
    EXPECT_EQ(unlimited.width, 166);
    EXPECT_EQ(unlimited.height, 20);
    EXPECT_EQ(arrangeRows({}, 10, 8).width, 0);
    EXPECT_EQ(arrangeRows({}, 10, 8).height, 0);
}

TEST(GitToolbarButtonLook, DisabledWinsAndPressingBeatsHovering) {
    struct Case {
        bool enabled, pressed, hovered;
        GitToolbarButtonLook look;
    };
    // Both disabled rows expect one look, with the other flags set or clear, and both pressed rows
    // expect one look with and without hovering.
    const std::vector<Case> cases = {
        {false, true, true, {0.42, 0.045, 0.08}}, {false, false, false, {0.42, 0.045, 0.08}},
        {true, true, true, {1, 0.21, 0.28}},      {true, true, false, {1, 0.21, 0.28}},
        {true, false, true, {1, 0.145, 0.28}},    {true, false, false, {1, 0.1, 0.17}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GitToolbarButtonLook::forState(c.enabled, c.pressed, c.hovered), c.look)
            << c.enabled << c.pressed << c.hovered;
    }
}

// On screen: the buttons wrap inside a narrow bar and stay readable.
TEST(GitToolbar, ButtonsWrapInANarrowBar) {
    QWidget bar;
    auto* layout = new GitToolbarLayout(&bar, 8);
    std::vector<GitToolbarButton*> buttons;
    for (const char* label : {"Pull", "Push", "Fetch", "New Branch", "Switch"}) {
        buttons.push_back(new GitToolbarButton(QString::fromLatin1(label)));
        // addWidget makes bar the button's parent, which deletes it; the vector holds plain
        // pointers for the checks.
        layout->addWidget(buttons.back());
    }
    buttons[1]->setEnabled(false);
    EXPECT_EQ(buttons[0]->sizeHint().height(), 32);
    EXPECT_GE(buttons[0]->sizeHint().width(), 32);
    bar.resize(200, layout->heightForWidth(200));
    bar.show();
    // Lays the buttons out now, not when a queued layout request is handled, so the positions can
    // be read next.
    layout->activate();
    EXPECT_EQ(buttons[0]->y(), 0);
    EXPECT_GT(buttons.back()->y(), 0) << "the last button wrapped";
    const QImage shot = bar.grab().toImage();
    testing::keepScreenshot(shot, QStringLiteral("git-toolbar-narrow"));
    const testing::AreaContrast pull = testing::areaContrast(shot, buttons[0]->geometry().adjusted(2, 2, -2, -2));
    EXPECT_GE(pull.ratio, 4.5) << "the label reads on its tinted fill";
}

}  // namespace
}  // namespace brimvale
