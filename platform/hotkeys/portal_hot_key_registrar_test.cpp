#include "platform/hotkeys/portal_hot_key_registrar.h"

#include "testing/support/private_bus.h"
#include "testing/support/wait_until.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brimvale {
namespace {

using namespace carbon_modifiers;
using testing::PrivateBus;
using testing::waitUntil;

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
    EXPECT_EQ(PortalHotKeyRegistrar::triggerFor(0xffff, kControl), std::nullopt);
    EXPECT_EQ(PortalHotKeyRegistrar::triggerFor(0x10000, kControl), std::nullopt);
}

// The portal as a python3-dbusmock template on the test's own bus.
class MockPortal {
public:
    MockPortal(PrivateBus& bus, const QString& parameters) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        process_.setProcessEnvironment(environment);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter, where python3-dbusmock is installed.
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                        QStringLiteral(BRIMVALE_SHORTCUTS_PORTAL_TEMPLATE), QStringLiteral("-p"), parameters});
        EXPECT_TRUE(process_.waitForStarted());
        control_ = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("portal-control")));
        EXPECT_TRUE(waitUntil(
            [&] { return control_->interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")).value(); },
            std::chrono::seconds(60)))
            << "the portal did not appear (package python3-dbusmock)";
    }
    ~MockPortal() {
        process_.terminate();
        process_.waitForFinished(10'000);
    }

    // How many bound shortcuts the press activated.
    uint press(const QString& trigger) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                           QStringLiteral("/org/freedesktop/portal/desktop"),
                                                           QStringLiteral("org.brimvale.Test"), QStringLiteral("Press"));
        call << trigger;
        const QDBusMessage reply = control_->call(call);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0).toUInt();
    }

private:
    QProcess process_;
    std::unique_ptr<QDBusConnection> control_;
};

TEST(PortalHotKeyRegistrar, BindsEachCombinationAndReportsItsPresses) {
    PrivateBus bus;
    MockPortal portal(bus, QStringLiteral(R"({"taken": ["CTRL+SHIFT+5"], "malformed": ["CTRL+ALT+LOGO+6"],
                                             "cancelled": ["CTRL+ALT+LOGO+7"]})"));
    PortalHotKeyRegistrar registrar(bus.connect(QStringLiteral("app")));
    std::vector<std::uint32_t> presses;
    QObject::connect(&registrar, &HotKeyRegistrar::pressed, [&](std::uint32_t id) { presses.push_back(id); });

    const auto area = registrar.registerHotKey(kKey4, kControlOptionCommand, 1);
    ASSERT_TRUE(area);
    EXPECT_FALSE(registrar.registerHotKey(kKey5, kControl | kShift, 2)) << "the desktop holds it";
    EXPECT_FALSE(registrar.registerHotKey(kKey6, kControlOptionCommand, 3)) << "a malformed answer";
    EXPECT_FALSE(registrar.registerHotKey(kKey7, kControlOptionCommand, 4)) << "the user cancelled";
    ASSERT_TRUE(registrar.registerHotKey(kKey5, kControl | kOption, 5));

    EXPECT_EQ(portal.press(QStringLiteral("CTRL+ALT+LOGO+4")), 1u);
    EXPECT_EQ(portal.press(QStringLiteral("CTRL+ALT+5")), 1u);
    ASSERT_TRUE(waitUntil([&] { return presses.size() == 2; }));
    EXPECT_EQ(presses, (std::vector<std::uint32_t>{1, 5}));

    registrar.unregisterHotKey(*area);
    ASSERT_TRUE(waitUntil([&] { return portal.press(QStringLiteral("CTRL+ALT+LOGO+4")) == 0; }))
        << "unregistering closes the session";
    EXPECT_EQ(portal.press(QStringLiteral("CTRL+SHIFT+5")), 0u) << "a refused session is closed too";
}

TEST(PortalHotKeyRegistrar, WithoutThePortalEveryRegistrationIsRefused) {
    PrivateBus bus;
    PortalHotKeyRegistrar registrar(bus.connect(QStringLiteral("app")));
    EXPECT_FALSE(registrar.registerHotKey(kKey4, kControlOptionCommand, 1));
    EXPECT_FALSE(registrar.registerHotKey(kKey5, kControl, 2));
}

}  // namespace
}  // namespace brimvale
