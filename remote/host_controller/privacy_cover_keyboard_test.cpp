#include "remote/host_controller/privacy_cover_keyboard.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Keyboard = PrivacyCoverKeyboard;
using Key = Keyboard::Key;
using Route = Keyboard::Route;

const Keyboard::Target kEditor{101, std::nullopt};
const Keyboard::Target kBrowser{202, std::nullopt};

Key remote(Key::Kind kind, std::uint16_t code, bool release = false) {
    Key key;
    key.kind = kind;
    key.keyCode = code;
    key.own = true;
    key.sessionRelease = release;
    return key;
}

Key localKey(Key::Kind kind) {
    Key key;
    key.kind = kind;
    key.keyCode = 0;
    return key;
}

Keyboard::Situation covered(std::optional<Keyboard::Target> front) {
    Keyboard::Situation situation;
    situation.phase = Keyboard::Phase::covered;
    situation.defaultTarget = front;
    return situation;
}

Route send(Keyboard::Target target) {
    return Route{Route::Kind::send, target};
}

const Route kSwallow{Route::Kind::swallow, std::nullopt};
const Route kDeliver{Route::Kind::deliver, std::nullopt};

TEST(PrivacyCoverKeyboardTest, AReleaseFollowsItsPressEvenWhenAnotherApplicationCameToTheFront) {
    Keyboard keyboard;
    Key press = remote(Key::Kind::down, 0);
    press.onCover = true;
    EXPECT_EQ(keyboard.route(press, covered(kEditor)), send(kEditor));
    Key release = remote(Key::Kind::up, 0, true);
    release.onCover = true;
    EXPECT_EQ(keyboard.route(release, covered(kBrowser)), send(kEditor));
    EXPECT_TRUE(keyboard.pressed().empty());
    // A release whose press was never seen goes to the front, and is dropped with no front.
    EXPECT_EQ(keyboard.route(release, covered(kBrowser)), send(kBrowser));
    EXPECT_EQ(keyboard.route(release, covered(std::nullopt)), kSwallow);
}

TEST(PrivacyCoverKeyboardTest, DuringAnUnlockOrASecureEntryOnlyTheSessionsReleasesGoOn) {
    Keyboard keyboard;
    Key press = remote(Key::Kind::down, 3);
    press.onCover = true;
    ASSERT_EQ(keyboard.route(press, covered(kEditor)), send(kEditor));

    for (const Keyboard::Phase phase : {Keyboard::Phase::draining, Keyboard::Phase::prompt}) {
        Keyboard::Situation unlocking = covered(kBrowser);
        unlocking.phase = phase;
        EXPECT_EQ(keyboard.route(remote(Key::Kind::down, 4), unlocking), kSwallow);
    }
    Keyboard::Situation secure = covered(kBrowser);
    secure.secure = true;
    EXPECT_EQ(keyboard.route(remote(Key::Kind::down, 4), secure), kSwallow);
    // The held key is still let go where it was pressed, and a modifier change always goes on.
    EXPECT_EQ(keyboard.route(remote(Key::Kind::up, 3, true), secure), send(kEditor));
    EXPECT_EQ(keyboard.route(remote(Key::Kind::flagsChanged, 56), secure), send(kBrowser));
    // An unmarked release is not one the session vouches for.
    EXPECT_EQ(keyboard.route(remote(Key::Kind::up, 9), secure), kSwallow);
}

TEST(PrivacyCoverKeyboardTest, TheSessionsKeysOutsideTheCoversGoStraightOn) {
    Keyboard keyboard;
    EXPECT_EQ(keyboard.route(remote(Key::Kind::down, 1), covered(kEditor)), kDeliver);
    Keyboard::Situation hidden = covered(kEditor);
    hidden.showing = false;
    EXPECT_EQ(keyboard.route(localKey(Key::Kind::down), hidden), kDeliver);
    Keyboard::Situation away = covered(kEditor);
    away.consoleAvailable = false;
    EXPECT_EQ(keyboard.route(localKey(Key::Kind::down), away), kDeliver);
}

TEST(PrivacyCoverKeyboardTest, LocalTypingStartsTheUnlockAndThenReachesOnlyTheFocusedPrompt) {
    Keyboard keyboard;
    EXPECT_EQ(keyboard.route(localKey(Key::Kind::down), covered(kEditor)).kind, Route::Kind::beginUnlock);
    Key repeat = localKey(Key::Kind::down);
    repeat.repeat = true;
    EXPECT_EQ(keyboard.route(repeat, covered(kEditor)), kSwallow);
    EXPECT_EQ(keyboard.route(localKey(Key::Kind::up), covered(kEditor)), kSwallow);

    Keyboard::Situation draining = covered(kEditor);
    draining.phase = Keyboard::Phase::draining;
    EXPECT_EQ(keyboard.route(localKey(Key::Kind::down), draining), kSwallow);

    Keyboard::Situation prompt = covered(kEditor);
    prompt.phase = Keyboard::Phase::prompt;
    prompt.appActive = true;
    prompt.promptWindowKey = true;
    Key typed = localKey(Key::Kind::down);
    typed.onPrompt = true;
    EXPECT_EQ(keyboard.route(typed, prompt), kDeliver);
    Key command = typed;
    command.command = true;
    EXPECT_EQ(keyboard.route(command, prompt), kSwallow);
    Key elsewhere = localKey(Key::Kind::down);
    EXPECT_EQ(keyboard.route(elsewhere, prompt), kSwallow);
    prompt.promptWindowKey = false;
    EXPECT_EQ(keyboard.route(typed, prompt), kSwallow);
}

}  // namespace
}  // namespace brimvale
