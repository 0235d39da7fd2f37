// The utilities' hot keys over the desktop portal's global shortcuts, played by python3-dbusmock
// on a bus of the test's own: what the portal refuses, answers wrongly or cannot offer reads as
// the shortcut's sentence, and the rest work.
#include "utilities/hotkeys/utility_hot_keys.h"

#include "platform/hotkeys/portal_hot_key_registrar.h"
#include "testing/support/mock_portal.h"
#include "testing/support/private_bus.h"
#include "testing/support/wait_until.h"

#include <QDBusMessage>

#include <gtest/gtest.h>

#include <vector>

namespace brimvale {
namespace {

using ::brimvale::testing::MockPortal;
using ::brimvale::testing::PrivateBus;
using ::brimvale::testing::waitUntil;

// Each action is put in by hand because registerShortcuts() skips actions that the map lacks.
UtilityShortcutMap defaultShortcuts() {
    UtilityShortcutMap shortcuts;
    for (const UtilityShortcutAction action : kUtilityShortcutActions) {
        shortcuts[action] = defaultShortcut(action);
    }
    return shortcuts;
}

TEST(UtilityHotKeysOverThePortal, AMalformedOrRefusedAnswerGivesTheShortcutsSentenceAndTheOthersWork) {
    PrivateBus bus;
    // The mock is told the combinations in the portal's spelling, where LOGO stands for what the
    // app's text calls Super. One gets a malformed answer and one is refused; both must end in the
    // same sentence for the user.
    MockPortal portal(bus, QStringLiteral("global_shortcuts.py"),
                      QStringLiteral(R"({"malformed": ["CTRL+ALT+LOGO+3"], "taken": ["CTRL+ALT+LOGO+5"]})"));
    // Asserted before the registrar connects, so that a mock that failed to start is not mistaken
    // for a portal that refuses.
    ASSERT_TRUE(portal.ready());
    PortalHotKeyRegistrar registrar(bus.connect(QStringLiteral("app")));
    UtilityHotKeys hotKeys(registrar);
    std::vector<UtilityShortcutAction> actions;
    hotKeys.onAction = [&actions](UtilityShortcutAction action) { actions.push_back(action); };

    // The errors follow the action order, in which 3 comes before 5, and the failure of 3 does not
    // stop the later shortcuts from being tried.
    EXPECT_EQ(hotKeys.registerShortcuts(defaultShortcuts(), true),
              (QStringList{QStringLiteral("Ctrl+Alt+Super+3: Shortcut is already in use."),
                           QStringLiteral("Ctrl+Alt+Super+5: Shortcut is already in use.")}));
    // Four default shortcuts take part, as the next test lists them, and two of them failed. An
    // action that is disabled or has no key is skipped without a text.
    EXPECT_EQ(hotKeys.registrationCount(), 2U);

    // Press belongs to the mock's own test interface and not to the portal's; it plays the user's
    // key press.
    QDBusMessage press = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                        QStringLiteral("/org/freedesktop/portal/desktop"),
                                                        QStringLiteral("org.brimvale.Test"), QStringLiteral("Press"));
    press << QStringLiteral("CTRL+ALT+LOGO+4");
    EXPECT_EQ(portal.control().call(press).arguments().value(0).toUInt(), 1U);
    // The action is queued even after the signal has arrived, so it can only run once the event
    // loop turns.
    ASSERT_TRUE(waitUntil([&] { return !actions.empty(); }));
    EXPECT_EQ(actions, std::vector{UtilityShortcutAction::screenshotArea});
}

TEST(UtilityHotKeysOverThePortal, WithoutThePortalEveryShortcutGivesItsSentence) {
    PrivateBus bus;
    // No portal is started on this bus. The registrar can still be built, and the lack shows only
    // as each registration fails.
    PortalHotKeyRegistrar registrar(bus.connect(QStringLiteral("app")));
    UtilityHotKeys hotKeys(registrar);
    const QString inUse = QStringLiteral(": Shortcut is already in use.");
    // The texts stand in action order, 4, 3, 5, 6, and not in the order of the digits.
    EXPECT_EQ(hotKeys.registerShortcuts(defaultShortcuts(), true),
              (QStringList{QStringLiteral("Ctrl+Alt+Super+4") + inUse, QStringLiteral("Ctrl+Alt+Super+3") + inUse,
                           QStringLiteral("Ctrl+Alt+Super+5") + inUse, QStringLiteral("Ctrl+Alt+Super+6") + inUse}));
    // Failed registrations leave no reference behind, so there is nothing to unregister later.
    EXPECT_EQ(hotKeys.registrationCount(), 0U);
}

}  // namespace
}  // namespace brimvale
