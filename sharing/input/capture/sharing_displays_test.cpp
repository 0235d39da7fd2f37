#include "sharing/input/capture/sharing_displays.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Segments = std::vector<SharingEdgeSegment>;

const SharingDisplays kSideBySide = SharingDisplays::fromFrames({QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1920, 1080)});
const SharingDisplays kStaggered = SharingDisplays::fromFrames({QRectF(0, 0, 1440, 900), QRectF(1440, -300, 1920, 1080)});

TEST(SharingDisplays, FindsOuterEdgeSegments) {
    struct Case {
        const SharingDisplays& displays;
        SharingEdge edge;
        Segments segments;
    };
    const Case cases[] = {
        {kSideBySide, SharingEdge::right, {{3839, 0, 1080}}},
        {kSideBySide, SharingEdge::left, {{0, 0, 1080}}},
        {kSideBySide, SharingEdge::top, {{0, 0, 1920}, {0, 1920, 3840}}},
        {kStaggered, SharingEdge::right, {{3359, -300, 0}, {3359, 0, 780}, {1439, 780, 900}}},
        {kStaggered, SharingEdge::left, {{1440, -300, 0}, {0, 0, 780}, {0, 780, 900}}},
        {kStaggered, SharingEdge::top, {{0, 0, 1440}, {-300, 1440, 3360}}},
        {kStaggered, SharingEdge::bottom, {{899, 0, 1440}, {779, 1440, 3360}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.displays.edgeSegments(c.edge), c.segments) << static_cast<int>(c.edge);
    }
    EXPECT_TRUE(SharingDisplays().edgeSegments(SharingEdge::right).empty());
    EXPECT_TRUE(kSideBySide.isOnEdge(SharingEdge::right, QPointF(3839.3, 10)));
    EXPECT_FALSE(kSideBySide.isOnEdge(SharingEdge::right, QPointF(3838.4, 10)));
    EXPECT_FALSE(kSideBySide.isOnEdge(SharingEdge::right, QPointF(3839, 1080)));
}

TEST(SharingDisplays, NormalisesTheList) {
    const SharingDisplays displays({
        {QRectF(0, 0, 1512, 982), SharingDisplay::Kind::builtIn},
        {QRectF(2000, 0, 0, 900), SharingDisplay::Kind::external},
        {QRectF(1512, 0, 1920, 1080), SharingDisplay::Kind::external},
        {QRectF(-800, 0, 800, 600), std::nullopt},
        {QRectF(1512, 0, 1920, 1080), std::nullopt},
        {QRectF(0, 0, 1512, 982), std::nullopt},
    });
    const std::vector<QRectF> expected = {QRectF(0, 0, 1512, 982), QRectF(-800, 0, 800, 600),
                                          QRectF(1512, 0, 1920, 1080)};
    EXPECT_EQ(displays.frames(), expected);
    EXPECT_EQ(displays.displays()[2].kind, SharingDisplay::Kind::external);
    EXPECT_EQ(displays.bounds(), QRectF(-800, 0, 1512 + 1920 + 800, 1080));
}

TEST(SharingDisplays, CrossesTheEdgeAndComputesEntryPoints) {
    const auto crossing = kSideBySide.crossing(SharingEdge::right, {3839, 500}, {3845, 500}, kSideBySide.bounds());
    ASSERT_TRUE(crossing);
    EXPECT_DOUBLE_EQ(crossing->fraction, 500.0 / 1079.0);
    EXPECT_EQ(crossing->point, QPointF(3839, 500));
    EXPECT_EQ(crossing->remainder, QPointF(6, 0));

    const auto otherMain = SharingDisplays::fromFrames({QRectF(0, 0, 2560, 1440)});
    EXPECT_EQ(otherMain.entryPoint(SharingEdge::left, crossing->fraction, crossing->remainder), QPointF(6, 667));
    EXPECT_EQ(kSideBySide.entryPoint(SharingEdge::right, crossing->fraction, {}), QPointF(3837, 500));

    EXPECT_FALSE(kSideBySide.crossing(SharingEdge::right, {3838, 500}, {3838.5, 500}, kSideBySide.bounds()));
    EXPECT_FALSE(kSideBySide.crossing(SharingEdge::right, {3839, 500}, {3830, 500}, kSideBySide.bounds()));
    // The first display's right edge faces the second display: an inner edge.
    EXPECT_FALSE(kSideBySide.crossing(SharingEdge::right, {1919, 500}, {1925, 500}, kSideBySide.bounds()));
    EXPECT_FALSE(SharingDisplays().crossing(SharingEdge::right, {0, 0}, {5, 0}, {}));
    EXPECT_FALSE(SharingDisplays().entryPoint(SharingEdge::left, 0.5, {}));
}

TEST(SharingDisplays, ClampsToTheNearestDisplay) {
    EXPECT_EQ(kStaggered.clamp({100, 100}), QPointF(100, 100));
    EXPECT_EQ(kStaggered.clamp({1440, -300}), QPointF(1440, -300));
    EXPECT_EQ(kStaggered.clamp({5000, 50}), QPointF(3359, 50));
    EXPECT_EQ(kStaggered.clamp({100, 950}), QPointF(100, 899));
    EXPECT_EQ(SharingDisplays().clamp({7, 8}), QPointF(7, 8));
    EXPECT_EQ(kSideBySide.mainCenter(), QPointF(960, 540));
    EXPECT_EQ(SharingDisplays::fromFrames({QRectF(0, 0, 1, 1)}).mainCenter(), QPointF(0, 0));
    EXPECT_EQ(kSideBySide.index({1920, 0}), 1);
    EXPECT_FALSE(kSideBySide.index({3840, 0}));
}

TEST(SharingDisplaySnapshot, CompletesOnlyOrderedConsistentSequences) {
    const auto record = [](std::uint32_t index, std::uint32_t count, int width = 100) {
        return InputSharingMessage::layoutRecord(index, count, {double(index) * 100, 0, double(width), 50,
                                                                SharingLayoutDisplay::Kind::external});
    };
    {
        SharingDisplaySnapshot snapshot;
        EXPECT_FALSE(snapshot.receive(record(0, 2)));
        const auto done = snapshot.receive(record(1, 2));
        ASSERT_TRUE(done);
        EXPECT_EQ(done->displays().size(), 2u);
        EXPECT_EQ(done->displays()[0].kind, SharingDisplay::Kind::external);
    }
    {
        SharingDisplaySnapshot snapshot;
        EXPECT_FALSE(snapshot.receive(record(0, 2, 300)));
        EXPECT_FALSE(snapshot.receive(record(0, 2)));
        const auto done = snapshot.receive(record(1, 2));
        ASSERT_TRUE(done);
        EXPECT_EQ(done->frames().front().width(), 100);
    }
    struct Case {
        std::vector<InputSharingMessage> records;
        const char* why;
    };
    InputSharingMessage overflowing = record(0, 1);
    overflowing.deltaX = 2147483647;
    const Case never[] = {
        {{record(1, 2)}, "starts at 1"},
        {{record(0, 3), record(1, 2)}, "count changes"},
        {{record(0, 1, 0)}, "zero width"},
        {{record(0, 65), record(1, 65)}, "65 displays"},
        {{overflowing}, "beyond the 32-bit range"},
    };
    for (const auto& c : never) {
        SharingDisplaySnapshot snapshot;
        for (const auto& message : c.records) {
            EXPECT_FALSE(snapshot.receive(message)) << c.why;
        }
    }
    SharingDisplaySnapshot empty;
    const auto none = empty.receive(InputSharingMessage::control(InputSharingControl::displayLayout));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());

    // A full sequence of 64 completes; the 65th record starts nothing.
    SharingDisplaySnapshot many;
    std::optional<SharingDisplays> done;
    for (std::uint32_t i = 0; i < 64; ++i) {
        done = many.receive(record(i, 64));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(done->displays().size(), 64u);
    EXPECT_FALSE(many.receive(record(64, 64)));
}

TEST(SharingDisplays, SendsItsLayoutAsRecords) {
    const auto records = kStaggered.layoutMessages();
    ASSERT_EQ(records.size(), 2u);
    SharingDisplaySnapshot snapshot;
    snapshot.receive(records[0]);
    EXPECT_EQ(snapshot.receive(records[1]), kStaggered);
    EXPECT_EQ(SharingDisplays().layoutMessages().size(), 1u);
}

}  // namespace
}  // namespace brimvale
