#include "sharing/input/capture/sharing_cursor_parking.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The system calls of a pointer on a 1920 × 1080 screen that clamps warps to it.
struct FakePointer {
    QPointF at{100, 100};
    std::uint64_t clock = 1000;
    int hides = 0;
    int shows = 0;
    int hideResult = 0;
    int associateResult = 0;
    std::vector<std::int32_t> associations;

    SystemSharingCursor::Operations operations() {
        SystemSharingCursor::Operations ops;
        ops.position = [this] { return std::optional<QPointF>(at); };
        ops.timestamp = [this] { return clock += 10; };
        ops.warp = [this](QPointF to) {
            at = QPointF(std::clamp(to.x(), 0.0, 1919.0), std::clamp(to.y(), 0.0, 1079.0));
            return 0;
        };
        ops.associate = [this](std::int32_t attach) {
            associations.push_back(attach);
            return attach == 0 ? associateResult : 0;
        };
        ops.hide = [this] {
            ++hides;
            return hideResult;
        };
        ops.show = [this] { ++shows; };
        ops.allowBackgroundCursor = [] {};
        return ops;
    }
};

TEST(SharingCursorParking, AWarpToWhereThePointerIsRecordsNothingAndAClampedWarpRecordsWhereItLanded) {
    FakePointer pointer;
    SystemSharingCursor cursor(pointer.operations());
    cursor.warp(QPointF(100, 100));
    EXPECT_TRUE(cursor.movement().warps.empty());

    cursor.warp(QPointF(5000, 100));
    ASSERT_EQ(cursor.movement().warps.size(), 1u);
    EXPECT_EQ(cursor.movement().warps[0].destination, QPointF(1919, 100));
    EXPECT_EQ(cursor.movement().warps[0].displacement, QPointF(1819, 0));
}

TEST(SharingCursorParking, MotionAfterTwoWarpsLosesBothJumpsAndEarlierMotionKeepsItsDelta) {
    FakePointer pointer;
    SystemSharingCursor cursor(pointer.operations());
    cursor.warp(QPointF(200, 100));
    cursor.warp(QPointF(200, 300));
    const std::uint64_t afterWarps = pointer.clock + 5;

    // Stamped before the first warp began: left alone, and the record waits.
    EXPECT_EQ(cursor.correctedDelta({QPointF(150, 100), 4, 0, 1000}), QPointF(4, 0));
    EXPECT_EQ(cursor.movement().warps.size(), 2u);

    EXPECT_EQ(cursor.correctedDelta({QPointF(205, 300), 105, 200, afterWarps}), QPointF(5, 0));
    EXPECT_TRUE(cursor.movement().warps.empty());
}

TEST(SharingCursorParking, TheWarpsOwnArrivalDuringTheWarpConsumesIt) {
    FakePointer pointer;
    SystemSharingCursor cursor(pointer.operations());
    cursor.warp(QPointF(300, 100));
    const auto& warp = cursor.movement().warps.at(0);
    // Stamped inside the warp at its destination: the jump itself.
    EXPECT_EQ(cursor.correctedDelta({QPointF(300, 100), 200, 0, warp.started + 1}), QPointF(0, 0));
    EXPECT_TRUE(cursor.movement().warps.empty());
}

TEST(SharingCursorParking, ShowsOnlyWhatItHidAndReattachesOnUnpark) {
    for (const int hideResult : {0, 1}) {
        FakePointer pointer;
        pointer.hideResult = hideResult;
        pointer.associateResult = 1;  // no detaching on this desktop
        SystemSharingCursor cursor(pointer.operations());
        cursor.park();
        EXPECT_FALSE(cursor.detached());
        EXPECT_EQ(cursor.hidden(), hideResult == 0);
        cursor.unpark();
        EXPECT_EQ(pointer.shows, hideResult == 0 ? 1 : 0) << hideResult;
        EXPECT_EQ(pointer.associations.back(), 1);
        EXPECT_FALSE(cursor.hidden());
    }
}

}  // namespace
}  // namespace brimvale
