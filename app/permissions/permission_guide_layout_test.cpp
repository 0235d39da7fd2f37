/*
 * Pins the guide's geometry with plain rectangles, so no window or screen is needed. Width, panel
 * position, coordinate flip and choice of screen are each checked as functions of their arguments
 * alone. The panel rows use a y axis that grows upwards, so a larger y is higher on the screen.
 */
#include "app/permissions/permission_guide_layout.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

namespace layout = permission_guide_layout;

TEST(PermissionGuideLayout, GuideWidthFollowsTheWindowWithinItsLimits) {
    struct Case {
        double window;
        double visible;
        double expected;
    };
    // The rows fit the window width less 260, held between 280 and 500, then capped at the visible
    // width less 24. So 600 gives 340, and 290 visible gives 266, below the usual minimum.
    const Case cases[] = {
        {1000, 1440, 500}, {600, 1440, 340}, {500, 1440, 280},
        {540, 1440, 280},  {760, 1440, 500}, {1000, 290, 266},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout::guideWidth(c.window, c.visible), c.expected) << c.window << " in " << c.visible;
    }
}

TEST(PermissionGuideLayout, PanelFrameTable) {
    const QSizeF size(300, 120);
    const QRectF visible(0, 0, 1440, 875);  // bottom-left based, menu bar and dock left out
    struct Case {
        const char* why;
        QRectF window;
        QRectF expected;
    };
    // The panel sits 16 inside the window's lower right corner: x is 1000 - 16 - 300 = 684. It
    // also keeps 12 from the visible edges, so a window ending at 1800 gives 1440 - 12 - 300 =
    // 1128 instead of 1484.
    const Case cases[] = {
        {"inside the lower right corner", QRectF(200, 200, 800, 600), QRectF(684, 216, 300, 120)},
        {"window hard against the right edge", QRectF(800, 200, 640, 500), QRectF(1124, 216, 300, 120)},
        {"window past the right edge", QRectF(1000, 200, 800, 500), QRectF(1128, 216, 300, 120)},
        {"window below the visible area", QRectF(200, -400, 800, 600), QRectF(684, 12, 300, 120)},
        {"window above the top", QRectF(200, 860, 800, 600), QRectF(684, 743, 300, 120)},
        {"window off the left edge", QRectF(-700, 200, 800, 600), QRectF(12, 216, 300, 120)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout::panelFrame(size, c.window, visible), c.expected) << c.why;
    }
}

TEST(PermissionGuideLayout, RightAndTopLimitsWinOnAScreenTooSmall) {
    const QRectF visible(0, 0, 200, 100);
    // Left and bottom limits would ask for 12; the results are 200 - 12 - 300 = -112 and 100 - 12
    // - 120 = -32.
    EXPECT_EQ(layout::panelFrame(QSizeF(300, 120), QRectF(0, 0, 150, 80), visible),
              QRectF(-112, -32, 300, 120));
}

TEST(PermissionGuideLayout, VisibleFrameWithAnOffsetOrigin) {
    // A second screen to the right, its visible area starting above a dock.
    const QRectF visible(1440, 70, 1920, 1010);
    // The bottom limit counts from the visible origin: 70 + 12 = 82, not 12.
    EXPECT_EQ(layout::panelFrame(QSizeF(280, 100), QRectF(1440, 0, 600, 400), visible),
              QRectF(1744, 82, 280, 100));
}

TEST(PermissionGuideLayout, FlippingIsItsOwnInverse) {
    const QRectF topLeftBased(100, 50, 800, 600);
    // The height enters as well as y, because the origin moves to the opposite edge: 900 - 50 -
    // 600 = 250.
    const QRectF bottomLeftBased = layout::flipped(topLeftBased, 900);
    EXPECT_EQ(bottomLeftBased, QRectF(100, 250, 800, 600));
    EXPECT_EQ(layout::flipped(bottomLeftBased, 900), topLeftBased);
}

TEST(PermissionGuideLayout, TheScreenWithTheLargestOverlapWins) {
    const std::vector<QRectF> screens{QRectF(0, 0, 1000, 800), QRectF(1000, 0, 1000, 800)};
    struct Case {
        const char* why;
        QRectF window;
        int expected;
    };
    const Case cases[] = {
        {"mostly on the second", QRectF(900, 100, 600, 400), 1},
        {"mostly on the first", QRectF(500, 100, 600, 400), 0},
        {"a tie goes to the earlier", QRectF(700, 100, 600, 400), 0},
        {"on none", QRectF(5000, 5000, 100, 100), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout::screenIndexFor(c.window, screens), c.expected) << c.why;
    }
    // With no screens there is no valid index, so callers must check for -1 before indexing.
    EXPECT_EQ(layout::screenIndexFor(QRectF(0, 0, 10, 10), {}), -1);
}

}  // namespace
}  // namespace brimvale
