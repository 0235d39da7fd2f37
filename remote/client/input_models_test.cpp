// The soft keyboard's release, the pointer mode setting and the relative cursor's clamp.
#include "core/user_defaults.h"
#include "link/wire/relative_mouse_cursor.h"
#include "remote/client/pointer_control_mode.h"
#include "remote/client/remote_keyboard_input.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brimvale {
namespace {

// A release depends on four of these fields: the first number, sent as the key code in Mac events;
// the Windows code, 0xA0 for shift; the extended flag after it; and the last number, the modifier
// bit the key adds to Mac events while held.
const RemoteKeyboardKey kShift{56, QStringLiteral("shift"), std::nullopt, 1.5, 0xA0, false, 0x20000};
const RemoteKeyboardKey kLetterA{0, QStringLiteral("a"), QStringLiteral("A"), 1, 0x41, false, 0};
const RemoteKeyboardKey kRightArrow{124, QStringLiteral("right"), std::nullopt, 1, 0x27, true, 0};

// Keys go up in reverse order of pressing, and each Mac event carries the modifier bits that
// remain once that key is up. For shift then the letter, the letter is released first with
// 0x20000, then shift with 0.
TEST(RemoteKeyboardState, ReleasesTheLastPressedKeyFirstWithTheModifiersStillHeld) {
    struct Case {
        const char* name;
        RemoteKeyboardPlatform platform;
        bool capsLock;
        std::vector<RemoteKeyboardKey> pressed;
        std::vector<RemoteKeyboardPacket> packets;
    };
    using Phase = HardwareKeyEvent::Phase;
    // Caps lock adds 0x10000 to each Mac event, so with shift held the letter carries 0x30000 and
    // shift's own release 0x10000. The Windows events carry the extended flag in place of modifier
    // bits. Each entry in the pressed list yields its own key-up, so the letter listed twice gives
    // two.
    const Case cases[] = {
        {"nothing pressed", RemoteKeyboardPlatform::macOS, true, {}, {}},
        {"shift then a letter on a Mac", RemoteKeyboardPlatform::macOS, false, {kShift, kLetterA},
         {HardwareKeyEvent{0, Phase::up, 0x20000}, HardwareKeyEvent{56, Phase::up, 0}}},
        {"caps lock with one letter", RemoteKeyboardPlatform::macOS, true, {kLetterA},
         {HardwareKeyEvent{0, Phase::up, 0x10000}}},
        {"caps lock with shift and a letter", RemoteKeyboardPlatform::macOS, true, {kShift, kLetterA},
         {HardwareKeyEvent{0, Phase::up, 0x30000}, HardwareKeyEvent{56, Phase::up, 0x10000}}},
        {"Windows codes and the extended flag", RemoteKeyboardPlatform::windows, true, {kShift, kRightArrow},
         {WindowsKeyEvent{0x27, Phase::up, true}, WindowsKeyEvent{0xA0, Phase::up, false}}},
        {"a key pressed twice is released once", RemoteKeyboardPlatform::macOS, false, {kLetterA, kLetterA},
         {HardwareKeyEvent{0, Phase::up, 0}, HardwareKeyEvent{0, Phase::up, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteKeyboardState state;
        state.platform = c.platform;
        state.capsLock = c.capsLock;
        state.pressed = c.pressed;
        // These are filled so that the empty checks below prove the clearing. They must add
        // nothing to the packets: with 56 latched but not pressed, the caps lock case with one
        // letter still expects 0x10000 alone.
        state.latched = {56};
        state.used = {56};
        state.unlatched = {58};
        EXPECT_EQ(state.releaseAll(), c.packets);
        EXPECT_TRUE(state.pressed.empty());
        EXPECT_TRUE(state.latched.empty());
        EXPECT_TRUE(state.used.empty());
        EXPECT_TRUE(state.unlatched.empty());
        // Caps lock is a toggle rather than a held key, so letting go of the keys must not change
        // it.
        EXPECT_EQ(state.capsLock, c.capsLock);
    }
}

// The second reset finds no key pressed and must still move the counter, which is why it ends at
// 2.
TEST(RemoteKeyboardInput, EachResetLetsGoAndMovesTheResetCounter) {
    RemoteKeyboardInput input;
    RemoteKeyboardState state;
    state.pressed = {kShift};
    state.capsLock = true;
    input.setState(state);
    input.reset();
    input.reset();
    EXPECT_TRUE(input.state().pressed.empty());
    EXPECT_TRUE(input.state().capsLock);
    EXPECT_EQ(input.resetID(), 2u);
}

TEST(RemoteKeyboardPlatform, FollowsThePlatformTextAndCapabilities) {
    // The platform text is compared with its case, so "Windows" falls back to macOS. Either
    // Windows capability is enough by itself and outweighs the text, as the "macOS" case shows.
    EXPECT_EQ(detectRemoteKeyboardPlatform(QStringLiteral("Windows"), std::nullopt), RemoteKeyboardPlatform::macOS);
    EXPECT_EQ(detectRemoteKeyboardPlatform(QStringLiteral("windows"), std::nullopt), RemoteKeyboardPlatform::windows);
    EXPECT_EQ(detectRemoteKeyboardPlatform(QStringLiteral("macOS"), QStringList{QStringLiteral("windowsInput")}),
              RemoteKeyboardPlatform::windows);
    EXPECT_EQ(detectRemoteKeyboardPlatform(std::nullopt, QStringList{QStringLiteral("windowsHost")}),
              RemoteKeyboardPlatform::windows);
}

TEST(PointerControlMode, OnlyTouchSelectsTouch) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    EXPECT_EQ(storedPointerControlMode(defaults), PointerControlMode::mouse) << "nothing stored";
    const std::pair<const char*, PointerControlMode> cases[] = {
        {"touch", PointerControlMode::touch},
        {"Touch", PointerControlMode::mouse},
        {"mouse", PointerControlMode::mouse},
        {"", PointerControlMode::mouse},
    };
    for (const auto& [stored, mode] : cases) {
        SCOPED_TRACE(stored);
        defaults.setString(kPointerControlModeKey, QString::fromUtf8(stored));
        EXPECT_EQ(storedPointerControlMode(defaults), mode);
    }
    // The parser reports unknown text as no value, where the stored setting read above turns the
    // same "Touch" into mouse.
    EXPECT_FALSE(pointerControlModeFromRawValue(QStringLiteral("Touch")).has_value());
}

// A stored point is a fraction of the frame and wins over the current pointer. Without one, a
// pointer inside the frame is used, and one outside gives the centre.
TEST(RelativeMouseCursor, ResolvesInsideTheFrameAndKeepsItsPoint) {
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        QRectF frame;
        std::optional<QPointF> stored;
        std::optional<QPointF> current;
        std::optional<QPointF> result;
        std::optional<QPointF> storedAfter;
    };
    // The furthest reachable offset is the size less one: a stored x of 1.2 in a width of 100
    // becomes 99, and 0.99 is written back. The far edge itself counts as outside. For the pointer
    // inside, (35 - 10) / 100 gives 0.25 and (20 - 10) / 50 gives 0.2. A frame narrower than one
    // point or with an infinite origin gives no result and leaves the stored point alone.
    const Case cases[] = {
        {"half a point wide", QRectF(0, 0, 0.5, 10), QPointF(0.2, 0.2), QPointF(0, 0), std::nullopt,
         QPointF(0.2, 0.2)},
        {"an infinite origin", QRectF(infinity, 0, 10, 10), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"the pointer outside", QRectF(0, 0, 100, 50), std::nullopt, QPointF(200, 10), QPointF(50, 25),
         QPointF(0.5, 0.5)},
        {"the pointer on the far edge", QRectF(0, 0, 100, 50), std::nullopt, QPointF(100, 10), QPointF(50, 25),
         QPointF(0.5, 0.5)},
        {"the pointer inside", QRectF(10, 10, 100, 50), std::nullopt, QPointF(35, 20), QPointF(35, 20),
         QPointF(0.25, 0.2)},
        {"a stored point beyond the frame", QRectF(0, 0, 100, 50), QPointF(1.2, -0.3), QPointF(10, 10),
         QPointF(99, 0), QPointF(0.99, 0)},
        {"a one-point frame", QRectF(5, 6, 1, 1), QPointF(0.7, 0.7), std::nullopt, QPointF(5, 6), QPointF(0, 0)},
        {"a stored point that is not a number", QRectF(0, 0, 100, 50),
         QPointF(std::numeric_limits<double>::quiet_NaN(), 0.5), std::nullopt, QPointF(99, 25), QPointF(0.99, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RelativeMouseCursor cursor;
        cursor.normalizedPoint = c.stored;
        const std::optional<QPointF> result = cursor.resolve(c.frame, c.current);
        // A mismatch ends the test here, so the expected result is dereferenced below only when it
        // has a value.
        ASSERT_EQ(result.has_value(), c.result.has_value());
        if (result) {
            EXPECT_NEAR(result->x(), c.result->x(), 1e-9);
            EXPECT_NEAR(result->y(), c.result->y(), 1e-9);
        }
        ASSERT_EQ(cursor.normalizedPoint.has_value(), c.storedAfter.has_value());
        if (c.storedAfter) {
            EXPECT_NEAR(cursor.normalizedPoint->x(), c.storedAfter->x(), 1e-9);
            EXPECT_NEAR(cursor.normalizedPoint->y(), c.storedAfter->y(), 1e-9);
        }
    }
}

}  // namespace
}  // namespace brimvale
