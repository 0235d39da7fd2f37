/*
 * Checks the X11 window source at two levels. Most cases put hand-made windows into a
 * FakeWindowList and read back the snapshot, the activations or the signal, with one unscaled
 * screen so that frames can be compared directly with the size limits. The last fixture runs a
 * PermissionGuide over an X11WindowList connected to a test desktop, where the test itself
 * publishes the stacking order and the active window. There, results come back through the X
 * server, so the tests wait for them.
 */
#include "app/permissions/x11_permission_window_source.h"

#include "app/permissions/permission_guide.h"
#include "app/permissions/permission_guide_panel.h"
#include "platform/windows/fake_window_list.h"
#include "platform/windows/x11_test_desktop.h"
#include "platform/windows/x11_window_list.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Kind = DesktopWindow::Kind;

// Three distinct process ids are all the ownership test needs, as isOwn() just compares numbers;
// the tests over the fake list start no such processes.
constexpr std::int64_t kOwnPid = 1000;
constexpr std::int64_t kSettingsPid = 2000;
constexpr std::int64_t kOtherPid = 3000;

// Both halves of the class hint name the settings application, so these windows differ from one
// another in id, frame and title alone.
DesktopWindow settingsWindow(std::uint32_t id, QRect frame, QString title = {}) {
    return {id,    std::move(title), "gnome-control-center", "Gnome-control-center", kSettingsPid,
            frame, Kind::normal};
}

// A `pid` of std::nullopt stands for a window that names no process; it never equals kOwnPid and
// so counts as another application's.
DesktopWindow otherWindow(std::uint32_t id, QRect frame, std::optional<std::int64_t> pid = kOtherPid,
                          Kind kind = Kind::normal) {
    return {id, "editor", "gedit", "Gedit", pid, frame, kind};
}

// The screens are passed in, so these tests do not depend on the real ones. With ratio 1 a frame
// keeps its numbers in the snapshot.
class PermissionWindowSourceOverList : public ::testing::Test {
protected:
    PermissionWindowSourceOverList() {
        auto list = std::make_unique<FakeWindowList>();
        // Taken before the move, which leaves `list` null. The object itself stays where it is, so
        // the pointer is good for as long as `source` lives.
        windows = list.get();
        source = std::make_unique<X11PermissionWindowSource>(std::move(list), kOwnPid, [] {
            return std::vector<X11PermissionWindowSource::Screen>{{QRect(0, 0, 1920, 1080), 1}};
        });
    }

    FakeWindowList* windows = nullptr;
    std::unique_ptr<X11PermissionWindowSource> source;
};

// One matching half is enough, as the row with an empty instance name shows, and case is ignored.
// The name must match as a whole: "gnome-control-center-search-provider" only begins like a
// settings program and is refused.
TEST(X11PermissionWindowSource, RecognisesTheDesktopsSettingsApplications) {
    struct Case {
        QString instanceName;
        QString className;
        bool settings;
    };
    const Case cases[] = {
        {"gnome-control-center", "Gnome-control-center", true},
        {"", "ORG.GNOME.SETTINGS", true},
        {"systemsettings", "systemsettings", true},
        {"xfce4-settings-manager", "Xfce4-settings-manager", true},
        {"mate-control-center", "Mate-control-center", true},
        {"gnome-control-center-search-provider", "Other", false},
        {"gedit", "Gedit", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        DesktopWindow window;
        window.instanceName = c.instanceName;
        window.className = c.className;
        EXPECT_EQ(X11PermissionWindowSource::isSettingsWindow(window), c.settings)
            << c.instanceName.toStdString() << " / " << c.className.toStdString();
    }
}

// In the doubled case the screen covers 2560 × 1600 device pixels and holds the frame's centre, so
// 200,100 becomes 100,50 and 1200 × 800 becomes 600 × 400. A frame whose centre lies on no screen
// comes back unchanged.
TEST(X11PermissionWindowSource, TurnsDevicePixelsIntoQtCoordinates) {
    using Screen = X11PermissionWindowSource::Screen;
    struct Case {
        std::vector<Screen> screens;
        QRect frame;
        QRectF expected;
        const char* why;
    };
    const Case cases[] = {
        {{{QRect(0, 0, 1280, 800), 1}}, QRect(100, 50, 600, 400), QRectF(100, 50, 600, 400), "unscaled"},
        {{{QRect(0, 0, 1280, 800), 2}}, QRect(200, 100, 1200, 800), QRectF(100, 50, 600, 400), "doubled"},
        {{{QRect(0, 0, 1280, 800), 1}, {QRect(1280, 0, 1280, 800), 2}},
         QRect(1480, 100, 1200, 800),
         QRectF(1380, 50, 600, 400),
         "a doubled second screen keeps its origin"},
        {{{QRect(0, 0, 1280, 800), 2}},
         QRect(5000, 5000, 100, 100),
         QRectF(5000, 5000, 100, 100),
         "off every screen"},
        {{}, QRect(10, 20, 30, 40), QRectF(10, 20, 30, 40), "no screens"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(X11PermissionWindowSource::toLogical(c.frame, c.screens), c.expected) << c.why;
    }
}

// Each rejected window misses by one thing. Window 1 is a dock, 2 is ours, 3 is one pixel too
// narrow and 4 one too low to be frontmost; 5 and 6 are one pixel short of the settings' limits,
// and 8 is the desktop. Window 7 has exactly 400 × 300 and is kept, since the limits are
// inclusive.
TEST_F(PermissionWindowSourceOverList, KeepsLargeSettingsWindowsAndTheFrontmostWindowOfAnotherApplication) {
    windows->state.windows = {
        otherWindow(1, QRect(0, 1040, 1920, 40), kOtherPid, Kind::dock),
        otherWindow(2, QRect(100, 100, 800, 600), kOwnPid),
        otherWindow(3, QRect(100, 100, 199, 600)),
        otherWindow(4, QRect(100, 100, 800, 99)),
        settingsWindow(5, QRect(10, 20, 399, 700), "Flatpak Permissions — System Settings"),
        settingsWindow(6, QRect(10, 20, 700, 299)),
        settingsWindow(7, QRect(30, 40, 400, 300), "Accessibility"),
        otherWindow(8, QRect(0, 0, 1920, 1080), std::nullopt, Kind::desktop),
        settingsWindow(9, QRect(50, 60, 1000, 700)),
    };
    const auto snapshot = source->snapshot();
    EXPECT_EQ(snapshot.windows,
              (std::vector<PermissionSettingsWindow>{
                  PermissionSettingsWindow(7, QRectF(30, 40, 400, 300), QString("Accessibility")),
                  PermissionSettingsWindow(9, QRectF(50, 60, 1000, 700), std::nullopt),
              }));
    // The settings' own too-small window is still another application's window in front.
    EXPECT_EQ(snapshot.frontmostWindowID, 5u);
}

// The stacking stays the same while the active window changes, which shows that the two flags
// follow the active id and not the order of the list.
TEST_F(PermissionWindowSourceOverList, TellsWhichApplicationIsInFront) {
    windows->state.windows = {
        settingsWindow(1, QRect(0, 0, 800, 600)),
        otherWindow(2, QRect(0, 0, 800, 600), kOwnPid),
        otherWindow(3, QRect(0, 0, 800, 600)),
    };
    struct Case {
        std::optional<std::uint32_t> active;
        bool settingsFrontmost;
        bool appFrontmost;
    };
    // Neither flag is set for another application, for no active window, or for id 99, which is
    // not in the list.
    const Case cases[] = {{1, true, false},
                          {2, false, true},
                          {3, false, false},
                          {std::nullopt, false, false},
                          {99, false, false}};
    for (const auto& c : cases) {
        windows->state.activeWindow = c.active;
        const auto snapshot = source->snapshot();
        EXPECT_EQ(snapshot.settingsFrontmost, c.settingsFrontmost) << c.active.value_or(0);
        EXPECT_EQ(snapshot.appFrontmost, c.appFrontmost) << c.active.value_or(0);
    }
}

// The source sees no real clicks; it reports a change of active window, looked up in the list by
// id. The windows are therefore set before the first step.
TEST_F(PermissionWindowSourceOverList, AnotherApplicationBecomingActiveCountsAsAClickElsewhere) {
    windows->state.windows = {
        settingsWindow(1, QRect(0, 0, 800, 600)),
        otherWindow(2, QRect(0, 0, 800, 600), kOwnPid),
        otherWindow(3, QRect(0, 0, 800, 600)),
        otherWindow(4, QRect(0, 0, 1920, 1080), std::nullopt, Kind::desktop),
    };
    int clicks = 0;
    QObject::connect(source.get(), &PermissionWindowSource::mouseDownElsewhere, [&] { ++clicks; });
    struct Case {
        std::optional<std::uint32_t> active;
        int clicks;
        const char* why;
    };
    // The counts are running totals, so the order of the steps matters: going back to the settings
    // leaves the 1 from the step before, and the desktop background, which has no process id,
    // raises it to 2.
    const Case steps[] = {
        {1, 0, "the settings"},
        {2, 0, "our own window"},
        {std::nullopt, 0, "no window between two"},
        {3, 1, "another application"},
        {1, 1, "back to the settings"},
        {4, 2, "the desktop background"},
    };
    for (const auto& step : steps) {
        windows->setActive(step.active);
        EXPECT_EQ(clicks, step.clicks) << step.why;
    }
}

TEST_F(PermissionWindowSourceOverList, ActivatesTheFrontmostSettingsWindow) {
    // With no settings window in the list nothing is activated.
    source->activateSettings();
    EXPECT_TRUE(windows->activations.empty());
    windows->state.windows = {otherWindow(1, QRect(0, 0, 800, 600)), settingsWindow(2, QRect(0, 0, 100, 100)),
                              settingsWindow(3, QRect(0, 0, 800, 600))};
    source->activateSettings();
    // Window 1 is in front but is not the settings. Window 2 wins over the larger 3 because it
    // comes first; its 100 × 100 would keep it out of a snapshot but does not matter here.
    EXPECT_EQ(windows->activations, std::vector<std::uint32_t>{2});
}

TEST(X11PermissionWindowSource, IsChosenOnX11Only) {
    // The temporary source lives until the end of the statement, so the cast pointer may be
    // compared with null but not kept.
    EXPECT_NE(dynamic_cast<X11PermissionWindowSource*>(makePermissionWindowSource("xcb").get()), nullptr);
    for (const char* platform : {"wayland", "offscreen", ""}) {
        EXPECT_NE(dynamic_cast<NoPermissionWindowSource*>(makePermissionWindowSource(platform).get()),
                  nullptr)
            << platform;
    }
}

// The guide over a real X server's window list, with this test as the window manager.
class PermissionGuideOnX11 : public ::testing::Test {
protected:
    // Windows are created, stacked and activated before the window list connects, so the guide
    // finds the settings in front from its start.
    PermissionGuideOnX11() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Keeps a margin of 40 on the left and right and 30 above and below on a small screen: an
        // area 640 wide gives a window of 560. The area must be at least 480 × 360, or the window
        // falls under the 400 × 300 the source asks for.
        settingsFrame = QRect(screen.x() + 40, screen.y() + 30, std::min(700, screen.width() - 80),
                              std::min(500, screen.height() - 60));
        const auto ownPid = QCoreApplication::applicationPid();
        // KDE's System Settings on the page for sandboxed applications' files.
        settings = desktop.createWindow({.instanceName = "systemsettings",
                                         .className = "systemsettings",
                                         .title = "Flatpak Permissions — System Settings",
                                         .pid = kSettingsPid,
                                         .geometry = settingsFrame});
        other = desktop.createWindow({.instanceName = "gedit",
                                      .className = "Gedit",
                                      .title = "notes.txt",
                                      .pid = kOtherPid,
                                      .geometry = QRect(200, 150, 500, 400)});
        desktop.publishStacking({other, settings});
        desktop.setActiveWindow(settings);
        // No screens are passed, so this source uses those of the running application.
        auto windowSource = std::make_unique<X11PermissionWindowSource>(
            std::make_unique<X11WindowList>(desktop.displayName()), ownPid);
        // The guide takes over the source in the next statement; this pointer is for connecting to
        // its signal and is good while the guide lives.
        source = windowSource.get();
        guide = std::make_unique<PermissionGuide>(PermissionGuide::Dependencies{
            std::move(windowSource), [](Permission) { return true; }, [this] { return clock; }});
    }

    // Declared before the guide, and so destroyed after it: the guide's window list is connected
    // to this desktop's display. The same order keeps `clock`, which the guide reads through a
    // callback, alive long enough.
    X11TestDesktop desktop;
    QRect settingsFrame;
    std::uint32_t settings = 0;
    std::uint32_t other = 0;
    // Nothing advances this, so time stands still for the guide during a test.
    double clock = 100;
    X11PermissionWindowSource* source = nullptr;
    std::unique_ptr<PermissionGuide> guide;
};

TEST_F(PermissionGuideOnX11, PlacesThePanelInsideTheSettingsWindowsLowerRightCorner) {
    guide->open(Permission::disk);
    auto* panel = guide->panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(guide->verifiedPane());
    const QRect frame = panel->geometry();
    // Adds x and width because QRect::right() is one less than the true edge. For a settings
    // window at 40 that is 700 wide, the edge is 740 and the panel has to end at 724.
    EXPECT_EQ(frame.x() + frame.width(), settingsFrame.x() + settingsFrame.width() - 16);
    EXPECT_EQ(frame.y() + frame.height(), settingsFrame.y() + settingsFrame.height() - 16);

    // "Permission guide" brings the settings forward through the window manager.
    guide->focus();
    // The request travels through the X server, so it is waited for, up to ten seconds.
    const auto request = desktop.waitForActivationRequest(std::chrono::seconds(10));
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->window, settings);
}

TEST_F(PermissionGuideOnX11, AnotherApplicationTakingTheFocusIsAClickElsewhere) {
    int clicks = 0;
    QObject::connect(source, &PermissionWindowSource::mouseDownElsewhere, [&] { ++clicks; });
    // The stacking is published before the active window changes, and the window that becomes
    // active is listed last, as in the fixture.
    desktop.publishStacking({settings, other});
    desktop.setActiveWindow(other);
    // Waits until the change has come back from the server and the signal has been sent; checking
    // at once could still see 0.
    EXPECT_TRUE(testing::waitUntil([&] { return clicks == 1; }));
}

}  // namespace
}  // namespace brimvale
