// The utilities' hot keys over the X registrar on a desktop of their own
// (testing/desktop/with-desktop): real grabs, presses typed with XTest through xdotool.
#include "utilities/hotkeys/utility_hot_keys.h"

#include "platform/hotkeys/x11_hot_key_registrar.h"
#include "platform/input/local_key_codes.h"
#include "platform/input/x11_keymap.h"
#include "testing/support/wait_until.h"
#include "utilities/coordinator/coordinator_test_world.h"
#include "utilities/selection/utility_selection_view.h"
#include "utilities/settings/shortcut_recorder.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

void typeKeys(const QString& keys) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    ASSERT_TRUE(process.waitForFinished(10'000)) << "xdotool did not finish";
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// A program that took Ctrl+Alt+Super+3 before us: its own connection's grab on the root window.
class EarlierGrab {
public:
    EarlierGrab() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~EarlierGrab() { xcb_disconnect(connection_); }
    bool grab(std::string_view keyName, std::uint16_t modifiers) {
        const auto keymap = X11Keymap::read(connection_);
        const std::uint8_t keycode = keymap ? keymap->keycodeForName(keyName).value_or(0) : 0;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 1, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                              XCB_GRAB_MODE_ASYNC));
        const bool granted = keycode != 0 && error == nullptr;
        std::free(error);
        return granted;
    }

private:
    xcb_connection_t* connection_;
};

TEST(UtilityHotKeysOnX11, DefaultShortcutsFireTheirActionsAndATakenOneIsReported) {
    EarlierGrab other;
    constexpr std::uint32_t kControlOptionCommand =
        UtilityShortcut::kControl | UtilityShortcut::kOption | UtilityShortcut::kCommand;
    ASSERT_TRUE(other.grab("AE03", X11HotKeyRegistrar::xModifiersForCarbon(kControlOptionCommand)));

    const auto registrar = X11HotKeyRegistrar::open();
    ASSERT_NE(registrar, nullptr) << "the test desktop has no X server with XKB";
    UtilityHotKeys hotKeys(*registrar);
    std::vector<UtilityShortcutAction> actions;
    hotKeys.onAction = [&actions](UtilityShortcutAction action) { actions.push_back(action); };

    UtilityShortcutMap shortcuts;
    for (const UtilityShortcutAction action : kUtilityShortcutActions) {
        shortcuts[action] = defaultShortcut(action);
    }
    const QStringList errors = hotKeys.registerShortcuts(shortcuts, true);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Ctrl+Alt+Super+3: Shortcut is already in use.")});
    EXPECT_EQ(hotKeys.registrationCount(), 3U);

    typeKeys(QStringLiteral("ctrl+alt+super+4"));
    ASSERT_TRUE(waitUntil([&] { return !actions.empty(); }));
    typeKeys(QStringLiteral("ctrl+alt+super+6"));
    ASSERT_TRUE(waitUntil([&] { return actions.size() >= 2; }));
    EXPECT_EQ(actions, (std::vector{UtilityShortcutAction::screenshotArea, UtilityShortcutAction::screenshotWindow}));

    // Disabled (nobody signed in, or a recorder listening): the press reaches no one, so the
    // next registered press is the first action seen.
    EXPECT_TRUE(hotKeys.registerShortcuts(shortcuts, false).isEmpty());
    typeKeys(QStringLiteral("ctrl+alt+super+4"));
    EXPECT_EQ(hotKeys.registerShortcuts(shortcuts, true).size(), 1);
    actions.clear();
    typeKeys(QStringLiteral("ctrl+alt+super+5"));
    ASSERT_TRUE(waitUntil([&] { return !actions.empty(); }));
    EXPECT_EQ(actions, std::vector{UtilityShortcutAction::recordingToggle});
}

// The whole road of a press: the default shortcuts registered by the coordinator once someone is
// signed in, an XTest press of Ctrl+Alt+Super+4 asks for an area and files its screenshot; while
// a recorder listens the same press is the recorder's and starts nothing.
TEST(UtilityHotKeysOnX11, ThePressOfTheAreaShortcutStartsAnAreaScreenshotThroughTheCoordinator) {
    const auto registrar = X11HotKeyRegistrar::open();
    ASSERT_NE(registrar, nullptr) << "the test desktop has no X server with XKB";
    UtilityHotKeys hotKeys(*registrar);
    testing::CoordinatorPlugins plugins;
    plugins.hotKeys = &hotKeys;
    testing::CoordinatorWorld world(nullptr, std::nullopt, std::move(plugins));
    EXPECT_EQ(hotKeys.registrationCount(), 0U) << "nobody is signed in yet";
    world.signIn();
    ASSERT_TRUE(waitUntil([&] { return hotKeys.registrationCount() == 4; })) << hotKeys.registrationCount();
    EXPECT_TRUE(world.coordinator->shortcutErrors().isEmpty());

    typeKeys(QStringLiteral("ctrl+alt+super+4"));
    ASSERT_TRUE(waitUntil([&] { return world.selection->isAsking(); })) << "the press started nothing";
    EXPECT_EQ(world.coordinator->mode(), CaptureMode::area);
    ASSERT_TRUE(waitUntil([&] { return !world.selection->panels().empty(); }));
    for (const UtilitySelectionView* overlay : world.selection->panels()) {
        EXPECT_EQ(overlay->mode(), CaptureMode::area);
    }
    world.selection->finish(testing::CoordinatorWorld::area());
    ASSERT_TRUE(waitUntil([&] { return world.history.items().size() == 1 && !world.coordinator->isBusy(); }));
    EXPECT_EQ(world.history.items()[0].kind, UtilityMediaKind::screenshot);

    // A recorder that listens takes the hot keys away; the press it records starts nothing.
    const std::unique_ptr<LocalKeyCodes> keyCodes = readX11LocalKeyCodes();
    ASSERT_NE(keyCodes, nullptr);
    QWidget window;
    auto* recorder = new ShortcutRecorder(*keyCodes, &window);
    (new QVBoxLayout(&window))->addWidget(recorder);
    std::vector<UtilityShortcut> recorded;
    recorder->onChange = [&recorded](const UtilityShortcut& shortcut) { recorded.push_back(shortcut); };
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(recorder, Qt::LeftButton);
    ASSERT_TRUE(recorder->capturing());
    EXPECT_EQ(hotKeys.registrationCount(), 0U);
    typeKeys(QStringLiteral("ctrl+alt+super+4"));
    ASSERT_TRUE(waitUntil([&] { return !recorded.empty(); })) << "the recorder never saw the press";
    EXPECT_EQ(recorded, std::vector{(UtilityShortcut{21, QStringLiteral("4"), 0x1900, true})});
    QTest::qWait(300);
    EXPECT_FALSE(world.selection->isAsking()) << "a press fired while the recorder listened";
    EXPECT_EQ(world.history.items().size(), 1U);
    // Its capture over, the hot keys are back.
    EXPECT_FALSE(recorder->capturing());
    EXPECT_TRUE(waitUntil([&] { return hotKeys.registrationCount() == 4; }));
}

}  // namespace
}  // namespace brimvale
