/*
 * Checks the bookkeeping that decides which computer a key, button or scroll event belongs to when
 * control moves between the two. The state tests fill the sets of held input by hand or through
 * record(), pass in synthetic events, and look at both the verdict and what is left in the sets.
 * The scroll tests feed gestures into a sequence, cut them with finish() and check which later
 * events still get through. Order matters within a test, since the checks change the state they
 * read.
 */
#include "sharing/input/capture/sharing_input_state.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Type = InputSharingMessage::EventType;

InputEventFields keyEvent(std::uint32_t type, std::int64_t code, std::uint64_t flags = 0, std::int64_t autorepeat = 0) {
    InputEventFields event;
    event.type = type;
    event.keyCode = code;
    event.flags = flags;
    event.autorepeat = autorepeat;
    return event;
}

InputEventFields buttonEvent(std::uint32_t type, std::int64_t button) {
    InputEventFields event;
    event.type = type;
    event.buttonNumber = button;
    return event;
}

// One bit for the key on its own side (0x8 left, 0x10 right) plus the command bit both sides
// share, so a release on one side can leave the shared bit set.
constexpr std::uint64_t kLeftCommand = 0x00000008 | 0x00100000;
constexpr std::uint64_t kBothCommands = 0x00000018 | 0x00100000;

TEST(SharingInputState, NeverTracksCapsLock) {
    SharingInputState::Downs downs;
    downs.record(keyEvent(Type::keyDown, 57));
    downs.record(keyEvent(Type::flagsChanged, 57, 0x00010000));
    EXPECT_TRUE(downs.isEmpty());
    // A flagsChanged event does not say whether the key went down or up. It counts as a press
    // while the key's own bit is in the flags, and as a release once that bit is gone.
    downs.record(keyEvent(Type::flagsChanged, 55, kLeftCommand));
    EXPECT_EQ(downs.modifiers, std::set<std::uint16_t>{55});
    downs.record(keyEvent(Type::flagsChanged, 55, 0));
    EXPECT_TRUE(downs.modifiers.empty());
}

// checkSuppressed() does two jobs: it returns true for an event to swallow, and it edits the flags
// of an event that passes.
TEST(SharingInputState, StripsModifiersPressedOnTheOtherSide) {
    SharingInputState state;
    // Left command went to the other computer and is still held when control returns.
    state.suppressed.modifiers = {55};
    state.observed.modifiers = {55};
    // Only the flags change here: the key itself is new, so it must pass, but without a command
    // the user meant for the other computer.
    InputEventFields key = keyEvent(Type::keyDown, 0, kLeftCommand);
    EXPECT_FALSE(state.checkSuppressed(key));
    EXPECT_EQ(key.flags, 0u);

    // With right command held here too, the command bit stays.
    state.observed.modifiers = {54, 55};
    // 0x00100018 loses the left bit 0x8 and becomes 0x00100010; the shared bit stays because 54
    // accounts for it.
    InputEventFields withRight = keyEvent(Type::keyDown, 0, kBothCommands);
    EXPECT_FALSE(state.checkSuppressed(withRight));
    EXPECT_EQ(withRight.flags, 0x00000010u | 0x00100000u);

    // Its release is swallowed here.
    state.observed.modifiers = {54};
    // The shared bit is still set because of the right key, so the release of 55 shows only in the
    // missing 0x8.
    InputEventFields release = keyEvent(Type::flagsChanged, 55, 0x00000010 | 0x00100000);
    EXPECT_TRUE(state.checkSuppressed(release));
    EXPECT_TRUE(state.suppressed.modifiers.empty());
}

// beginForwarding() takes what is held at that moment as local; such input stays here until it is
// released.
TEST(SharingInputState, ReleasesGoWhereThePressWent) {
    SharingInputState state;
    state.observed.buttons = {1};
    state.observed.keys = {4};
    state.beginForwarding();
    struct Case {
        InputEventFields event;
        bool staysLocal;
        const char* why;
    };
    // The rows run in order against one state. The first release of button 1 uses up its entry, so
    // the second is no longer local, and the fresh press of key 4 ends that key's local hold, so
    // its release goes over too.
    const Case cases[] = {
        {buttonEvent(Type::rightMouseDragged, 1), true, "drag begun here"},
        {keyEvent(Type::keyDown, 4, 0, 1), true, "autorepeat of a key held at entry"},
        {buttonEvent(Type::rightMouseUp, 1), true, "release of a button held at entry"},
        {buttonEvent(Type::rightMouseUp, 1), false, "a second release is not local"},
        {keyEvent(Type::keyDown, 4), false, "a fresh press goes over"},
        {keyEvent(Type::keyUp, 4), false, "so does its release"},
    };
    for (auto c : cases) {
        EXPECT_EQ(state.checkLocalAtEntry(c.event), c.staysLocal) << c.why;
    }

    // Presses forwarded become suppressed once control returns.
    state.forwarded.record(keyEvent(Type::keyDown, 12));
    state.endForwarding();
    // Key 4 is absent although its press went over above: checkLocalAtEntry() only judges, and
    // record() is what enters a press as forwarded.
    EXPECT_EQ(state.suppressed.keys, std::set<std::uint16_t>{12});
    // A repeat is swallowed but keeps the entry; the release is swallowed and removes it, so a
    // second release passes.
    InputEventFields repeat = keyEvent(Type::keyDown, 12, 0, 1);
    EXPECT_TRUE(state.checkSuppressed(repeat));
    InputEventFields up = keyEvent(Type::keyUp, 12);
    EXPECT_TRUE(state.checkSuppressed(up));
    EXPECT_FALSE(state.checkSuppressed(up));
}

TEST(SharingInputState, ResyncsFromTheHardware) {
    SharingInputState state;
    // The fake hardware reports 57 as down as well, yet it must land in neither set, while 56 is
    // sorted in with the modifiers.
    state.keyIsDown = [](std::uint16_t code) { return code == 0 || code == 57 || code == 56; };
    state.buttonIsDown = [](std::uint32_t button) { return button == 2; };
    state.resync();
    EXPECT_EQ(state.observed.keys, std::set<std::uint16_t>{0});
    EXPECT_EQ(state.observed.modifiers, std::set<std::uint16_t>{56});
    EXPECT_EQ(state.observed.buttons, std::set<std::uint32_t>{2});
    state.suppressed.buttons = {2};
    EXPECT_TRUE(state.anySuppressedDown());
    // The button goes up without an event. Polling again is what notices it, so a suppressed entry
    // cannot count as held forever.
    state.buttonIsDown = [](std::uint32_t) { return false; };
    state.refreshObserved();
    EXPECT_TRUE(state.observed.buttons.empty());
    EXPECT_FALSE(state.anySuppressedDown());
}

InputSharingMessage scroll(std::uint32_t phase, std::uint32_t momentum, bool continuous = true) {
    InputSharingMessage message;
    message.type = Type::scrollWheel;
    // The phase sits in the low eight bits and the momentum phase from bit 8 up, so scroll(0, 2)
    // gives 0x200 plus the continuous bit.
    message.detail = phase | momentum << 8 | (continuous ? InputSharingMessage::kContinuousScrollBit : 0);
    // Not zero, so that a closing event which copied the last movement would be noticed.
    message.deltaY = 3;
    return message;
}

TEST(SharingScrollSequence, ClosesCutGesturesAndDropsTheirTail) {
    SharingScrollSequence ended;
    EXPECT_TRUE(ended.accept(scroll(1, 0)));
    EXPECT_TRUE(ended.accept(scroll(4, 0)));
    // A closing event leaves nothing to close; an ended phase without momentum neither.
    EXPECT_FALSE(ended.finish());

    SharingScrollSequence changed;
    changed.accept(scroll(2, 0));
    const auto cancelled = changed.finish();
    ASSERT_TRUE(cancelled);
    // Phase 8 with no momentum, plus the continuous bit: a gesture cut in the middle is closed as
    // cancelled, without scrolling further.
    EXPECT_EQ(cancelled->detail, 0x10008u);
    EXPECT_EQ(cancelled->deltaY, 0);

    SharingScrollSequence momentum;
    momentum.accept(scroll(0, 2));
    const auto stopped = momentum.finish();
    ASSERT_TRUE(stopped);
    // Momentum is closed by its own phase, 3 << 8 = 0x300, with the gesture phase left at 0.
    EXPECT_EQ(stopped->detail, 0x10300u);
    // The rest of the cut momentum is dropped up to and including its ending event, 3. After that
    // the same event as before counts as new and passes.
    EXPECT_FALSE(momentum.accept(scroll(0, 2)));
    EXPECT_FALSE(momentum.accept(scroll(0, 3)));
    EXPECT_FALSE(momentum.isDiscardingTail());
    EXPECT_TRUE(momentum.accept(scroll(0, 2)));

    SharingScrollSequence tick;
    tick.accept(scroll(2, 0));
    tick.finish();
    // A plain wheel tick belongs to no gesture, so it passes after a cut and ends any discarding.
    EXPECT_TRUE(tick.accept(scroll(0, 0, false)));
    EXPECT_FALSE(tick.isDiscardingTail());
    tick.accept(scroll(2, 0));
    tick.finish();
    // A gesture that begins anew with phase 1 is not the tail of the cut one, even though the cut
    // one's end never arrived.
    EXPECT_TRUE(tick.accept(scroll(1, 0)));
}

}  // namespace
}  // namespace brimvale
