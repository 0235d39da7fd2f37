#include "displays/views/system_display_relay.h"

#include "core/user_defaults.h"
#include "platform/display/display_services.h"
#include "platform/i2c/i2c_bus.h"
#include "platform/power/login_session_source.h"
#include "testing/support/wait_until.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Changes the X server's outputs with xrandr; this process has the server to itself.
void xrandr(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xrandr"), arguments);
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << arguments.join(u' ').toStdString() << ": "
                                  << tool.readAllStandardError().toStdString();
}

// The desktop's source of the relay model's triggers, on a real X server: a mode set through
// RandR reaches Qt as a screen change, which makes the model read the displays again; the login
// session's wake-up does too.
TEST(QtDisplayChangeSourceOnX, ARandRModeChangeAndAWakeUpRefreshTheModel) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize original = screen->geometry().size();

    FakeLoginSessionSource session;
    auto* source = new QtDisplayChangeSource(&session);
    int changes = 0;
    int wakes = 0;
    QObject::connect(source, &DisplayChangeSource::screensChanged, [&] { ++changes; });
    QObject::connect(source, &DisplayChangeSource::didWake, [&] { ++wakes; });

    auto services = std::make_shared<FakeDisplayServices>();
    services->displays = {{1, QStringLiteral("DP-1"), {}, 0, true}};
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("relay.conf"))};
    DisplayRelayModel model{DisplayRelayServices{services, std::make_shared<FakeI2cBuses>(),
                                                 [](std::chrono::milliseconds) {},
                                                 [](std::chrono::milliseconds) {}, &defaults, source}};
    source->setParent(&model);
    model.start();
    ASSERT_TRUE(testing::waitUntil([&] { return !model.displayBusy() && model.displays().size() == 1; }));

    // A second display appears as the screen changes size.
    services->displays.push_back({2, QStringLiteral("HDMI-1"), {}, 0, false});
    xrandr({QStringLiteral("--newmode"), QStringLiteral("1024x768_relay"), QStringLiteral("63.50"),
            QStringLiteral("1024"), QStringLiteral("1072"), QStringLiteral("1176"), QStringLiteral("1328"),
            QStringLiteral("768"), QStringLiteral("771"), QStringLiteral("775"), QStringLiteral("798")});
    xrandr({QStringLiteral("--addmode"), QStringLiteral("screen"), QStringLiteral("1024x768_relay")});
    xrandr({QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"),
            QStringLiteral("1024x768_relay")});
    ASSERT_TRUE(testing::waitUntil([&] { return changes > 0; })) << "Qt saw no screen change";
    EXPECT_EQ(screen->geometry().size(), QSize(1024, 768));
    ASSERT_TRUE(testing::waitUntil([&] { return !model.displayBusy() && model.displays().size() == 2; }));

    // Waking up reads them again too.
    services->displays.pop_back();
    Q_EMIT session.didWake();
    EXPECT_EQ(wakes, 1);
    ASSERT_TRUE(testing::waitUntil([&] { return !model.displayBusy() && model.displays().size() == 1; }));

    // Once the screen changes are dropped (signing out), a change reads nothing.
    model.dropScreenChanges();
    services->displays.push_back({2, QStringLiteral("HDMI-1"), {}, 0, false});
    const int before = changes;
    xrandr({QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"),
            QStringLiteral("%1x%2").arg(original.width()).arg(original.height())});
    ASSERT_TRUE(testing::waitUntil([&] { return changes > before; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.displayBusy());
    EXPECT_EQ(model.displays().size(), 1U);
}

}  // namespace
}  // namespace brimvale
