/*
 * Pins down the events, flags, click counts and order that RemoteInput posts, with a recording
 * injector in place of the desktop. Each test builds its own probes, drives the public methods and
 * compares what was recorded with values written out by hand. Pauses and double-click times run on
 * the fake clock, so they can be stated to the millisecond. Refusals are tested as well: bad
 * values, buttons and keys that are not held, input that is not allowed and an app that loses the
 * focus.
 */
#include "remote/host/remote_input.h"

#include "core/run_sync.h"
#include "link/wire/tolm_error.h"
#include "link/wire/tolm_message.h"
#include "platform/input/fake_input_injector.h"
#include "remote/host/fake_host_clock.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using std::chrono::milliseconds;

// A RemoteInput over a recording injector and a clock the test moves.
struct InputProbe {
    FakeInputInjector injector;
    FakeHostClock time;
    bool allowed = true;
    // Declared last because it takes the injector's address and the fake clock. The lambda keeps
    // this, so a probe must stay where it was made.
    RemoteInput input{{.injector = &injector,
                       .clock = time.clock(),
                       .inputAllowed = [this] { return allowed; },
                       .doubleClickInterval = [] { return milliseconds(500); }}};

    // Reads the left downs alone, which gives one number per click.
    std::vector<std::int64_t> clickStates() const {
        std::vector<std::int64_t> states;
        for (const auto& event : injector.pointerEvents()) {
            if (event.action == PointerAction::leftDown) {
                states.push_back(event.clickState);
            }
        }
        return states;
    }
};

TEST(RemoteInput, CountsClicksByTimeAndDistanceUpToThree) {
    InputProbe probe;
    const auto click = [&](QPointF at) { probe.input.pointer(QStringLiteral("click"), std::nullopt, 0, at); };
    click({100, 100});
    probe.time.advance(milliseconds(100));
    click({103, 100});  // 3 points away, quick: a double click
    // The clock stands still from here to the fourth click, so these are 0 ms apart and count as
    // quick.
    click({103, 100});
    click({103, 100});  // a fourth stays a triple click
    probe.input.pointer(QStringLiteral("right"), std::nullopt, 0, {103, 100});
    click({103, 100});  // a right click in between starts again
    // The distance limit is exclusive, so exactly 6 is already outside and the count goes back to
    // 1.
    click({103, 106});  // 6 points away is too far
    // The time limit is exclusive too: 500 ms is not under 500 ms, although the next click is at
    // the same place.
    probe.time.advance(milliseconds(500));
    click({103, 106});  // as late as the interval is too late
    // The 2 and the first 3 are the double and triple click, and the second 3 is the cap. The last
    // three 1s come from the right click, the distance and the wait.
    EXPECT_EQ(probe.clickStates(), (std::vector<std::int64_t>{1, 2, 3, 3, 1, 1, 1}));
    // Each click is a down without the marker and an up with it, flags 0.
    const auto events = probe.injector.pointerEvents();
    EXPECT_EQ(events[0], (PointerEvent{PointerAction::leftDown, {100, 100}, 0, 1, false}));
    EXPECT_EQ(events[1], (PointerEvent{PointerAction::leftUp, {100, 100}, 0, 1, true}));
}

TEST(RemoteInput, ButtonActionsFollowTheButtonsState) {
    // The actions of a case run in order on a fresh probe, and the text in why names the case when
    // it fails.
    struct Case {
        const char* why;
        std::vector<std::pair<QString, std::optional<std::int64_t>>> actions;
        std::vector<PointerEvent> posted;
        // This is the left button's state, so the right-button case expects false.
        bool pressedAfter;
    };
    const QPointF p(10, 20);
    // A bit the modifier mask lets through, so it must come out unchanged in each posted event.
    const std::uint64_t shift = 0x20000;
    const Case cases[] = {
        {"drag and up without a down post nothing", {{"drag", {}}, {"up", {}}}, {}, false},
        {"down without a count is a single press",
         {{"down", {}}},
         {{PointerAction::leftDown, p, shift, 1, false}},
         true},
        {"down with count 0 counts 1", {{"down", 0}}, {{PointerAction::leftDown, p, shift, 1, false}}, true},
        {"down with count 5 counts 3, and drag and up keep it",
         {{"down", 5}, {"drag", {}}, {"up", {}}},
         {{PointerAction::leftDown, p, shift, 3, false},
          {PointerAction::leftDragged, p, shift, 3, false},
          {PointerAction::leftUp, p, shift, 3, true}},
         false},
        {"the right button the same way",
         {{"rightDrag", {}}, {"rightDown", {}}, {"rightDrag", {}}, {"rightUp", {}}, {"rightUp", {}}},
         {{PointerAction::rightDown, p, shift, 1, false},
          {PointerAction::rightDragged, p, shift, 1, false},
          {PointerAction::rightUp, p, shift, 1, true}},
         false},
        {"unknown actions post nothing", {{"wiggle", {}}, {"", {}}}, {}, false},
    };
    for (const auto& c : cases) {
        InputProbe probe;
        for (const auto& [action, count] : c.actions) {
            // Bits outside the modifier mask are dropped from the flags.
            probe.input.pointer(action, count, shift | 0x1000000 | 0x7, p);
        }
        // Compares the whole list, so an extra event fails the case just as a missing one does.
        EXPECT_EQ(probe.injector.pointerEvents(), c.posted) << c.why;
        EXPECT_EQ(probe.input.pressed(), c.pressedAfter) << c.why;
        // Holds for the ignored actions too, because the last point follows each call whether or
        // not it posted.
        EXPECT_EQ(probe.input.lastPoint(), p) << c.why;
    }
}

TEST(RemoteInput, KeysRememberTheirProcessAndDropWhatIsOutOfRange) {
    InputProbe probe;
    using Phase = HardwareKeyEvent::Phase;
    probe.input.key(12, Phase::up, 0, 7);            // never pressed: nothing
    probe.input.key(128, Phase::down, 0, 7);         // beyond 127: nothing
    probe.input.key(12, Phase::down, 0x1000000, 7);  // a flag outside the mask: nothing
    EXPECT_TRUE(probe.injector.keyEvents().empty());

    // Process 7 is stored with this first down, and the 9 named by the next two calls is ignored
    // while the key is held.
    probe.input.key(12, Phase::down, 0x100000, 7);
    probe.input.key(12, Phase::down, 0x100000, 9);  // held: a repeat, still to process 7
    probe.input.key(12, Phase::up, 0, 9);           // its up goes where its down went
    // Key 56 is a modifier, so its down is expected as a flags change.
    probe.input.key(56, Phase::down, 0x20000, std::nullopt);
    const std::vector<KeyEvent> expected = {
        {.virtualKey = 12, .down = true, .flags = 0x100000, .processID = 7},
        {.virtualKey = 12, .down = true, .autorepeat = true, .flags = 0x100000, .processID = 7},
        {.virtualKey = 12, .down = false, .flags = 0, .releaseMarker = true, .processID = 7},
        {.virtualKey = 56, .down = true, .flagsChanged = true, .flags = 0x20000},
    };
    EXPECT_EQ(probe.injector.keyEvents(), expected);

    // The count must stay at four: the key is dropped, and so is the scroll together with the
    // pointer move that would come before it.
    probe.allowed = false;
    probe.input.key(0, Phase::down, 0, std::nullopt);
    probe.input.scroll(QPointF(1, 1), 0, 10);
    EXPECT_EQ(probe.injector.posted.size(), expected.size())
        << "nothing is posted while input is not allowed";
}

TEST(RemoteInput, ReleaseLetsGoOfEverythingWithTheMarker) {
    InputProbe probe;
    probe.input.pointer(QStringLiteral("down"), 1, 0x20000, {40, 50});
    // Moves the last point to (44, 55), which is where the up is expected, not at the press.
    probe.input.pointer(QStringLiteral("drag"), std::nullopt, 0, {44, 55});
    probe.input.key(56, HardwareKeyEvent::Phase::down, 0x20000, std::nullopt);
    probe.input.key(0, HardwareKeyEvent::Phase::down, 0x20000, 3);
    // Drops the events of the setup, so the list below holds the release alone.
    probe.injector.posted.clear();
    // Even while input is not allowed.
    probe.allowed = false;
    probe.input.releaseInput();
    // The button comes first, then the keys in the order they went down. The flags are 0 although
    // the downs carried Shift, and key 0 is let go in process 3, where it was pressed.
    const std::vector<FakeInputInjector::Posted> expected = {
        PointerEvent{PointerAction::leftUp, {44, 55}, 0, 1, true},
        KeyEvent{.virtualKey = 56, .down = false, .flagsChanged = true, .flags = 0, .releaseMarker = true},
        KeyEvent{.virtualKey = 0, .down = false, .flags = 0, .releaseMarker = true, .processID = 3},
    };
    EXPECT_EQ(probe.injector.posted, expected);
    // The state is cleared along with the events, which is why the second release below posts
    // nothing.
    EXPECT_FALSE(probe.input.pressed());
    EXPECT_TRUE(probe.input.heldKeys().empty());
    probe.injector.posted.clear();
    probe.input.releaseInput();
    EXPECT_TRUE(probe.injector.posted.empty()) << "a second release has nothing to let go of";
}

TEST(RemoteInput, ScrollsAreClampedAndNeedFiniteDeltas) {
    struct Case {
        double dx, dy;
        std::optional<ScrollEvent> posted;
    };
    // Infinity could be clamped to 500 but is refused like NaN, and the finite delta beside either
    // of them is dropped with it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // ScrollEvent puts vertical before horizontal while scroll() takes dx first, so (-700.9,
    // -12.7) comes out as -12, then -500.
    const Case cases[] = {
        {0, 900, ScrollEvent{std::nullopt, 500, 0}},
        {-700.9, -12.7, ScrollEvent{std::nullopt, -12, -500}},
        {nan, 1, std::nullopt},
        {1, inf, std::nullopt},
    };
    for (const auto& c : cases) {
        InputProbe probe;
        probe.input.scroll(std::nullopt, c.dx, c.dy);
        const auto scrolls = probe.injector.scrollEvents();
        if (c.posted) {
            // Has to be an ASSERT, as front() on an empty list is undefined.
            ASSERT_EQ(scrolls.size(), 1u) << c.dy;
            EXPECT_EQ(scrolls.front(), *c.posted);
        } else {
            EXPECT_TRUE(probe.injector.posted.empty());
        }
    }
    InputProbe probe;
    // With a point given, the pointer moves there before the wheel turns. The deltas 1 and 2
    // differ, so swapped axes would show.
    probe.input.scroll(QPointF(5, 6), 1, 2);
    const std::vector<FakeInputInjector::Posted> expected = {
        PointerEvent{PointerAction::moved, {5, 6}, 0, 1, false}, ScrollEvent{QPointF(5, 6), 2, 1}};
    EXPECT_EQ(probe.injector.posted, expected);
}

// Deltas left out stay unset in the message, which is how the tests make a move without dy or a
// bare click.
TolmMessage mouse(const char* phase, std::optional<double> dx = {}, std::optional<double> dy = {}) {
    TolmMessage message(QStringLiteral("mouse"));
    message.phase = QString::fromLatin1(phase);
    message.dx = dx;
    message.dy = dy;
    return message;
}

TEST(RemoteInput, TheRelativeCursorStartsAtTheCursorOrTheCentreAndStaysInside) {
    const QRectF frame(100, 100, 200, 100);
    InputProbe probe;
    probe.injector.cursor = QPointF(10, 10);  // outside the frame
    // The cursor at (10, 10) lies outside the frame, so the start is the frame's centre, (200,
    // 150).
    probe.input.relativePointer(mouse("begin"), frame);
    EXPECT_TRUE(probe.injector.posted.empty()) << "beginning posts nothing";
    probe.input.relativePointer(mouse("move", 20, -10), frame);
    // From (220, 140) this would reach (1220, 1140). It is held one point short of the right and
    // bottom edges at 300 and 200, which gives (299, 199).
    probe.input.relativePointer(mouse("move", 1000, 1000), frame);       // clamped inside
    probe.input.relativePointer(mouse("move", 5, std::nullopt), frame);  // no dy: nothing
    const auto events = probe.injector.pointerEvents();
    // Two of the three moves count; the one without dy posts nothing.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (PointerEvent{PointerAction::moved, {220, 140}, 0, 1, false}));
    EXPECT_EQ(events[1], (PointerEvent{PointerAction::moved, {299, 199}, 0, 1, false}));

    InputProbe inside;
    // Inside the frame, so this position itself is the start and the click below lands on it.
    inside.injector.cursor = QPointF(150, 120);
    inside.input.relativePointer(mouse("begin"), frame);
    inside.input.relativePointer(mouse("click"), frame);
    // A missing dx counts as 0 in a scroll, whereas a move needs both deltas.
    inside.input.relativePointer(mouse("scroll", std::nullopt, 30), frame);
    const std::vector<FakeInputInjector::Posted> expected = {
        PointerEvent{PointerAction::leftDown, {150, 120}, 0, 1, false},
        PointerEvent{PointerAction::leftUp, {150, 120}, 0, 1, true},
        PointerEvent{PointerAction::moved, {150, 120}, 0, 1, false},
        ScrollEvent{QPointF(150, 120), 30, 0},
    };
    EXPECT_EQ(inside.injector.posted, expected);

    InputProbe tiny;
    tiny.input.relativePointer(mouse("click"), QRectF(0, 0, 0.5, 10));
    EXPECT_TRUE(tiny.injector.posted.empty()) << "a frame under a point wide takes no input";
}

TEST(RemoteInput, DragsInEightStepsAndLetsGoWhenTheAppLosesFocus) {
    InputProbe probe;
    // The 80 points from 100 to 180 split into eight steps of 10, so the first drag is at 110 and
    // the last at 180.
    runSync(probe.input.dragHorizontally(
        100, 50, 180, [] {}, [] { return true; }, {}));
    std::vector<PointerEvent> expected = {{PointerAction::leftDown, {100, 50}, 0, 1, false}};
    for (int x = 110; x <= 180; x += 10) {
        expected.push_back({PointerAction::leftDragged, {double(x), 50}, 0, 1, false});
    }
    expected.push_back({PointerAction::leftUp, {180, 50}, 0, 1, true});
    EXPECT_EQ(probe.injector.pointerEvents(), expected);
    // One wait after each of the eight steps, then the settling pause before the button is let go.
    std::vector<milliseconds> waits(8, milliseconds(25));
    waits.push_back(milliseconds(250));
    EXPECT_EQ(probe.time.waits(), waits);

    InputProbe lost;
    int checks = 0;
    try {
        // The focus is asked about once before the press and once before each step. The fifth
        // asking, at step 4, is the first to answer no.
        runSync(lost.input.dragHorizontally(
            100, 50, 180, [] {}, [&] { return ++checks <= 4; }, {}));
        ADD_FAILURE() << "the drag went on without the app in front";
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("ChatGPT lost focus. Keep ChatGPT in the foreground and retry App Split."));
    }
    const auto events = lost.injector.pointerEvents();
    ASSERT_FALSE(events.empty());
    // Three steps of 10 went out before the focus was lost, so the up is at 130 and not at the
    // start or the target.
    EXPECT_EQ(events.back(), (PointerEvent{PointerAction::leftUp, {130, 50}, 0, 1, true}));
    EXPECT_FALSE(lost.input.pressed());

    InputProbe refused;
    // The guard and the focus both hold here, so the error comes from input not being allowed,
    // before the button goes down.
    refused.allowed = false;
    EXPECT_THROW(runSync(refused.input.dragHorizontally(
                     0, 0, 10, [] {}, [] { return true; }, {})),
                 TolmError);
    EXPECT_TRUE(refused.injector.posted.empty());
}

}  // namespace
}  // namespace brimvale
