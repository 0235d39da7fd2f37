/*
 * Checks hot keys bound through the desktop portal, using a mock portal on a private bus. The
 * first test needs no bus: it turns key codes and modifiers into trigger strings. The second tells
 * the mock which triggers to refuse, registers hot keys, then has the mock press triggers by name
 * and compares the ids that the registrar reports. The last runs with no mock at all.
 */
#include "platform/hotkeys/portal_hot_key_registrar.h"

#include "testing/support/mock_portal.h"
#include "testing/support/private_bus.h"
#include "testing/support/wait_until.h"

#include <QDBusMessage>

#include <gtest/gtest.h>

#include <vector>

namespace brimvale {
namespace {

using namespace carbon_modifiers;
using testing::MockPortal;
using testing::PrivateBus;
using testing::waitUntil;

// The codes do not follow the digits: 5 is 23 while 6 is 22, so none can be worked out from its
// neighbour.
constexpr std::uint32_t kKey4 = 21;
constexpr std::uint32_t kKey5 = 23;
constexpr std::uint32_t kKey6 = 22;
constexpr std::uint32_t kKey7 = 26;
constexpr std::uint32_t kControlOptionCommand = kControl | kOption | kCommand;

TEST(PortalHotKeyTrigger, NamesTheCombinationInTheShortcutNotation) {
    const struct {
        std::uint32_t keyCode;
        std::uint32_t modifiers;
        const char* trigger;
    } cases[] = {
        {kKey4, kControlOptionCommand, "CTRL+ALT+LOGO+4"},
        {0, kShift, "SHIFT+a"},  // the "A" key's position
        {36, kControl, "CTRL+Return"},
        {kKey5, kShift | kControl | kOption | kCommand, "CTRL+ALT+SHIFT+LOGO+5"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(PortalHotKeyRegistrar::triggerFor(entry.keyCode, entry.modifiers), QString::fromLatin1(entry.trigger));
    }
    // 0xffff is the largest 16-bit code and has no key. 0x10000 is one past that range: cut to 16
    // bits it would become 0 and come out as "CTRL+a".
    EXPECT_EQ(PortalHotKeyRegistrar::triggerFor(0xffff, kControl), std::nullopt);
    EXPECT_EQ(PortalHotKeyRegistrar::triggerFor(0x10000, kControl), std::nullopt);
}

// How many bound shortcuts a press of `trigger` on the portal activated.
uint press(MockPortal& portal, const QString& trigger) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                       QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.brimvale.Test"), QStringLiteral("Press"));
    call << trigger;
    const QDBusMessage reply = portal.control().call(call);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply.arguments().value(0).toUInt();
}

TEST(PortalHotKeyRegistrar, BindsEachCombinationAndReportsItsPresses) {
    PrivateBus bus;
    MockPortal portal(bus, QStringLiteral("global_shortcuts.py"), QStringLiteral(R"({"taken": ["CTRL+SHIFT+5"], "malformed": ["CTRL+ALT+LOGO+6"],
                                             "cancelled": ["CTRL+ALT+LOGO+7"]})"));
    ASSERT_TRUE(portal.ready());
    PortalHotKeyRegistrar registrar(bus.connect(QStringLiteral("app")));
    std::vector<std::uint32_t> presses;
    QObject::connect(&registrar, &HotKeyRegistrar::pressed, [&](std::uint32_t id) { presses.push_back(id); });

    const auto area = registrar.registerHotKey(kKey4, kControlOptionCommand, 1);
    ASSERT_TRUE(area);
    EXPECT_FALSE(registrar.registerHotKey(kKey5, kControl | kShift, 2)) << "the desktop holds it";
    EXPECT_FALSE(registrar.registerHotKey(kKey6, kControlOptionCommand, 3)) << "a malformed answer";
    EXPECT_FALSE(registrar.registerHotKey(kKey7, kControlOptionCommand, 4)) << "the user cancelled";
    // Key 5 was refused with control and shift above; with other modifiers it must still bind, so
    // a refusal may not block the key or later registrations.
    ASSERT_TRUE(registrar.registerHotKey(kKey5, kControl | kOption, 5));

    EXPECT_EQ(press(portal, QStringLiteral("CTRL+ALT+LOGO+4")), 1u);
    EXPECT_EQ(press(portal, QStringLiteral("CTRL+ALT+5")), 1u);
    // The counts above come from the portal's replies; the signals reach the registrar over its
    // own connection, perhaps later.
    ASSERT_TRUE(waitUntil([&] { return presses.size() == 2; }));
    EXPECT_EQ(presses, (std::vector<std::uint32_t>{1, 5}));

    registrar.unregisterHotKey(*area);
    // Each try presses again until the portal counts nobody, since the closing may not have
    // reached it yet.
    ASSERT_TRUE(waitUntil([&] { return press(portal, QStringLiteral("CTRL+ALT+LOGO+4")) == 0; }))
        << "unregistering closes the session";
    EXPECT_EQ(press(portal, QStringLiteral("CTRL+SHIFT+5")), 0u) << "a refused session is closed too";
}

TEST(PortalHotKeyRegistrar, WithoutThePortalEveryRegistrationIsRefused) {
    PrivateBus bus;
    PortalHotKeyRegistrar registrar(bus.connect(QStringLiteral("app")));
    EXPECT_FALSE(registrar.registerHotKey(kKey4, kControlOptionCommand, 1));
    // A second try shows that the first failure leaves the registrar refusing cleanly, not stuck.
    EXPECT_FALSE(registrar.registerHotKey(kKey5, kControl, 2));
}

}  // namespace
}  // namespace brimvale
