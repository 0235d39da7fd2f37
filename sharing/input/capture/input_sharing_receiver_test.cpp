/*
 * Drives the receiver with hand-built messages and checks what reaches a fake injector, which
 * records events in posted. Most expected counts include the move that beginReceiving() posts when
 * it is given an entry point; tests that want only later events clear posted first. The cases
 * cover both motion modes, limits on clicks and key codes, scroll scaling, the releases at the end
 * and dropped gestures.
 */
#include "sharing/input/capture/input_sharing_receiver.h"

#include "platform/input/fake_input_injector.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Type = InputSharingMessage::EventType;

// Two displays side by side cover x from 0 to 3200. The right one is 56 pixels shorter, which
// gives the clamping test a spot that is valid on the left display only.
struct ReceiverFixture {
    FakeInputInjector injector;
    InputSharingReceiver receiver{{&injector, [] {
                                       return SharingDisplays::fromFrames(
                                           {QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1280, 1024)});
                                   }}};
};

InputSharingMessage message(std::uint32_t type, std::uint32_t code = 0, std::uint32_t detail = 0) {
    InputSharingMessage m;
    m.type = type;
    m.code = code;
    m.detail = detail;
    return m;
}

// Fills both the deltas and the absolute point; the receiver reads one pair or the other depending
// on how beginReceiving() was called.
InputSharingMessage motion(std::int32_t dx, std::int32_t dy, std::int32_t x = 0, std::int32_t y = 0) {
    InputSharingMessage m = message(Type::mouseMoved);
    m.deltaX = dx;
    m.deltaY = dy;
    m.pointDeltaX = x;
    m.pointDeltaY = y;
    return m;
}

TEST(InputSharingReceiver, MovesByDeltasWithinTheDisplays) {
    ReceiverFixture f;
    // Set before beginReceiving(), which takes its start from here when no entry point is given.
    f.injector.cursor = QPointF(100, 100);
    f.receiver.beginReceiving(std::nullopt);
    EXPECT_TRUE(f.injector.posted.empty());
    // The five steps add up to -300, but x goes 100, 40, 0 and then stays at the edge.
    for (int i = 0; i < 5; ++i) {
        f.receiver.handle(motion(-60, 0));
    }
    EXPECT_EQ(f.receiver.cursor(), QPointF(0, 100));
    EXPECT_EQ(f.injector.pointerEvents().back().at, QPointF(0, 100));
}

TEST(InputSharingReceiver, TakesAbsolutePositionsAfterAnEntryPoint) {
    ReceiverFixture f;
    f.receiver.beginReceiving(QPointF(6, 667));
    ASSERT_EQ(f.injector.pointerEvents().size(), 1u);
    EXPECT_EQ(f.injector.pointerEvents()[0].at, QPointF(6, 667));
    // The deltas would lead to (11, 672), so the result shows that they are ignored. x 3000 lies
    // on the right display, whose last row is 1023, so y 1050 is pulled up to it.
    f.receiver.handle(motion(5, 5, 3000, 1050));
    EXPECT_EQ(f.receiver.cursor(), QPointF(3000, 1023));
}

TEST(InputSharingReceiver, PostsClicksKeysAndScrolls) {
    ReceiverFixture f;
    f.receiver.beginReceiving(QPointF(50, 50));
    // Detail 5 is over the click limit and is expected back as 3.
    f.receiver.handle(message(Type::leftMouseDown, 0, 5));
    f.receiver.handle(message(Type::leftMouseUp, 0, 1));
    f.receiver.handle(message(Type::keyDown, 0x24, 1));
    // Code 300 is outside the accepted range, which is why a single key event is expected below.
    f.receiver.handle(message(Type::keyDown, 300));
    InputSharingMessage lines = message(Type::scrollWheel);
    lines.deltaY = -3;
    f.receiver.handle(lines);
    // The continuous bit marks a pixel scroll, so 25 stays 25 while the -3 lines above become -30.
    InputSharingMessage pixels = message(Type::scrollWheel, 0, InputSharingMessage::kContinuousScrollBit | 1);
    pixels.pointDeltaX = 25;
    f.receiver.handle(pixels);
    f.receiver.handle(InputSharingMessage::control(InputSharingControl::heartbeat));

    const auto pointers = f.injector.pointerEvents();
    // The entry move, the press and the release.
    ASSERT_EQ(pointers.size(), 3u);
    EXPECT_EQ(pointers[1].action, PointerAction::leftDown);
    EXPECT_EQ(pointers[1].clickState, 3);
    EXPECT_EQ(pointers[2].action, PointerAction::leftUp);
    const auto keys = f.injector.keyEvents();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].virtualKey, 0x24);
    EXPECT_TRUE(keys[0].autorepeat);
    const auto scrolls = f.injector.scrollEvents();
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].vertical, -30);
    EXPECT_EQ(scrolls[1].horizontal, 25);
}

TEST(InputSharingReceiver, ReleasesEverythingItHolds) {
    ReceiverFixture f;
    f.receiver.beginReceiving(QPointF(10, 10));
    InputSharingMessage shift = message(Type::flagsChanged, 56);
    // The flags must include the device bit of key 56, or the message would count as a release and
    // nothing would be held.
    shift.flags = 0x00020002;
    f.receiver.handle(shift);
    f.receiver.handle(message(Type::keyDown, 0));
    f.receiver.handle(message(Type::leftMouseDown, 0, 1));
    // Code 1 is raised to 2, so this does not count as the right button. It is held but never
    // posted, and the end releases the left button alone.
    f.receiver.handle(message(Type::otherMouseDown, 1, 1));
    EXPECT_TRUE(f.receiver.isHolding());
    f.injector.posted.clear();

    f.receiver.endReceiving();
    EXPECT_FALSE(f.receiver.isHolding());
    const auto keys = f.injector.keyEvents();
    // Ordinary keys are released before modifiers, so the order is fixed here.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].virtualKey, 0);
    EXPECT_FALSE(keys[0].down);
    EXPECT_EQ(keys[1].virtualKey, 56);
    EXPECT_TRUE(keys[1].flagsChanged);
    EXPECT_FALSE(keys[1].down);
    EXPECT_EQ(keys[1].flags, 0u);
    const auto pointers = f.injector.pointerEvents();
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_EQ(pointers[0].action, PointerAction::leftUp);
    EXPECT_EQ(pointers[0].at, QPointF(10, 10));
    EXPECT_EQ(pointers[0].flags, 0u);

    f.injector.posted.clear();
    // Nothing is held any more, so ending twice posts nothing.
    f.receiver.endReceiving();
    EXPECT_TRUE(f.injector.posted.empty());
}

TEST(InputSharingReceiver, DropsGesturesItCannotPost) {
    ReceiverFixture f;
    f.receiver.beginReceiving(QPointF(10, 10));
    InputSharingGesture gesture;
    gesture.kind = InputSharingGesture::Kind::magnify;
    gesture.phase = InputSharingGesture::Phase::began;
    f.receiver.handle(InputSharingMessage::fromGesture(gesture, 0));
    EXPECT_EQ(f.injector.posted.size(), 1u);  // only the entry move
    EXPECT_FALSE(InputSharingReceiver::canInjectGestures());
}

}  // namespace
}  // namespace brimvale
