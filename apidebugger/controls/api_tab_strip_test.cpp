/*
 * Two tests check the strip from outside, through its geometry, signals and painted pixels. The
 * first runs a table of counts against fresh strips; the second clicks a tab and looks for the
 * accent colour along the bottom of each tab in a grabbed picture.
 */
#include "apidebugger/controls/api_tab_strip.h"

#include "foundation/theme/adaptive_color.h"
#include "tasks/tasks_palette.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ApiTabStripTest, ACountShowsInItsOwnCapsuleOnlyFromOne) {
    struct Case {
        std::optional<int> badge;
        bool shown;
    };
    // 0 and 1 sit on either side of the limit; 128 checks that several digits still fit inside the
    // tab.
    const Case cases[] = {{std::nullopt, false}, {0, false}, {-3, false}, {1, true}, {128, true}};
    for (const Case& c : cases) {
        ApiTabStrip strip;
        strip.addTab(QStringLiteral("Headers"));
        strip.addTab(QStringLiteral("Body"));
        // Measured before the count is set, as the width to compare with: a shown capsule must
        // widen the tab, a hidden one must not.
        const int plain = strip.tabRect(0).width();
        strip.setBadge(0, c.badge);
        strip.resize(strip.sizeHint());
        // -999 only labels the case without a count in a failure message.
        SCOPED_TRACE(c.badge.value_or(-999));
        EXPECT_EQ(strip.showsBadge(0), c.shown);
        EXPECT_EQ(strip.badgeRect(0).isValid(), c.shown);
        // The title stays the title: the count is never folded into it.
        EXPECT_EQ(strip.tabText(0), QStringLiteral("Headers"));
        EXPECT_EQ(strip.tabRect(0).width() > plain, c.shown);
        if (c.shown) {
            EXPECT_TRUE(strip.tabRect(0).contains(strip.badgeRect(0)));
            EXPECT_LE(strip.badgeRect(0).right(), strip.tabRect(1).left());
        }
    }
}

TEST(ApiTabStripTest, SelectionMovesTheUnderlineWithoutChangingTheHeight) {
    ApiTabStrip strip;
    for (const char* title : {"Body", "Headers", "Timing"}) {
        strip.addTab(QString::fromLatin1(title));
    }
    // A count on an unselected tab puts a capsule into the row whose height must stay the same.
    strip.setBadge(1, 4);
    strip.resize(strip.sizeHint());
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    const int height = strip.sizeHint().height();
    QSignalSpy clicked(&strip, &QTabBar::tabBarClicked);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(2).center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
    EXPECT_EQ(strip.currentIndex(), 2);
    EXPECT_EQ(strip.sizeHint().height(), height);
    // The accent underline sits under the chosen tab only.
    const QImage picture = strip.grab().toImage();
    const QColor accent = tasksAccent.resolved();
    const auto underlined = [&](int index) {
        const QRect tab = strip.tabRect(index);
        // The tab's last pixel row belongs to the underline, which is 2 high and spans the middle
        // of the tab.
        const QColor under = picture.pixelColor(tab.center().x(), tab.bottom());
        // The three channel differences are summed and must stay below 30, so a slight shift in
        // colour still counts as the accent.
        return std::abs(under.red() - accent.red()) + std::abs(under.green() - accent.green()) +
                   std::abs(under.blue() - accent.blue()) <
               30;
    };
    EXPECT_TRUE(underlined(2));
    EXPECT_FALSE(underlined(0));
    EXPECT_FALSE(underlined(1));
}

}  // namespace
}  // namespace brimvale
