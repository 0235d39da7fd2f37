/*
 * Checks the geometry of the arrangement diagram against hand-worked numbers: heights, the places
 * of the two groups and the connector, axis positions, tiles, slot order and pictures. The frames
 * helper turns rectangles into numbered displays, the tests hand these to the static functions,
 * and expectRect compares the rectangles that come back. The functions take all they need as
 * arguments, so the tests share only constant input and can run in any order.
 */
#include "sharing/input/ui/input_sharing_diagram_layout.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Layout = InputSharingDiagramLayout;
using Displays = std::map<int, SharingDisplay>;

// Slots count up from 0 in list order, so the tile of the i-th rectangle is found under key i.
Displays frames(std::vector<QRectF> list) {
    Displays displays;
    int slot = 0;
    for (const auto& frame : list) {
        displays[slot++] = {frame, std::nullopt};
    }
    return displays;
}

// The margin of 0.01 allows for expected numbers rounded to two decimals. The name goes into the
// message because a failure reports a line in here, not the calling case.
void expectRect(const QRectF& actual, const QRectF& expected, const char* name) {
    EXPECT_NEAR(actual.x(), expected.x(), 0.01) << name;
    EXPECT_NEAR(actual.y(), expected.y(), 0.01) << name;
    EXPECT_NEAR(actual.width(), expected.width(), 0.01) << name;
    EXPECT_NEAR(actual.height(), expected.height(), 0.01) << name;
}

const Displays kOne = frames({QRectF(0, 0, 1920, 1080)});

TEST(InputSharingDiagramLayout, GroupHeightsAndPanelHeights) {
    struct Case {
        const char* name;
        double width;
        Displays local;
        Displays remote;
        SharingEdge edge;
        double group;
        double panel;
    };
    const Displays stackedTwo = frames({QRectF(0, 0, 1920, 1080), QRectF(0, 1080, 1920, 1080)});
    const Displays stackedFour = frames({QRectF(0, 0, 100, 100), QRectF(0, 100, 100, 100), QRectF(0, 200, 100, 100),
                                         QRectF(0, 300, 100, 100)});
    // Side by side, a panel is its group plus 24: 183.92 + 24 = 207.92. Stacked, it holds two
    // groups, the 48 high connector and 22 around them: 2 × 183.92 + 48 + 22 = 437.84.
    const std::vector<Case> cases = {
        {"one each, side by side", 760, kOne, kOne, SharingEdge::right, 183.92, 207.92},
        {"one each, stacked", 760, kOne, kOne, SharingEdge::bottom, 183.92, 437.84},
        {"two stacked on one side", 760, stackedTwo, kOne, SharingEdge::left, 191, 215},
        {"four stacked: capped", 760, stackedFour, kOne, SharingEdge::left, 324, 348},
        {"none, above", 300, {}, {}, SharingEdge::top, 101, 272},
        {"none, above, wide", 2000, {}, {}, SharingEdge::top, 101, 272},
        {"none, side by side", 760, {}, {}, SharingEdge::right, 190, 214},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Layout::groupHeight(c.width, c.local, c.remote, c.edge), c.group, 0.01) << c.name;
        EXPECT_NEAR(Layout::panelHeight(c.width, c.local, c.remote, c.edge), c.panel, 0.01) << c.name;
    }
}

TEST(InputSharingDiagramLayout, PiecesSitAtTheEdgeWithTheirShares) {
    // The widths fill the panel: 14 + 318 + 96 + 318 + 14 = 760. The connector keeps 29 from the
    // group's top and bottom: 183.92 - 58 = 125.92.
    const auto right = Layout::pieces(QSizeF(760, 207.92), kOne, kOne, SharingEdge::right);
    expectRect(right.local, QRectF(14, 12, 318, 183.92), "right: this computer");
    expectRect(right.connector, QRectF(332, 41, 96, 125.92), "right: connector");
    expectRect(right.remote, QRectF(428, 12, 318, 183.92), "right: other computer");
    EXPECT_NEAR(right.localInset, 70, 0.01);
    EXPECT_NEAR(right.remoteInset, 88, 0.01);

    const auto left = Layout::pieces(QSizeF(760, 207.92), kOne, kOne, SharingEdge::left);
    EXPECT_LT(left.remote.left(), left.local.left());

    // Stacked groups take the full 732 between the margins. The connector is centred, (760 - 38) /
    // 2 = 361, and begins where the upper group ends, 11 + 183.92 = 194.92.
    const auto below = Layout::pieces(QSizeF(760, 437.84), kOne, kOne, SharingEdge::bottom);
    expectRect(below.local, QRectF(14, 11, 732, 183.92), "below: this computer on top");
    expectRect(below.connector, QRectF(361, 194.92, 38, 48), "below: connector");
    EXPECT_GT(below.remote.top(), below.local.top());
    EXPECT_EQ(below.localInset, 0);
    const auto above = Layout::pieces(QSizeF(760, 437.84), kOne, kOne, SharingEdge::top);
    EXPECT_LT(above.remote.top(), above.local.top());

    // Two displays here, one there: this computer takes 58 %.
    const Displays two = frames({QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1920, 1080)});
    const auto shares = Layout::pieces(QSizeF(760, 207.92), two, kOne, SharingEdge::right);
    EXPECT_NEAR(shares.local.width(), 636 * 0.58, 0.01);
    EXPECT_EQ(shares.localInset, 14);
    // Half of what the group leaves beside 142: 267.12 gives 62.56 here, as 318 gave 88 above.
    EXPECT_NEAR(shares.remoteInset, (636 * 0.42 - 142) / 2, 0.01);
    EXPECT_NEAR(Layout::pieces(QSizeF(760, 207.92), two, {}, SharingEdge::right).local.width(), 636 * 0.58, 0.01);

    // Wide: the usable width stops at 900 and the stack stays centred. Narrow: nothing left.
    const auto wide = Layout::pieces(QSizeF(1200, 300), kOne, kOne, SharingEdge::right);
    // Half of the unused width lies on each side: (1200 - 900) / 2 = 150.
    EXPECT_NEAR(wide.local.left(), 150, 0.01);
    EXPECT_NEAR(wide.remote.right(), 1050, 0.01);
    // A width of 20 is less than the two margins of 14, and the group must come out as 0 wide, not
    // negative.
    EXPECT_EQ(Layout::pieces(QSizeF(20, 200), kOne, kOne, SharingEdge::right).local.width(), 0);
}

TEST(InputSharingDiagramLayout, AxisPositionsKeepProportionsAndMinimumSpans) {
    // The first span gets 1512 / 4072 × 300 = 111.39. Both intervals share the end 1512, which is
    // one key, hence three positions.
    const auto plain = Layout::axisPositions({{0, 1512}, {1512, 4072}}, 300, 78);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_NEAR(plain.at(1512), 111.39, 0.01);
    EXPECT_EQ(plain.at(4072), 300);
    // In proportion the second span would get only 27.27, so it is widened to 78 and ends at
    // 272.73 + 78 = 350.73, past the requested 300.
    const auto widened = Layout::axisPositions({{0, 3000}, {3000, 3300}}, 300, 78);
    EXPECT_NEAR(widened.at(3300), 350.73, 0.01);
    EXPECT_TRUE(Layout::axisPositions({{5, 5}, {5, 5}}, 300, 78).empty());
    EXPECT_TRUE(Layout::axisPositions({}, 300, 78).empty());
}

TEST(InputSharingDiagramLayout, ArrangementsOfTheWorkedExamples) {
    struct Case {
        const char* name;
        Displays displays;
        QSizeF size;
        std::vector<QRectF> tiles;
    };
    // A tile is its cell less 4 at the left and right and 2 at the top and bottom. In the offset
    // pair the first display starts 300 of 1440 down, which is 31.25 of 150, so its tile begins at
    // 33.25. The stacked pair would get 75 each; widened to 86, the size grows to 172 and the
    // tiles are 82 high.
    const std::vector<Case> cases = {
        {"one display", frames({QRectF(0, 0, 1512, 982)}), QSizeF(300, 150), {QRectF(4, 2, 292, 146)}},
        {"offset pair",
         frames({QRectF(0, 0, 1512, 982), QRectF(1512, -300, 2560, 1440)}),
         QSizeF(300, 150),
         {QRectF(4, 33.25, 103.39, 98.29), QRectF(115.39, 2, 180.61, 146)}},
        {"narrow neighbour widened",
         frames({QRectF(0, 0, 3000, 1000), QRectF(3000, 0, 300, 1000)}),
         QSizeF(350.73, 150),
         {QRectF(4, 2, 264.73, 146), QRectF(276.73, 2, 70, 146)}},
        {"stacked pair",
         frames({QRectF(0, 0, 1920, 1080), QRectF(0, 1080, 1920, 1080)}),
         QSizeF(300, 172),
         {QRectF(4, 2, 292, 82), QRectF(4, 88, 292, 82)}},
    };
    for (const auto& c : cases) {
        const auto arrangement = Layout::arrangement(c.displays, QSizeF(300, 150));
        EXPECT_NEAR(arrangement.size.width(), c.size.width(), 0.01) << c.name;
        EXPECT_NEAR(arrangement.size.height(), c.size.height(), 0.01) << c.name;
        // A wrong count ends the test here, before at() can throw for an absent slot.
        ASSERT_EQ(arrangement.tiles.size(), c.tiles.size()) << c.name;
        for (std::size_t i = 0; i < c.tiles.size(); ++i) {
            expectRect(arrangement.tiles.at(static_cast<int>(i)), c.tiles[i], c.name);
        }
    }
    // A frame without width yields no tile.
    EXPECT_TRUE(Layout::arrangement(frames({QRectF(0, 0, 0, 100)}), QSizeF(300, 150)).tiles.empty());
}

TEST(InputSharingDiagramLayout, SlotOrderArtworkAndScale) {
    // A display above the main one comes first.
    const Displays displays = frames({QRectF(0, 0, 1920, 1080), QRectF(0, -1080, 1920, 1080), QRectF(1920, 0, 800, 600)});
    EXPECT_EQ(Layout::slotOrder(displays), (std::vector<int>{1, 0, 2}));

    using Art = InputSharingDisplayArt;
    using Kind = SharingDisplay::Kind;
    // Built-in wins over the slot number here. With no kind known, slot 0 is a desktop on this
    // computer and a laptop on the other.
    EXPECT_EQ(Layout::art(false, 3, Kind::builtIn), Art::laptop);
    EXPECT_EQ(Layout::art(true, 0, Kind::external), Art::desktop);
    EXPECT_EQ(Layout::art(false, 0, Kind::external), Art::monitor);
    EXPECT_EQ(Layout::art(true, 0, std::nullopt), Art::desktop);
    EXPECT_EQ(Layout::art(false, 0, std::nullopt), Art::laptop);
    EXPECT_EQ(Layout::art(true, 2, std::nullopt), Art::monitor);

    // Scales are small fractions, about 0.26 and 0.44, so they need a much finer margin than the
    // 0.01 used for lengths.
    EXPECT_NEAR(Layout::artScale(Art::laptop, QSizeF(200, 120)), 150.0 / 568.0, 1e-5);
    EXPECT_NEAR(Layout::artScale(Art::monitor, QSizeF(300, 300)), 226.0 / 518.0, 1e-5);
    EXPECT_EQ(Layout::artScale(Art::desktop, QSizeF(5, 300)), 0);
}

}  // namespace
}  // namespace brimvale
