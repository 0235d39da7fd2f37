/*
 * Drives the capture through a Rig that plays the desktop: move, key and button build events and
 * feed them to a fake tap, and the capture's callbacks append to vectors the tests read. Those
 * three helpers return the tap's verdict, so true means the event stays on this desktop and false
 * means it was swallowed. An empty optional from start or switchTo means success, hence the
 * EXPECT_FALSE around them. The Rig's onReturn hands control back at once, while its
 * onSwitchShortcut only records the target, so a shortcut moves control only when the test does so
 * itself.
 */
#include "sharing/input/capture/event_tap_input_sharing_capture.h"

#include "foundation/localization/localizer.h"
#include "sharing/input/capture/fake_sharing_event_tap.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

using Type = InputSharingMessage::EventType;

// Two side-by-side displays here with the other computer on the right, whose main display is
// 2560 × 1440 and whose second display sits to its right.
struct Rig {
    FakeSharingEventTap tap;
    QPointF pointer{3839, 500};
    bool hidden = false;
    int shows = 0;
    std::uint64_t clock = 0;
    SystemSharingCursor cursor{operations()};
    double uptime = 0;
    // Holds pointers to the tap and the cursor and a callback that reads uptime, so it is declared
    // after them: built later and destroyed earlier. The local scroll callback is null because no
    // test here delivers a scroll event.
    EventTapInputSharingCapture capture{{&tap, &cursor, nullptr, [this] { return uptime; }}};
    std::vector<InputSharingMessage> sent;
    std::vector<QPointF> entries;
    std::vector<std::pair<std::optional<QString>, std::optional<QPointF>>> returns;
    std::vector<InputSharingTarget> shortcuts;

    Rig() {
        // The two frames join into one desktop 3840 wide, so x = 3839 is its last column and the
        // place where the tests push outward.
        capture.setLocalDisplays(SharingDisplays::fromFrames({QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1920, 1080)}));
        capture.setRemoteDisplays(
            SharingDisplays::fromFrames({QRectF(0, 0, 2560, 1440), QRectF(2560, 0, 1920, 1080)}));
        capture.send = [this](const InputSharingMessage& message) { sent.push_back(message); };
        capture.onEnter = [this](QPointF at) { entries.push_back(at); };
        // What the session does with a return: hand control back here.
        capture.onReturn = [this](std::optional<QString> status, std::optional<QPointF> at) {
            // Recorded before the hand-back. A return through the edge carries a point here, while
            // one by Ctrl+Alt+Esc carries none and leaves the pointer where it was parked.
            returns.emplace_back(status, at);
            capture.returnToLocal(at);
        };
        capture.onSwitchShortcut = [this](const InputSharingTarget& target) { shortcuts.push_back(target); };
    }

    SystemSharingCursor::Operations operations() {
        SystemSharingCursor::Operations ops;
        ops.position = [this] { return std::optional<QPointF>(pointer); };
        // Moves, keys and cursor operations draw from this one counter, so their timestamps
        // strictly increase in the order things happen.
        ops.timestamp = [this] { return ++clock; };
        ops.warp = [this](QPointF to) {
            pointer = to;
            return 0;
        };
        // Detaching the pointer from the mouse reports failure and attaching reports success. This
        // makes the Rig a desktop that cannot freeze its pointer, so the capture has to warp it
        // back after each forwarded move.
        ops.associate = [](std::int32_t attach) { return attach == 0 ? 1 : 0; };
        ops.hide = [this] {
            hidden = true;
            return 0;
        };
        ops.show = [this] {
            hidden = false;
            ++shows;
        };
        ops.allowBackgroundCursor = [] {};
        return ops;
    }

    bool move(QPointF at, std::int64_t dx, std::int64_t dy, std::uint32_t type = Type::mouseMoved,
              std::uint64_t flags = 0) {
        // Set before delivery, as the system has already moved the pointer when a tap sees the
        // event. A warp made by the capture during delivery then overwrites it, so afterwards this
        // holds the final position.
        pointer = at;
        SharingTapEvent event;
        event.fields.type = type;
        event.fields.deltaX = dx;
        event.fields.deltaY = dy;
        event.fields.flags = flags;
        event.location = at;
        event.deltaX = static_cast<double>(dx);
        event.deltaY = static_cast<double>(dy);
        event.timestamp = ++clock;
        return tap.deliver(event);
    }

    bool key(std::uint16_t code, bool down, std::uint64_t flags = 0, std::uint32_t type = 0) {
        SharingTapEvent event;
        // A type of 0 selects an ordinary key press or release. Modifier keys have to pass
        // flagsChanged, with `down` then only steering the held-key set.
        event.fields.type = type != 0 ? type : (down ? Type::keyDown : Type::keyUp);
        event.fields.keyCode = code;
        event.fields.flags = flags;
        event.location = pointer;
        event.timestamp = ++clock;
        // The held state changes before delivery, so a capture that asks the tap whether the key
        // is down gets an answer that agrees with the event it is handling.
        if (down) {
            tap.keysDown.insert(code);
        } else {
            tap.keysDown.erase(code);
        }
        return tap.deliver(event);
    }

    bool button(std::uint32_t number, bool down) {
        SharingTapEvent event;
        // Number 0 is the left button; any other number is sent with the right button's types.
        event.fields.type = number == 0 ? (down ? Type::leftMouseDown : Type::leftMouseUp)
                                        : (down ? Type::rightMouseDown : Type::rightMouseUp);
        event.fields.buttonNumber = number;
        event.location = pointer;
        if (down) {
            tap.buttonsDown.insert(number);
        } else {
            tap.buttonsDown.erase(number);
        }
        return tap.deliver(event);
    }

    // Pushes against the right edge until control leaves.
    void cross() {
        ASSERT_FALSE(capture.start(false));
        // One push of 6 on the last column is enough. Afterwards the local pointer waits at (3837,
        // 500) and the remote one stands at (6, 667), the start values for the tests that follow.
        ASSERT_FALSE(move({3839, 500}, 6, 0));
        ASSERT_TRUE(capture.isRunning());
    }
};

TEST(EventTapInputSharingCapture, APushThroughTheEdgeEntersTheOtherComputerAndParksThePointer) {
    Rig rig;
    ASSERT_FALSE(rig.capture.start(false));
    EXPECT_TRUE(rig.tap.isEnabled());

    EXPECT_FALSE(rig.move({3839, 500}, 6, 0));
    // The push of 6 carries over as x = 6, and the height is scaled between the displays: 500 ×
    // 1440 / 1080 is about 666.7, so 667.
    ASSERT_EQ(rig.entries, std::vector<QPointF>{QPointF(6, 667)});
    EXPECT_TRUE(rig.capture.isRunning());
    EXPECT_EQ(rig.capture.cursorPosition(), QPointF(3837, 500));
    EXPECT_EQ(rig.capture.remoteCursor(), QPointF(6, 667));
    EXPECT_TRUE(rig.tap.swallowing);
    EXPECT_TRUE(rig.hidden);
    EXPECT_EQ(rig.capture.pointerDisplay(), (InputSharingPointerDisplay{true, 0}));

    // The pointer cannot be held still here: every move puts it back where it waits, and the
    // motion goes to the other computer's pointer.
    EXPECT_FALSE(rig.move({3839, 520}, 10, 20));
    EXPECT_EQ(rig.pointer, QPointF(3837, 500));
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0].type, Type::mouseMoved);
    // Despite the field names, a forwarded move carries the absolute remote position: 6 + 10 = 16
    // and 667 + 20 = 687.
    EXPECT_EQ(rig.sent[0].pointDeltaX, 16);
    EXPECT_EQ(rig.sent[0].pointDeltaY, 687);
}

TEST(EventTapInputSharingCapture, APlainMoveOutThroughTheFarEdgeReturnsControlInsideThisEdge) {
    Rig rig;
    rig.cross();
    // The remote pointer is at x = 6, so -10 would put it at -4, beyond the edge that touches this
    // desktop.
    EXPECT_FALSE(rig.move({3837, 500}, -10, 0));
    ASSERT_EQ(rig.returns.size(), 1u);
    ASSERT_TRUE(rig.returns[0].second);
    const QPointF back = *rig.returns[0].second;
    // The point lies short of the last column, yet close to it. The height is scaled back, 667 ×
    // 1080 / 1440 = 500.25, which is why y is compared with a tolerance of 1.
    EXPECT_LT(back.x(), 3839);
    EXPECT_GT(back.x(), 3825);
    EXPECT_NEAR(back.y(), 500, 1);
    EXPECT_FALSE(rig.capture.isRunning());
    EXPECT_EQ(rig.pointer, back);
    EXPECT_FALSE(rig.hidden);
    EXPECT_FALSE(rig.tap.swallowing);
    // The other computer's pointer went to its edge before control came back.
    EXPECT_EQ(rig.sent.back().pointDeltaX, 0);
}

TEST(EventTapInputSharingCapture, HeldInputsModifiersDragsAndSecureInputKeepThePointerHere) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> hold;
        std::function<void(Rig&)> release;
        std::uint32_t type = Type::mouseMoved;
        std::uint64_t flags = 0;
    };
    // The flag and drag cases need no hold or release step, because the condition travels in the
    // move event itself and the last plain move simply lacks it.
    const std::vector<Case> cases = {
        {"key held", [](Rig& r) { r.key(0, true); }, [](Rig& r) { r.key(0, false); }},
        {"command flag", [](Rig&) {}, [](Rig&) {}, Type::mouseMoved, InputSharingShortcut::kCommand},
        {"button held", [](Rig& r) { r.button(0, true); }, [](Rig& r) { r.button(0, false); }},
        {"drag", [](Rig&) {}, [](Rig&) {}, Type::leftMouseDragged},
        {"secure input", [](Rig& r) { r.tap.secure = true; }, [](Rig& r) { r.tap.secure = false; }},
    };
    for (const auto& c : cases) {
        Rig rig;
        ASSERT_FALSE(rig.capture.start(false));
        c.hold(rig);
        EXPECT_TRUE(rig.move({3839, 500}, 6, 0, c.type, c.flags)) << c.name;
        // The same push again has to stay here too: a hold blocks for as long as it lasts, not
        // just for one event.
        EXPECT_TRUE(rig.move({3839, 500}, 6, 0, c.type, c.flags)) << c.name;
        EXPECT_FALSE(rig.capture.isRunning()) << c.name;
        c.release(rig);
        // The same push without the hold crosses, which proves that the hold alone kept the
        // pointer here.
        EXPECT_FALSE(rig.move({3839, 500}, 6, 0)) << c.name;
        EXPECT_TRUE(rig.capture.isRunning()) << c.name;
    }
}

TEST(EventTapInputSharingCapture, MovingAlongTheEdgeOrWithoutALayoutNeverCrosses) {
    Rig rig;
    ASSERT_FALSE(rig.capture.start(false));
    // Pinned on x, moving in y only: no push outward.
    EXPECT_TRUE(rig.move({3839, 510}, 0, 10));
    EXPECT_FALSE(rig.capture.isRunning());

    Rig empty;
    // With no remote display there is nowhere to enter, so pushes stay local and a switch by
    // target fails with a text instead of starting to forward.
    empty.capture.setRemoteDisplays(SharingDisplays());
    ASSERT_FALSE(empty.capture.start(false));
    EXPECT_TRUE(empty.move({3839, 500}, 6, 0));
    EXPECT_TRUE(empty.move({3839, 500}, 6, 0));
    EXPECT_FALSE(empty.capture.isRunning());
    EXPECT_EQ(empty.capture.switchTo(InputSharingTarget::receiverDisplay(0)),
              Localizer::tr("The selected display is unavailable on the other Mac."));
}

TEST(EventTapInputSharingCapture, CtrlAltEscReturnsControlAndItsReleaseStaysOnTheOtherSideOfNothing) {
    Rig rig;
    rig.cross();
    const std::uint64_t flags = EventTapInputSharingCapture::kReturnFlags;
    EXPECT_FALSE(rig.key(53, true, flags));
    ASSERT_EQ(rig.returns.size(), 1u);
    EXPECT_FALSE(rig.returns[0].second);
    EXPECT_FALSE(rig.capture.isRunning());
    EXPECT_EQ(rig.pointer, QPointF(3837, 500));
    // The Escape release is not delivered here: its press never was.
    EXPECT_FALSE(rig.key(53, false));
    // Only the one release is swallowed; the next press of the same key belongs to this desktop
    // again.
    EXPECT_TRUE(rig.key(53, true));
}

TEST(EventTapInputSharingCapture, KeysGoWhereTheirPressWentAndAForwardedModifierIsStrippedHere) {
    Rig rig;
    ASSERT_FALSE(rig.capture.start(false));
    rig.tap.keysDown.clear();
    // Calls start a second time on a capture that already has its tap, which has to succeed as
    // well.
    rig.cross();

    // A key pressed while forwarding goes over and its press is not seen here.
    EXPECT_FALSE(rig.key(0, true));
    ASSERT_FALSE(rig.sent.empty());
    EXPECT_EQ(rig.sent.back().type, Type::keyDown);
    EXPECT_EQ(rig.sent.back().code, 0u);

    // Command pressed over there, then control comes back while it is held.
    EXPECT_FALSE(rig.key(55, true, 0x100008, Type::flagsChanged));
    // Control comes back with key 0 and Command still down, so the capture has to remember both
    // presses until their releases arrive.
    rig.capture.returnToLocal(std::nullopt);
    // Its release and the letter's are swallowed here, and local events lose its flag.
    EXPECT_FALSE(rig.key(0, false));
    EXPECT_TRUE(rig.move({3837, 500}, -1, 0));
    EXPECT_FALSE(rig.key(55, false, 0, Type::flagsChanged));
    // With both releases consumed, a new key press stays on this desktop.
    EXPECT_TRUE(rig.key(1, true));
}

TEST(EventTapInputSharingCapture, SwitchingTargetsMovesThePointerToTheChosenDisplay) {
    Rig rig;
    ASSERT_FALSE(rig.capture.start(false));
    rig.pointer = QPointF(10, 10);
    // A default-built target means this computer. The pointer was on the first display, so it goes
    // to that display's centre, (960, 540).
    EXPECT_FALSE(rig.capture.switchTo(InputSharingTarget{}));
    EXPECT_EQ(rig.pointer, QPointF(960, 540));
    EXPECT_FALSE(rig.capture.isRunning());

    EXPECT_FALSE(rig.capture.switchTo(InputSharingTarget::receiverDisplay(0)));
    ASSERT_TRUE(rig.capture.isRunning());
    EXPECT_EQ(rig.entries.back(), QPointF(1280, 720));
    // The local pointer is parked where it stood when the switch happened, not at the shared edge,
    // as no edge was crossed.
    EXPECT_EQ(rig.capture.cursorPosition(), QPointF(960, 540));

    // With the left button held over there, the jump is a drag.
    EXPECT_FALSE(rig.button(0, true));
    EXPECT_FALSE(rig.capture.switchTo(InputSharingTarget::receiverDisplay(1)));
    EXPECT_EQ(rig.sent.back().type, Type::leftMouseDragged);
    // The centre of the second remote display: 2560 + 1920 / 2 = 3520 and 1080 / 2 = 540.
    EXPECT_EQ(rig.sent.back().pointDeltaX, 3520);
    EXPECT_EQ(rig.sent.back().pointDeltaY, 540);
    EXPECT_EQ(rig.capture.pointerDisplay(), (InputSharingPointerDisplay{true, 1}));

    rig.tap.secure = true;
    // Secure input refuses even the switch back to this computer, and the text tells the user how
    // to clear it.
    EXPECT_EQ(rig.capture.switchTo(InputSharingTarget{}),
              Localizer::tr(
                  "Close the local password field or turn off Secure Keyboard Entry, then try the shortcut again."));
    rig.tap.secure = false;
    EXPECT_FALSE(rig.capture.switchTo(InputSharingTarget{}));
    EXPECT_FALSE(rig.capture.isRunning());
    EXPECT_EQ(rig.pointer, QPointF(960, 540));
}

TEST(EventTapInputSharingCapture, AShortcutKeyPressSwitchesAndItsReleaseIsSwallowed) {
    Rig rig;
    ASSERT_FALSE(rig.capture.start(false));
    // Alt+2 by default goes to the other computer's main display.
    EXPECT_FALSE(rig.key(19, true, InputSharingShortcut::kOption));
    // The capture only reports the target. The Rig does not act on it, so control is still here
    // when the next chord is pressed.
    EXPECT_EQ(rig.shortcuts, std::vector<InputSharingTarget>{InputSharingTarget::receiverDisplay(0)});
    EXPECT_FALSE(rig.key(19, false, InputSharingShortcut::kOption));
    // Alt+3 names the second display, which the layout gave a shortcut.
    EXPECT_FALSE(rig.key(20, true, InputSharingShortcut::kOption));
    EXPECT_EQ(rig.shortcuts.back(), InputSharingTarget::receiverDisplay(1));
    // Not while a shortcut is being recorded.
    rig.key(20, false);
    rig.capture.setRecordingShortcut(true);
    // The chord for this computer passes as plain typing while recording, and the count below
    // stays at the two earlier switches.
    EXPECT_TRUE(rig.key(18, true, InputSharingShortcut::kOption));
    EXPECT_EQ(rig.shortcuts.size(), 2u);
}

// A modifier pressed while forwarding waits until the next key says whether the chord is one of
// this computer's: Alt+1 (back here) and Alt+2 (another display over there) send nothing of Alt,
// neither its press nor its release; Alt with another key, a click or alone goes over in order.
TEST(EventTapInputSharingCapture, AShortcutsModifierIsNotHalfSentToTheOtherComputer) {
    const SharingModifierKey* alt = sharingModifierKey(58);
    ASSERT_NE(alt, nullptr);
    // A real modifier event carries both the general Alt bit and the bit of the physical key; the
    // device bit later tells a press from a release.
    const std::uint64_t altDown = InputSharingShortcut::kOption | alt->deviceBit;
    const auto sentOf = [](const Rig& rig, std::uint32_t type) {
        return std::count_if(rig.sent.begin(), rig.sent.end(),
                             [type](const InputSharingMessage& m) { return m.type == type; });
    };

    Rig back;
    back.cross();
    // Drops whatever the crossing itself sent, so that the checks below see only the chord.
    back.sent.clear();
    EXPECT_FALSE(back.key(58, true, altDown, Type::flagsChanged));
    EXPECT_FALSE(back.key(18, true, altDown));
    EXPECT_EQ(back.shortcuts, std::vector<InputSharingTarget>{InputSharingTarget{}});
    // Done by hand in place of the session, while Alt and 1 are still down, so both releases
    // arrive after control is back.
    back.capture.returnToLocal(std::nullopt);
    EXPECT_FALSE(back.key(18, false, altDown));
    EXPECT_FALSE(back.key(58, false, 0, Type::flagsChanged)) << "the release of a press kept there";
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(back.sent.empty()) << "sent " << back.sent.size() << " messages, the first of type "
                                   << back.sent.front().type;

    Rig over;
    over.cross();
    over.sent.clear();
    EXPECT_FALSE(over.key(58, true, altDown, Type::flagsChanged));
    EXPECT_FALSE(over.key(19, true, altDown));
    // Control stays over there in this case, so the releases take the forwarding path and still
    // must not send the chord's Alt.
    EXPECT_FALSE(over.key(19, false, altDown));
    EXPECT_FALSE(over.key(58, false, 0, Type::flagsChanged));
    EXPECT_EQ(over.shortcuts, std::vector<InputSharingTarget>{InputSharingTarget::receiverDisplay(0)});
    EXPECT_EQ(sentOf(over, Type::flagsChanged), 0);
    EXPECT_EQ(sentOf(over, Type::keyDown), 0);

    // Alt+A, a move while Alt is held, Alt+click and Alt alone: all of it, Alt first.
    Rig typed;
    typed.cross();
    typed.sent.clear();
    EXPECT_FALSE(typed.key(58, true, altDown, Type::flagsChanged));
    EXPECT_FALSE(typed.move({3837, 500}, 3, 0, Type::mouseMoved, altDown));
    EXPECT_EQ(sentOf(typed, Type::flagsChanged), 0) << "a move does not say yet";
    EXPECT_FALSE(typed.key(0, true, altDown));
    EXPECT_FALSE(typed.key(0, false, altDown));
    EXPECT_FALSE(typed.key(58, false, 0, Type::flagsChanged));
    std::vector<std::uint32_t> keys;
    for (const InputSharingMessage& m : typed.sent) {
        if (m.type != Type::mouseMoved) {
            keys.push_back(m.type);
        }
    }
    // Moves are left out because they went ahead while Alt was waiting. The rest must be in typing
    // order, with Alt's press ahead of the key that settled the question.
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{Type::flagsChanged, Type::keyDown, Type::keyUp, Type::flagsChanged}));
    typed.sent.clear();
    EXPECT_FALSE(typed.key(58, true, altDown, Type::flagsChanged));
    EXPECT_FALSE(typed.button(0, true));
    // The click settles that Alt is no shortcut, so the waiting press goes out just before it.
    ASSERT_EQ(typed.sent.size(), 2u);
    EXPECT_EQ(typed.sent[0].type, Type::flagsChanged);
    EXPECT_EQ(typed.sent[1].type, Type::leftMouseDown);
    EXPECT_FALSE(typed.button(0, false));
    EXPECT_FALSE(typed.key(58, false, 0, Type::flagsChanged));
    typed.sent.clear();
    EXPECT_FALSE(typed.key(58, true, altDown, Type::flagsChanged));
    EXPECT_FALSE(typed.key(58, false, 0, Type::flagsChanged));
    ASSERT_EQ(typed.sent.size(), 2u);
    EXPECT_EQ(typed.sent[0].type, Type::flagsChanged);
    EXPECT_EQ(typed.sent[1].type, Type::flagsChanged);
    // Alt alone is settled only by its release, which sends the kept press first and then itself.
    // Both have the same type, so the device bit shows their order.
    EXPECT_NE(typed.sent[0].flags & alt->deviceBit, 0u);
    EXPECT_EQ(typed.sent[1].flags & alt->deviceBit, 0u);
}

TEST(EventTapInputSharingCapture, StoppingWithAForwardedKeyHeldKeepsTheTapUntilItsRelease) {
    Rig rig;
    rig.cross();
    EXPECT_FALSE(rig.key(55, true, 0x100008, Type::flagsChanged));
    // Forwarding ends at once, but the tap has to stay to catch the release of a key whose press
    // this desktop did not see.
    rig.capture.stop();
    EXPECT_FALSE(rig.capture.isRunning());
    EXPECT_TRUE(rig.capture.hasTap());
    EXPECT_TRUE(rig.capture.isStoppingAfterDrain());
    EXPECT_FALSE(rig.key(55, false, 0, Type::flagsChanged));
    // That release was the last one outstanding, so the tap is gone within the same delivery,
    // without waiting for a timer.
    EXPECT_FALSE(rig.capture.hasTap());

    // A release that never comes: after half a second with nothing physically held.
    Rig lost;
    lost.cross();
    lost.key(55, true, 0x100008, Type::flagsChanged);
    lost.capture.stop();
    // The key is physically up but no release event is delivered, so only the periodic check can
    // find out.
    lost.tap.keysDown.clear();
    EXPECT_TRUE(lost.capture.hasTap());
    // The drain timer runs in real time and needs the event loop, while the grace period is read
    // from the fake uptime. Each pass therefore advances both; 20 passes give 2 seconds of uptime
    // against the half second needed, and the limit keeps a failure from hanging.
    for (int i = 0; i < 20 && lost.capture.hasTap(); ++i) {
        lost.uptime += 0.1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 150);
        QThread::msleep(110);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(lost.capture.hasTap());
}

TEST(EventTapInputSharingCapture, ADisabledTapWhileForwardingReturnsControlWithTheText) {
    Rig rig;
    rig.cross();
    // Cleared before the callback, so the tap already reads as disabled when the capture is told.
    rig.tap.enabled = false;
    rig.tap.onDisabled();
    ASSERT_EQ(rig.returns.size(), 1u);
    EXPECT_EQ(rig.returns[0].first, EventTapInputSharingCapture::pausedText());
    EXPECT_FALSE(rig.capture.isRunning());
    EXPECT_FALSE(rig.hidden);

    Rig blocked;
    // Makes the tap's install fail, which start has to turn into the permission text.
    blocked.tap.allowed = false;
    EXPECT_EQ(blocked.capture.start(false), EventTapInputSharingCapture::permissionText());
}

}  // namespace
}  // namespace brimvale
