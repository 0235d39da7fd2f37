#include "remote/host_controller/privacy_tap_mode.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Type = PrivacyEventType;
using Decision = PrivacyTapDecision;

PrivacyTapEvent local(Type type) {
    PrivacyTapEvent event;
    event.type = type;
    return event;
}

PrivacyTapEvent own(Type type, bool sessionRelease = false) {
    PrivacyTapEvent event = local(type);
    event.own = true;
    event.sessionRelease = sessionRelease;
    return event;
}

struct Case {
    const char* what;
    PrivacyTapMode mode;
    PrivacyTapEvent event;
    bool annotated;
    bool secure;
    Decision expected;
};

const QUuid kAttempt = QUuid::fromString(QStringLiteral("{5b0f3f8e-44a4-4c5e-9a39-8cbd7e1b2a10}"));
const QRectF kPromptDisplay(0, 0, 1000, 800);

std::vector<Case> cases() {
    PrivacyTapEvent repeat = local(Type::keyDown);
    repeat.autorepeat = true;
    PrivacyTapEvent marker = own(Type::mouseMoved);
    marker.marker = 42;
    PrivacyTapEvent wrongMarker = marker;
    wrongMarker.marker = 41;
    PrivacyTapEvent foreignMarker = marker;
    foreignMarker.own = false;
    PrivacyTapEvent modifierRelease = own(Type::flagsChanged, true);
    modifierRelease.keyCode = 56;
    PrivacyTapEvent otherFlags = own(Type::flagsChanged, true);
    otherFlags.keyCode = 12;
    PrivacyTapEvent command = local(Type::keyDown);
    command.command = true;
    PrivacyTapEvent clickInside = local(Type::leftMouseDown);
    clickInside.location = {500, 400};
    PrivacyTapEvent clickOutside = clickInside;
    clickOutside.location = {1500, 400};
    PrivacyTapEvent clickOnOtherWindow = clickInside;
    clickOnOtherWindow.windowUnderPointer = 99;
    PrivacyTapEvent clickOnPrompt = clickInside;
    clickOnPrompt.windowUnderPointer = 7;
    PrivacyTapEvent typingForOther = local(Type::keyDown);
    typingForOther.targetsOtherProcess = true;

    const PrivacyTapMode covered = PrivacyTapMode::covered(true);
    const PrivacyTapMode noShield = PrivacyTapMode::covered(false);
    const PrivacyTapMode draining = PrivacyTapMode::draining(kAttempt, 42);
    const PrivacyTapMode unmarked = PrivacyTapMode::draining(kAttempt, std::nullopt);
    const PrivacyTapMode prompt = PrivacyTapMode::password(kPromptDisplay, 7, true);
    const PrivacyTapMode unfocused = PrivacyTapMode::password(kPromptDisplay, 7, false);
    const PrivacyTapMode system = PrivacyTapMode::system();
    return {
        {"system passes a local click", system, local(Type::leftMouseDown), false, false, Decision::pass()},
        {"system passes a gesture", system, local(Type::gesture), true, false, Decision::pass()},
        {"covered: a local click asks to unlock", covered, local(Type::leftMouseDown), false, false,
         Decision::requestUnlock()},
        {"covered: a local right click asks to unlock", covered, local(Type::rightMouseDown), false, false,
         Decision::requestUnlock()},
        {"covered: a local key press asks to unlock", covered, local(Type::keyDown), false, false,
         Decision::requestUnlock()},
        {"covered: a held key's repeats do not", covered, repeat, false, false, Decision::consume()},
        {"covered without a shield: a click is only taken", noShield, local(Type::leftMouseDown), false, false,
         Decision::consume()},
        {"covered: a local move is taken", covered, local(Type::mouseMoved), false, false, Decision::consume()},
        {"covered: a local scroll is taken", covered, local(Type::scrollWheel), false, false, Decision::consume()},
        {"covered: a local release is taken", covered, local(Type::keyUp), false, false, Decision::consume()},
        {"covered: the session's key press passes", covered, own(Type::keyDown), false, false, Decision::pass()},
        {"covered: the session's key press waits out a secure entry", covered, own(Type::keyDown), false, true,
         Decision::consume()},
        {"covered: the session's marked release passes a secure entry", covered, own(Type::keyUp, true), false, true,
         Decision::pass()},
        {"a marked modifier release always passes", unmarked, modifierRelease, false, false, Decision::pass()},
        {"a marked flags change of another key does not", unmarked, otherFlags, false, false, Decision::consume()},
        {"draining: the marker passes the first look", draining, marker, false, false, Decision::pass()},
        {"draining: the marker ends the drain at the second", draining, marker, true, false,
         Decision::drained(kAttempt)},
        {"draining: a wrong marker is taken", draining, wrongMarker, true, false, Decision::consume()},
        {"draining: a marker of another process is taken", draining, foreignMarker, true, false,
         Decision::consume()},
        {"draining: nothing ends a drain without a marker", unmarked, marker, true, false, Decision::consume()},
        {"draining: the session's press is held back", draining, own(Type::leftMouseDown), false, false,
         Decision::consume()},
        {"draining: the session's marked click release passes", draining, own(Type::leftMouseUp, true), true, false,
         Decision::pass()},
        {"prompt: the session's input is held back", prompt, own(Type::keyDown), false, false, Decision::consume()},
        {"prompt: local typing passes while focused", prompt, local(Type::keyDown), false, false, Decision::pass()},
        {"prompt: local typing is taken while not focused", unfocused, local(Type::keyDown), false, false,
         Decision::consume()},
        {"prompt: command combinations are taken", prompt, command, false, false, Decision::consume()},
        {"prompt: typing for another process is taken", prompt, typingForOther, true, false, Decision::consume()},
        {"prompt: scrolling is taken", prompt, local(Type::scrollWheel), false, false, Decision::consume()},
        {"prompt: a click on another display is taken", prompt, clickOutside, false, false, Decision::consume()},
        {"prompt: a click on the prompt's display passes the first look", prompt, clickOnOtherWindow, false, false,
         Decision::pass()},
        {"prompt: a click on another window there is taken", prompt, clickOnOtherWindow, true, false,
         Decision::consume()},
        {"prompt: a click on the prompt passes", prompt, clickOnPrompt, true, false, Decision::pass()},
        {"prompt: a click on an unknown window passes", prompt, clickInside, true, false, Decision::pass()},
        {"prompt: a gesture is taken", prompt, local(Type::magnify), false, false, Decision::consume()},
    };
}

TEST(PrivacyTapModeTest, DecidesEachEventAsTheScreenNeeds) {
    for (const Case& c : cases()) {
        EXPECT_EQ(c.mode.decide(c.event, c.annotated, c.secure), c.expected) << c.what;
    }
}

TEST(PrivacyTapModeTest, ModesAreEqualOnlyWithEqualValues) {
    EXPECT_EQ(PrivacyTapMode::covered(true), PrivacyTapMode::covered(true));
    EXPECT_NE(PrivacyTapMode::covered(true), PrivacyTapMode::covered(false));
    EXPECT_NE(PrivacyTapMode::draining(kAttempt, 1), PrivacyTapMode::draining(kAttempt, 2));
    EXPECT_NE(PrivacyTapMode::password(kPromptDisplay, 7, true), PrivacyTapMode::password(kPromptDisplay, 8, true));
}

}  // namespace
}  // namespace brimvale
