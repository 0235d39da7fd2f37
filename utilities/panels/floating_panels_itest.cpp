#include "utilities/panels/utility_floating_panels.h"

#include "core/launch.h"
#include "core/user_defaults.h"
#include "platform/audio/audio_input_list.h"
#include "platform/display/monitor_list.h"
#include "testing/support/wait_until.h"
#include "utilities/panels/floating_preview.h"
#include "utilities/panels/panel_test_fakes.h"
#include "utilities/panels/utility_capture_windows.h"
#include "utilities/panels/utility_panel.h"
#include "utilities/settings/utilities_settings.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;
using namespace panel_test;

// `output`: the server's output the monitor shows; the output's own automatic monitor then goes.
bool addMonitor(const QString& name, const QString& geometry, const QString& output) {
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), name, geometry, output});
    return xrandr.waitForFinished(20000) && xrandr.exitCode() == 0;
}

std::uint32_t monitorID(const QString& name) {
    for (const Monitor& monitor : readMonitors()) {
        if (monitor.name == name) {
            return monitor.id;
        }
    }
    return 0;
}

// A property of a window as xprop reads it.
QString propertyOf(const QWidget& window, const QString& name) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()), name});
    xprop.waitForFinished(20000);
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

// The window manager's desktop of a window: 0xFFFFFFFF is every desktop.
QString desktopOf(QWidget& window) {
    return propertyOf(window, QStringLiteral("_NET_WM_DESKTOP"));
}

// A panel the window manager took in keeps out of the taskbar and the pager and has a name of
// its own in window lists.
void expectListedAsAPanel(const QWidget& panel, const QString& name) {
    EXPECT_TRUE(waitUntil([&] { return propertyOf(panel, QStringLiteral("WM_STATE")).contains(QStringLiteral("Normal")); }))
        << "the window manager never took in " << name.toStdString();
    const QString state = propertyOf(panel, QStringLiteral("_NET_WM_STATE"));
    EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))) << state.toStdString();
    EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"))) << state.toStdString();
    EXPECT_TRUE(propertyOf(panel, QStringLiteral("_NET_WM_WINDOW_TYPE")).contains(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY")));
    EXPECT_EQ(propertyOf(panel, QStringLiteral("_NET_WM_NAME")),
              QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(name));
}

QCoro::Task<> confirmInto(UtilityFloatingPanels& panels, CaptureTarget target, std::optional<bool>& answer) {
    answer = co_await panels.confirmRecording(std::move(target));
}

// On a desktop of its own with two RandR monitors side by side: each panel lands on its screen.
TEST(FloatingPanelsOnDesktop, PanelsLandOnTheirMonitorsOnEveryDesktopAndInTheRegistry) {
    ASSERT_TRUE(addMonitor(QStringLiteral("left"), QStringLiteral("640/170x800/210+0+0"), QStringLiteral("screen")));
    ASSERT_TRUE(addMonitor(QStringLiteral("right"), QStringLiteral("640/170x800/210+640+0"), QStringLiteral("none")));
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::screens().size() == 2; }))
        << QGuiApplication::screens().size() << " screens";
    ASSERT_EQ(readMonitors().size(), 2u);
    const std::uint32_t left = monitorID(QStringLiteral("left"));
    const std::uint32_t right = monitorID(QStringLiteral("right"));
    ASSERT_NE(right, 0u);

    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    UtilitiesSettings settings(defaults, folder.path());
    FakeAudioInputList inputs;
    FakeCaptures captures;
    FakeRecording recording;
    UtilityCaptureWindows registry;
    UtilityFloatingPanels::Dependencies dependencies;
    dependencies.settings = &settings;
    dependencies.inputs = &inputs;
    dependencies.captures = &captures;
    dependencies.recording = &recording;
    dependencies.registry = &registry;
    UtilityFloatingPanels panels(dependencies);

    const QString shot = folder.filePath(QStringLiteral("shot.png"));
    writeImage(shot, QSize(640, 400));
    panels.showPreview(captureAt(shot), right);
    ASSERT_TRUE(waitUntil([&] { return panels.preview() != nullptr && panels.preview()->isVisible(); }));
    UtilityPanel* preview = panels.preview();
    // Its picture is decoded off the main thread: the test waits for it rather than leave the load
    // suspended when the process ends.
    auto* card = preview->findChild<UtilityFloatingPreview*>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([&] { return card->image().has_value(); }));
    const QRect rightFrame = QGuiApplication::screens().at(0)->geometry().x() == 640
                                 ? QGuiApplication::screens().at(0)->availableGeometry()
                                 : QGuiApplication::screens().at(1)->availableGeometry();
    EXPECT_EQ(preview->geometry(), QRect(rightFrame.right() + 1 - 330, rightFrame.bottom() + 1 - 210, 310, 190));
    EXPECT_EQ(QGuiApplication::screenAt(preview->geometry().center())->geometry().x(), 640);
    EXPECT_EQ(desktopOf(*preview), QStringLiteral("_NET_WM_DESKTOP(CARDINAL) = 4294967295"));
    expectListedAsAPanel(*preview, QStringLiteral("Capture Preview"));

    CaptureTarget target;
    target.displayID = left;
    panels.showRecordingControls(target);
    ASSERT_TRUE(waitUntil([&] { return panels.controls()->isVisible(); }));
    EXPECT_EQ(panels.controls()->size(), QSize(390, 76));
    EXPECT_EQ(QGuiApplication::screenAt(panels.controls()->geometry().center())->geometry().x(), 0);
    expectListedAsAPanel(*panels.controls(), QStringLiteral("Recording Controls"));
    // Withdrawn and mapped again, it is still no taskbar entry.
    panels.controls()->hide();
    ASSERT_TRUE(waitUntil([&] { return !propertyOf(*panels.controls(), QStringLiteral("WM_STATE")).contains(QStringLiteral("Normal")); }));
    panels.controls()->show();
    expectListedAsAPanel(*panels.controls(), QStringLiteral("Recording Controls"));

    // The confirmation sits in the middle of the target's monitor, the countdown near the top of
    // the main one.
    CaptureTarget onRight{CaptureMode::display, right, std::nullopt, QRectF(0, 0, 640, 800), 1.0};
    std::optional<bool> answer;
    launch(confirmInto(panels, onRight, answer), [](std::exception_ptr) {});
    ASSERT_TRUE(waitUntil([&] { return panels.preparation() != nullptr && panels.preparation()->isVisible(); }));
    EXPECT_EQ(panels.preparation()->geometry(),
              QRect(rightFrame.x() + rightFrame.width() / 2 - 270, rightFrame.y() + rightFrame.height() / 2 - 220, 540, 440));
    launch(panels.showCountdown(3, [] {}), [](std::exception_ptr) {});
    ASSERT_TRUE(waitUntil([&] { return panels.countdown() != nullptr && panels.countdown()->isVisible(); }));
    const QRect mainFrame = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(panels.countdown()->geometry(), QRect(mainFrame.x() + mainFrame.width() / 2 - 120, mainFrame.y() + 110, 240, 100));
    EXPECT_EQ(desktopOf(*panels.countdown()), QStringLiteral("_NET_WM_DESKTOP(CARDINAL) = 4294967295"));
    expectListedAsAPanel(*panels.countdown(), QStringLiteral("Recording Countdown"));
    expectListedAsAPanel(*panels.preparation(), QStringLiteral("Screen Recording"));

    // All four are left out of captures by their X window ids.
    const auto numbers = registry.windowNumbers();
    EXPECT_EQ(numbers.size(), 4u);
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), static_cast<std::uint32_t>(preview->winId())), numbers.end());
    saveScreenshot(*panels.controls(), "utility-recording-controls-on-desktop");

    panels.closeAll();
    EXPECT_TRUE(registry.windowNumbers().empty());
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer) << "closing everything answers the confirmation no";
}

}  // namespace
}  // namespace brimvale
