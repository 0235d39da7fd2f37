#include "media/desktop_virtual_monitor.h"

#include "core/cancellable_sleep.h"
#include "core/run_sync.h"
#include "link/wire/tolm_error.h"
#include "media/owned_displays.h"
#include "platform/capture/x11_test_screen.h"
#include "platform/display/display_configuration.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A fake display with a clock the test moves: sleeping advances it at once.
struct FakeDesk {
    FakeDisplayConfiguration displays;
    OwnedDisplays owned;
    double now = 1000;

    DesktopVirtualMonitor::Dependencies dependencies() {
        return {&displays, &owned, [this] { return now; },
                [this](std::chrono::milliseconds duration) -> QCoro::Task<> {
                    now += std::chrono::duration<double>(duration).count();
                    co_return;
                }};
    }
    std::unique_ptr<DesktopVirtualMonitor> make(DesktopSize size = {1280, 800}) {
        return std::make_unique<DesktopVirtualMonitor>(dependencies(), size);
    }
};

QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const TolmError& error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

TEST(DesktopVirtualMonitor, TakesTheFirstFreeSerialAndSitsRightOfEveryMonitor) {
    FakeDesk desk;
    desk.displays.shown.push_back(Monitor{7, QStringLiteral("Brimvale-42560001"), QRect(1280, 0, 800, 600)});
    QSignalSpy changed(&desk.owned, &OwnedDisplays::changed);
    auto monitor = desk.make(DesktopSize{1024, 768});
    EXPECT_EQ(monitor->serial(), 0x42560002u) << "a serial the server still shows is not reused";
    EXPECT_EQ(monitor->name(), QStringLiteral("Brimvale-42560002"));
    EXPECT_EQ(monitor->frame(), QRectF(2080, 0, 1024, 768));
    EXPECT_EQ(desk.displays.root, QSize(3104, 800)) << "the root grew to hold it";
    EXPECT_EQ(changed.count(), 1);
    auto second = desk.make(DesktopSize{640, 480});
    EXPECT_EQ(second->serial(), 0x42560003u);
    monitor->close();
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(desk.owned.reservedSerials.contains(0x42560002u));
    EXPECT_EQ(desk.make(DesktopSize{640, 480})->serial(), 0x42560002u);
}

// The screen grows for the monitors and gets its size back once the last of them is closed
// (a resize and a monitor that failed to be made included); a size someone else gave the screen
// meanwhile stays.
TEST(DesktopVirtualMonitor, TheScreenGetsItsSizeBackWhenTheLastMonitorCloses) {
    FakeDesk desk;
    auto first = desk.make(DesktopSize{800, 600});
    auto second = desk.make(DesktopSize{640, 480});
    EXPECT_EQ(desk.displays.root, QSize(2720, 800));
    runSync(second->resize(DesktopSize{1024, 768}));
    EXPECT_EQ(desk.displays.root, QSize(3104, 800));
    first->close();
    EXPECT_EQ(desk.displays.root, QSize(3104, 800)) << "another monitor still needs the room";
    second->close();
    EXPECT_EQ(desk.displays.root, QSize(1280, 800));

    desk.displays.refuse = true;
    EXPECT_NE(errorOf([&] { desk.make(DesktopSize{800, 600}); }), QStringLiteral("no error"));
    EXPECT_EQ(desk.displays.root, QSize(1280, 800)) << "a monitor that could not be made gives the room back";

    FakeDesk changed;
    auto monitor = changed.make(DesktopSize{800, 600});
    changed.displays.root = QSize(3840, 2160);  // the user chose another size meanwhile
    monitor->close();
    EXPECT_EQ(changed.displays.root, QSize(3840, 2160));
}

TEST(DesktopVirtualMonitor, RefusesAMonitorWhenEverySerialIsTaken) {
    FakeDesk desk;
    desk.displays.maximumRoot = QSize(20000, 2000);
    std::vector<std::unique_ptr<DesktopVirtualMonitor>> monitors;
    for (int i = 0; i < 16; ++i) {
        monitors.push_back(desk.make(DesktopSize{480, 480}));
    }
    EXPECT_EQ(errorOf([&] { desk.make(); }),
              QStringLiteral("macOS is still removing previous virtual screens. Wait a moment before trying again."));
}

TEST(DesktopVirtualMonitor, AFailurePausesNewMonitorsForThirtySeconds) {
    const struct {
        const char* why;
        std::function<void(FakeDesk&)> breakIt;
        QString text;
    } cases[] = {
        {"the server refuses", [](FakeDesk& d) { d.displays.refuse = true; },
         QStringLiteral("Could not create the virtual display.")},
        {"the root cannot grow", [](FakeDesk& d) { d.displays.maximumRoot = QSize(1280, 800); },
         QStringLiteral("The controlled computer's X server cannot make its screen larger, so there is no room "
                        "for the virtual display of App Windows at this size. Start that X server with a larger "
                        "screen (for an Xvfb, for example \"-screen 0 4096x2160x24\"), choose a smaller "
                        "resolution, or control the Desktop instead.")},
        {"a step takes two seconds", [](FakeDesk& d) { d.displays.onRequest = [&d] { d.now += 2.0; }; },
         QStringLiteral("macOS display configuration took too long. Virtual display setup stopped. Try again later.")},
    };
    for (const auto& c : cases) {
        FakeDesk desk;
        c.breakIt(desk);
        EXPECT_EQ(errorOf([&] { desk.make(); }), c.text) << c.why;
        EXPECT_EQ(desk.displays.shown.size(), 1u) << c.why << ": nothing is left behind";
        EXPECT_TRUE(desk.owned.reservedSerials.empty()) << c.why;
        desk.displays = FakeDisplayConfiguration();
        desk.now += 0.5;
        EXPECT_EQ(errorOf([&] { desk.make(); }),
                  QStringLiteral("Wait 30 seconds after virtual display setup fails before trying again, to avoid "
                                 "repeated display changes."))
            << c.why;
        desk.now += 29.4;
        EXPECT_EQ(errorOf([&] { desk.make(); }).left(7), QStringLiteral("Wait 1 ")) << c.why;
        desk.now += 0.2;
        EXPECT_EQ(errorOf([&] { desk.make(); }), QStringLiteral("no error")) << c.why;
    }
}

TEST(DesktopVirtualMonitor, SizesOutsideTheDesktopRulesAndAnUnreadableServerAreRefused) {
    FakeDesk desk;
    EXPECT_NE(errorOf([&] { desk.make(DesktopSize{479, 600}); }), QStringLiteral("no error"));
    desk.displays.unreadable = true;
    EXPECT_EQ(errorOf([&] { desk.make(); }), QStringLiteral("Could not check the connected displays. Try again later."));
    EXPECT_EQ(desk.owned.pauseUntil, 0) << "nothing was made, so nothing pauses";
}

TEST(DesktopVirtualMonitor, WaitsUntilTheServerShowsItAndGivesUpAfterSixSeconds) {
    FakeDesk desk;
    desk.displays.pollsBeforeShown = 3;
    auto monitor = desk.make();
    EXPECT_FALSE(monitor->displayID());
    const double start = desk.now;
    runSync(monitor->prepare(DesktopSize{1280, 800}));
    EXPECT_TRUE(monitor->displayID().has_value());
    // The placement read the list once; the wait's fourth read finds it, after three polls.
    EXPECT_NEAR(desk.now - start, 0.6, 0.01);

    FakeDesk slow;
    slow.displays.pollsBeforeShown = 1000;
    auto never = slow.make();
    EXPECT_EQ(errorOf([&] { runSync(never->prepare(DesktopSize{1280, 800})); }),
              QStringLiteral(
                  "The virtual display did not settle at the selected size. Retries have stopped. Reconnect later."));
    EXPECT_EQ(slow.owned.pauseUntil, 0) << "the session marks the failure, not the wait";
    never->markPreparationFailed();
    EXPECT_GT(slow.owned.pauseUntil, slow.now + 29);
}

TEST(DesktopVirtualMonitor, AMonitorMadeUnderXvfbShowsInXrandr) {
    X11TestScreen screen(QSize(2560, 800));
    const QString display = QString::fromLatin1(screen.displayName());
    // The screen's one output shows the left half; the right half is free for our monitor.
    QProcess setMain;
    setMain.start(QStringLiteral("xrandr"), {"-display", display, "--setmonitor", "Main", "1280/339x800/212+0+0", "screen"});
    ASSERT_TRUE(setMain.waitForFinished(30000));
    ASSERT_EQ(setMain.exitCode(), 0) << setMain.readAllStandardError().toStdString();

    const auto displays = makeDisplayConfiguration(screen.displayName());
    OwnedDisplays owned;
    DesktopVirtualMonitor monitor({displays.get(), &owned,
                                   [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); },
                                   [](std::chrono::milliseconds duration) { return sleepFor(duration, CancellationToken()); }},
                                  DesktopSize{1280, 800});
    runSync(monitor.prepare(DesktopSize{1280, 800}));
    EXPECT_EQ(monitor.frame(), QRectF(1280, 0, 1280, 800));
    QProcess list;
    list.start(QStringLiteral("xrandr"), {"-display", display, "--listmonitors"});
    ASSERT_TRUE(list.waitForFinished(30000));
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    EXPECT_TRUE(listed.contains(QStringLiteral("Brimvale-42560001 1280/")) && listed.contains(QStringLiteral("+1280+0")))
        << listed.toStdString();
    monitor.close();
    list.start(QStringLiteral("xrandr"), {"-display", display, "--listmonitors"});
    ASSERT_TRUE(list.waitForFinished(30000));
    EXPECT_FALSE(QString::fromUtf8(list.readAllStandardOutput()).contains(QStringLiteral("Brimvale-")));
}

}  // namespace
}  // namespace brimvale
