/*
 * Drives UtilityHotKeys against a fake registrar that records registrations and emits presses on
 * demand, so no real hot key is involved. The table test checks which id each combination gets and
 * which refusals come back. The two press tests then check that a press reaches its action through
 * the event loop, and that stopping or destroying the object drops registrations and queued
 * presses. Queued delivery is why these tests call processEvents before judging the result. A last
 * test checks the text shown for a shortcut and needs no registrar.
 */
#include "utilities/hotkeys/utility_hot_keys.h"

#include "platform/hotkeys/fake_hot_key_registrar.h"
#include "testing/support/wait_until.h"
#include "utilities/hotkeys/shortcut_desktop_text.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;
using Action = UtilityShortcutAction;

constexpr std::uint32_t kHotKeyCOC = UtilityShortcut::kControl | UtilityShortcut::kOption | UtilityShortcut::kCommand;
constexpr std::uint32_t kHotKeyCC = UtilityShortcut::kControl | UtilityShortcut::kCommand;

// One entry for each action in kUtilityShortcutActions. The first table row expects only ids 1 to
// 4 from this map, so the pause action has an entry here but takes no hot key until a test gives
// it one.
UtilityShortcutMap defaultHotKeyShortcuts() {
    UtilityShortcutMap map;
    for (const Action action : kUtilityShortcutActions) {
        map[action] = defaultShortcut(action);
    }
    return map;
}

// Takes the map by value and returns the changed copy, so calls can nest to alter several actions
// and the base map is never touched.
UtilityShortcutMap with(UtilityShortcutMap map, Action action, UtilityShortcut shortcut) {
    map[action] = std::move(shortcut);
    return map;
}

// The ids registered, by combination.
std::map<FakeHotKeyRegistrar::Combination, std::uint32_t> registered(const FakeHotKeyRegistrar& registrar) {
    // Keyed by combination, so two registrations of the same combination would fold into one
    // entry. That is why the table test also compares the raw size of registrations().
    std::map<FakeHotKeyRegistrar::Combination, std::uint32_t> ids;
    for (const auto& [reference, registration] : registrar.registrations()) {
        ids[registration.combination] = registration.id;
    }
    return ids;
}

// Each row runs the same three steps: register, register again, then register with the feature
// off. A new registrar and object per row keep rows from affecting each other.
TEST(UtilityHotKeys, RegistrationFollowsTheActionOrderAndReportsEachRefusal) {
    const QString inUse = QStringLiteral(": Shortcut is already in use.");
    struct Case {
        const char* name;
        UtilityShortcutMap shortcuts;
        std::set<FakeHotKeyRegistrar::Combination> taken;
        std::map<FakeHotKeyRegistrar::Combination, std::uint32_t> expected;
        QStringList errors;
    };
    // Ids belong to the action, not to the position among the successes: with the display shortcut
    // disabled the others keep 1, 3 and 4, and 2 stays unused. In the duplicate row the area
    // action takes key 21 as id 1, so the window action with the same combination is refused, id 4
    // is absent and one error is returned. Key and modifiers are compared together, hence key 21
    // with kHotKeyCC registers beside key 21 with kHotKeyCOC.
    const Case cases[] = {
        {"defaults", defaultHotKeyShortcuts(), {}, {{{21, kHotKeyCOC}, 1}, {{20, kHotKeyCOC}, 2}, {{23, kHotKeyCOC}, 3}, {{22, kHotKeyCOC}, 4}}, {}},
        {"pause with a key gets id 5", with(defaultHotKeyShortcuts(), Action::recordingPauseResume, {35, "P", kHotKeyCOC, true}), {},
         {{{21, kHotKeyCOC}, 1}, {{20, kHotKeyCOC}, 2}, {{23, kHotKeyCOC}, 3}, {{22, kHotKeyCOC}, 4}, {{35, kHotKeyCOC}, 5}}, {}},
        {"duplicate: the later action loses", with(defaultHotKeyShortcuts(), Action::screenshotWindow, {21, "4", kHotKeyCOC, true}), {},
         {{{21, kHotKeyCOC}, 1}, {{20, kHotKeyCOC}, 2}, {{23, kHotKeyCOC}, 3}}, {QStringLiteral("Ctrl+Alt+Super+4") + inUse}},
        {"same key, other modifiers", with(defaultHotKeyShortcuts(), Action::screenshotWindow, {21, "4", kHotKeyCC, true}), {},
         {{{21, kHotKeyCOC}, 1}, {{20, kHotKeyCOC}, 2}, {{23, kHotKeyCOC}, 3}, {{21, kHotKeyCC}, 4}}, {}},
        {"disabled is skipped silently", with(defaultHotKeyShortcuts(), Action::screenshotDisplay, {20, "3", kHotKeyCOC, false}), {},
         {{{21, kHotKeyCOC}, 1}, {{23, kHotKeyCOC}, 3}, {{22, kHotKeyCOC}, 4}}, {}},
        {"an enabled shortcut without a key is skipped", with(defaultHotKeyShortcuts(), Action::recordingPauseResume, {35, "", kHotKeyCOC, true}),
         {}, {{{21, kHotKeyCOC}, 1}, {{20, kHotKeyCOC}, 2}, {{23, kHotKeyCOC}, 3}, {{22, kHotKeyCOC}, 4}}, {}},
        {"a disabled duplicate blocks nothing",
         with(with(defaultHotKeyShortcuts(), Action::screenshotArea, {22, "6", kHotKeyCOC, false}), Action::screenshotDisplay,
              {20, "3", kHotKeyCOC, true}),
         {}, {{{20, kHotKeyCOC}, 2}, {{23, kHotKeyCOC}, 3}, {{22, kHotKeyCOC}, 4}}, {}},
        {"taken by another program", defaultHotKeyShortcuts(), {{20, kHotKeyCOC}},
         {{{21, kHotKeyCOC}, 1}, {{23, kHotKeyCOC}, 3}, {{22, kHotKeyCOC}, 4}}, {QStringLiteral("Ctrl+Alt+Super+3") + inUse}},
        {"refused, then duplicated: both reported in order",
         with(defaultHotKeyShortcuts(), Action::screenshotWindow, {20, "3", kHotKeyCOC, true}), {{20, kHotKeyCOC}},
         {{{21, kHotKeyCOC}, 1}, {{23, kHotKeyCOC}, 3}},
         {QStringLiteral("Ctrl+Alt+Super+3") + inUse, QStringLiteral("Ctrl+Alt+Super+3") + inUse}},
        {"missing actions are skipped", UtilityShortcutMap{{Action::recordingToggle, defaultShortcut(Action::recordingToggle)}},
         {}, {{{23, kHotKeyCOC}, 3}}, {}},
    };
    for (const Case& c : cases) {
        FakeHotKeyRegistrar registrar;
        // Must be set before registering, because these combinations are refused at that moment.
        registrar.taken = c.taken;
        UtilityHotKeys hotKeys(registrar);
        EXPECT_EQ(hotKeys.registerShortcuts(c.shortcuts, true), c.errors) << c.name;
        EXPECT_EQ(registered(registrar), c.expected) << c.name;
        EXPECT_EQ(hotKeys.registrationCount(), c.expected.size()) << c.name;
        // Registering again starts from zero: exactly one registration per shortcut remains.
        EXPECT_EQ(hotKeys.registerShortcuts(c.shortcuts, true), c.errors) << c.name;
        EXPECT_EQ(registered(registrar), c.expected) << c.name;
        EXPECT_EQ(registrar.registrations().size(), c.expected.size()) << c.name;
        // Disabled: nothing stays registered and nothing is reported.
        EXPECT_TRUE(hotKeys.registerShortcuts(c.shortcuts, false).isEmpty()) << c.name;
        EXPECT_TRUE(registrar.registrations().empty()) << c.name;
    }
}

// Delivery is deferred: a press only queues the action, and the event loop runs it later in the
// order of the presses.
TEST(UtilityHotKeys, PressesReachTheirActionsAfterThePressAndOtherIdsAreIgnored) {
    FakeHotKeyRegistrar registrar;
    UtilityHotKeys hotKeys(registrar);
    std::vector<Action> actions;
    hotKeys.onAction = [&actions](Action action) { actions.push_back(action); };
    hotKeys.registerShortcuts(with(defaultHotKeyShortcuts(), Action::recordingPauseResume, {35, "P", kHotKeyCOC, true}), true);

    ASSERT_TRUE(registrar.press(35, kHotKeyCOC));
    EXPECT_TRUE(actions.empty()) << "the action ran inside the press";
    // Emitted straight from the signal, since no combination carries these ids. With five actions
    // the valid ids are 1 to 5, so 0 and 6 probe both edges and 0xFFFFFFFF the largest value.
    Q_EMIT registrar.pressed(0);
    Q_EMIT registrar.pressed(6);
    Q_EMIT registrar.pressed(0xFFFFFFFFU);
    ASSERT_TRUE(registrar.press(21, kHotKeyCOC));
    ASSERT_TRUE(waitUntil([&] { return actions.size() >= 2; }));
    // The wait ends as soon as two actions have arrived. One more pass over the queue lets an
    // action wrongly produced by an ignored id show up as an extra entry.
    QCoreApplication::processEvents();
    EXPECT_EQ(actions, (std::vector{Action::recordingPauseResume, Action::screenshotArea}));
}

TEST(UtilityHotKeys, StopAndDestructionReleaseEverythingAndSilencePresses) {
    // Declared before every UtilityHotKeys here so that it outlives them; they hold on to it, and
    // it is inspected after they are gone.
    FakeHotKeyRegistrar registrar;
    int calls = 0;
    {
        UtilityHotKeys hotKeys(registrar);
        hotKeys.onAction = [&calls](Action) { ++calls; };
        hotKeys.registerShortcuts(defaultHotKeyShortcuts(), true);
        ASSERT_TRUE(registrar.press(21, kHotKeyCOC));  // queued, then stopped before it runs
        hotKeys.stop();
        EXPECT_TRUE(registrar.registrations().empty());
        EXPECT_FALSE(hotKeys.onAction);
        // Id 1 was valid until the stop. Together with the press queued earlier this gives two
        // chances to reach the counter, and both must come to nothing.
        Q_EMIT registrar.pressed(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 0);

        // A stopped object can register again. The scope then ends with four live registrations,
        // so the check after it proves that the destructor releases them without a call to stop().
        hotKeys.registerShortcuts(defaultHotKeyShortcuts(), true);
        EXPECT_EQ(registrar.registrations().size(), 4U);
    }
    EXPECT_TRUE(registrar.registrations().empty());

    // Held by pointer so that it can be destroyed between the press and the event loop pass.
    auto hotKeys = std::make_unique<UtilityHotKeys>(registrar);
    hotKeys->onAction = [&calls](Action) { ++calls; };
    hotKeys->registerShortcuts(defaultHotKeyShortcuts(), true);
    ASSERT_TRUE(registrar.press(20, kHotKeyCOC));
    hotKeys.reset();  // a press still queued must not reach a destroyed object
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(registrar.registrations().empty());
}

// Modifiers come out in one fixed order, Ctrl, Alt, Shift, Super, whatever the key. A letter is
// raised to upper case, arrow and return signs become words, and the disabled shortcut with an
// empty label reads "Not Set".
TEST(ShortcutDesktopText, NamesModifiersAndKeysInTheDesktopsWords) {
    struct Case {
        UtilityShortcut shortcut;
        const char* text;
    };
    const Case cases[] = {
        {{21, "4", kHotKeyCOC, true}, "Ctrl+Alt+Super+4"},
        {{0, "", kHotKeyCOC, false}, "Not Set"},
        {{0, "a", 0x1F00, true}, "Ctrl+Alt+Shift+Super+A"},
        {{36, "\u21A9", UtilityShortcut::kCommand, true}, "Super+Enter"},
        {{49, "Space", UtilityShortcut::kCommand, true}, "Super+Space"},
        {{126, "\u2191", UtilityShortcut::kOption, true}, "Alt+Up"},
        {{48, "\u21E5", UtilityShortcut::kControl, true}, "Ctrl+Tab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortcutDesktopText(c.shortcut), QString::fromUtf8(c.text)) << c.text;
    }
}

}  // namespace
}  // namespace brimvale
