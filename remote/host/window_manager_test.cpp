#include "remote/host/window_manager.h"

#include "core/launch.h"
#include "core/run_sync.h"
#include "link/wire/tolm_error.h"
#include "platform/windows/fake_window_list.h"
#include "remote/host/fake_host_clock.h"
#include "testing/support/wait_until.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using std::chrono::milliseconds;

DesktopWindow appWindow(std::uint32_t id, std::int64_t pid, const char* app, const char* title, QRect frame) {
    DesktopWindow window;
    window.id = id;
    window.pid = pid;
    window.instanceName = QString::fromLatin1(app).toLower();
    window.className = QString::fromLatin1(app);
    window.title = QString::fromLatin1(title);
    window.frame = frame;
    return window;
}

// A window manager that moves windows only part of the way, or keeps them smaller. Every move
// asked of it is recorded.
class ReluctantWindowList : public FakeWindowList {
public:
    QPoint shortBy;
    std::optional<QSize> largest;
    std::vector<std::uint32_t> asked;

    bool moveResize(std::uint32_t window, const QRect& frame) override {
        asked.push_back(window);
        QRect placed(frame.topLeft() + shortBy, frame.size());
        if (largest) {
            placed.setSize(placed.size().boundedTo(*largest));
        }
        return FakeWindowList::moveResize(window, placed);
    }
};

struct ManagerProbe {
    ReluctantWindowList windows;
    FakeHostClock time;
    WindowManager manager{{.windows = &windows, .clock = time.clock(), .ownProcessID = 1}};

    QRect frameOf(std::uint32_t id) { return windows.readWindow(id)->frame; }
    // The desktop's window manager places a window anew, as icewm does when a monitor comes or goes.
    void displace(std::uint32_t id, QRect frame) {
        for (DesktopWindow& window : windows.state.windows) {
            if (window.id == id) {
                window.frame = frame;
            }
        }
    }
};

// Notes when a hold is over, for holds the test does not wait on itself.
QCoro::Task<> noteHoldEnd(QCoro::Task<> hold, bool* ended) {
    co_await hold;
    *ended = true;
}

void failTheHold(std::exception_ptr) {
    ADD_FAILURE() << "the hold failed";
}

TEST(WindowManager, ListsOrdinaryWindowsOfOtherProcessesBigEnoughToWorkIn) {
    ManagerProbe probe;
    auto dock = appWindow(6, 30, "Panel", "panel", QRect(0, 770, 1280, 30));
    dock.kind = DesktopWindow::Kind::dock;
    auto noOwner = appWindow(7, 0, "Ghost", "ghost", QRect(0, 0, 500, 500));
    noOwner.pid.reset();
    auto minimised = appWindow(8, 40, "Files", "Home", QRect(50, 50, 400, 300));
    minimised.minimised = true;
    probe.windows.state.windows = {
        appWindow(1, 20, "Editor", "b.txt", QRect(0, 0, 600, 400)),
        appWindow(2, 20, "Editor", "", QRect(10, 10, 600, 400)),
        appWindow(3, 20, "Editor", "tiny", QRect(0, 0, 100, 400)),   // exactly 100 wide
        appWindow(4, 20, "Editor", "flat", QRect(0, 0, 400, 80)),    // exactly 80 tall
        appWindow(5, 1, "Brimvale", "ours", QRect(0, 0, 800, 600)),  // this process
        dock,
        noOwner,
    };
    probe.windows.hidden = {minimised};
    const auto listed = probe.manager.listWindows();
    std::vector<std::pair<std::uint32_t, QString>> seen;
    for (const auto& w : listed) {
        seen.emplace_back(w.id, w.title);
    }
    // The untitled window sorts by its app's name, before "b.txt".
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, QString>>{{2, ""}, {1, "b.txt"}, {8, "Home"}}));
    EXPECT_EQ(listed[1], (RemoteWindow{1, 20, "Editor", "b.txt", "Editor", 600, 400}));
    EXPECT_EQ(probe.manager.catalog().size(), 3u);

    EXPECT_EQ(probe.manager.captureWindow(8).id, 8u);
    probe.windows.hidden.clear();
    try {
        probe.manager.captureWindow(8);
        ADD_FAILURE() << "a closed window was found";
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("This window has closed. Select another window."));
    }
}

TEST(WindowManager, SelectionRefusesWhatItCannotMove) {
    ManagerProbe probe;
    auto full = appWindow(2, 20, "Player", "movie", QRect(0, 0, 1280, 800));
    full.fullScreen = true;
    probe.windows.state.windows = {appWindow(1, 20, "Editor", "a", QRect(0, 0, 600, 400)), full};
    struct Case {
        DesktopWindow capture;
        QString sentence;
    };
    auto orphan = appWindow(1, 20, "Editor", "a", QRect(0, 0, 600, 400));
    orphan.pid.reset();
    const Case cases[] = {
        {orphan, "Could not identify the app that owns this window."},
        {appWindow(9, 20, "Editor", "gone", QRect(700, 700, 300, 300)),
         "This app has no controllable window and cannot be moved automatically."},
        {full, "Exit fullscreen for this window on the Mac before starting control."},
    };
    for (const auto& c : cases) {
        try {
            probe.manager.selectWindow(c.capture, false);
            ADD_FAILURE() << c.sentence.toStdString();
        } catch (const TolmError& error) {
            EXPECT_EQ(error.message(), c.sentence);
        }
    }
    EXPECT_EQ(probe.manager.selectedWindow(), std::nullopt);
    EXPECT_TRUE(probe.manager.snapshots().empty());
}

TEST(WindowManager, PlacesTheAppShrinkingOnlyLargerWindowsAndPutsEverythingBack) {
    ManagerProbe probe;
    const auto main = appWindow(1, 20, "Editor", "main", QRect(50, 60, 900, 700));
    const auto small = appWindow(2, 20, "Editor", "find", QRect(300, 300, 200, 100));
    auto big = appWindow(3, 20, "Editor", "prefs", QRect(0, 0, 1200, 300));
    big.minimised = true;
    probe.windows.state.windows = {main, small};
    probe.windows.hidden = {big};
    probe.manager.selectWindow(main, true);
    EXPECT_EQ(probe.manager.snapshots().size(), 3u);

    const QRectF target(2000, 28, 800, 572);
    const QSizeF size = runSync(probe.manager.moveSelectedWindow(main, target, true, [] {}));
    EXPECT_EQ(size, QSizeF(800, 572));
    EXPECT_EQ(probe.frameOf(1), QRect(2000, 28, 800, 572));
    EXPECT_EQ(probe.frameOf(2), QRect(2000, 28, 200, 100)) << "a smaller window keeps its size";
    EXPECT_EQ(probe.frameOf(3), QRect(2000, 28, 800, 300)) << "a larger one shrinks to the target";
    EXPECT_FALSE(probe.windows.readWindow(3)->minimised) << "moved windows are shown";

    probe.manager.recordLayout(QRectF(2000, 0, 800, 600));
    probe.windows.moveResize(1, QRect(0, 0, 10, 10));
    probe.manager.applyLayout(QRectF(3000, 0, 800, 600));  // the display moved
    EXPECT_EQ(probe.frameOf(1), QRect(3000, 28, 800, 572));

    probe.manager.restoreWindows();
    EXPECT_EQ(probe.frameOf(1), main.frame);
    EXPECT_EQ(probe.frameOf(2), small.frame);
    EXPECT_EQ(probe.frameOf(3), big.frame);
    EXPECT_TRUE(probe.windows.readWindow(3)->minimised) << "minimised before, minimised again";
    EXPECT_EQ(probe.manager.selectedWindow(), std::nullopt);
    EXPECT_TRUE(probe.manager.snapshots().empty());
}

TEST(WindowManager, PlacementAcceptsAKeptSizeAndGivesUpOnAWindowThatWillNotMove) {
    const QRectF target(100, 128, 800, 572);
    {
        ManagerProbe probe;
        probe.windows.largest = QSize(600, 400);
        const auto main = appWindow(1, 20, "Editor", "main", QRect(50, 60, 900, 700));
        probe.windows.state.windows = {main};
        probe.manager.selectWindow(main, false);
        EXPECT_EQ(runSync(probe.manager.moveSelectedWindow(main, target, false, [] {})), QSizeF(600, 400));
    }
    {
        ManagerProbe probe;
        probe.windows.shortBy = QPoint(8, 0);
        const auto main = appWindow(1, 20, "Editor", "main", QRect(50, 60, 900, 700));
        probe.windows.state.windows = {main};
        probe.manager.selectWindow(main, false);
        try {
            runSync(probe.manager.moveSelectedWindow(main, target, false, [] {}));
            ADD_FAILURE() << "a window 8 points off was accepted";
        } catch (const TolmError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("This app could not move to the virtual desktop. Exit fullscreen "
                                     "or choose another window."));
        }
        EXPECT_EQ(probe.time.waits(), std::vector<milliseconds>(20, milliseconds(100)));
        EXPECT_EQ(probe.manager.snapshots().size(), 1u) << "what was touched can still be put back";
    }
    {
        ManagerProbe probe;
        const auto main = appWindow(1, 20, "Editor", "main", QRect(50, 60, 900, 700));
        probe.windows.state.windows = {main};
        EXPECT_THROW(runSync(probe.manager.moveSelectedWindow(main, target, false, [] {})), TolmError)
            << "nothing selected";
        probe.manager.selectWindow(main, false);
        EXPECT_THROW(
            runSync(probe.manager.moveSelectedWindow(main, target, false, [] { throw CancellationError(); })),
            CancellationError);
    }
}

TEST(WindowManager, AdoptsWindowsTheAppOpensLaterAndRemembersThemBesideTheApp) {
    ManagerProbe probe;
    const auto main = appWindow(1, 20, "Editor", "main", QRect(100, 100, 800, 600));
    probe.windows.state.windows = {main};
    probe.manager.selectWindow(main, true);
    const QRectF display(2000, 0, 1000, 800);
    runSync(probe.manager.moveSelectedWindow(main, display.adjusted(0, 28, 0, 0), true, [] {}));
    // A dialog opened on the streamed display.
    probe.windows.state.windows.push_back(appWindow(2, 20, "Editor", "save", QRect(2100, 100, 200, 100)));
    probe.manager.adoptNewWindows(display.adjusted(0, 28, 0, 0));
    EXPECT_EQ(probe.frameOf(2), QRect(2400, 364, 200, 100)) << "centred on the display";
    probe.manager.restoreWindows();
    EXPECT_EQ(probe.frameOf(2), QRect(400, 350, 200, 100)) << "put back where the app came from";
}

// The window manager moves a window a few turns of the event loop into the hold, and a timer of
// the application's fires all along: both need the loop, which the hold leaves running.
TEST(WindowManager, HoldingPlacesPutsBackWhatTheWindowManagerMovesWhileTheEventLoopRuns) {
    ManagerProbe probe;
    const QRect editor(300, 200, 600, 400);
    const QRect files(700, 300, 400, 300);
    probe.windows.state.windows = {appWindow(1, 20, "Editor", "main", editor),
                                   appWindow(2, 30, "Files", "Home", files)};
    const std::vector<WindowManager::Place> places = probe.manager.otherWindowsPlaces();
    ASSERT_EQ(places.size(), 2u);
    int ticks = 0;
    QTimer application;
    QObject::connect(&application, &QTimer::timeout, [&] {
        if (++ticks == 3) {
            probe.displace(1, QRect(0, 0, 600, 400));
        }
    });
    application.start(0);
    runSync(probe.manager.holdPlaces(places));
    const int ticksDuringHold = ticks;
    EXPECT_GE(ticksDuringHold, 10) << "the event loop stood still while the windows settled";
    EXPECT_EQ(probe.frameOf(1), editor);
    EXPECT_EQ(probe.frameOf(2), files);
    EXPECT_EQ(probe.windows.asked, std::vector<std::uint32_t>{1}) << "only the moved window is put back";
    // Half a second at least, a look every 50 ms, and over once nothing moved for a quarter of one.
    EXPECT_GE(probe.time.waits().size(), 10u);
    EXPECT_LE(probe.time.waits().size(), 40u);
    EXPECT_EQ(probe.time.waits().front(), milliseconds(50));
    EXPECT_FALSE(probe.manager.holdingPlaces());
}

TEST(WindowManager, AManagerDestroyedWhileItHoldsPlacesIsNotTouchedAgain) {
    ReluctantWindowList windows;
    FakeHostClock time;
    windows.state.windows = {appWindow(1, 20, "Editor", "main", QRect(300, 200, 600, 400))};
    auto manager = std::make_unique<WindowManager>(
        WindowManager::Dependencies{.windows = &windows, .clock = time.clock(), .ownProcessID = 1});
    const std::vector<WindowManager::Place> places = manager->otherWindowsPlaces();
    bool ended = false;
    launch(noteHoldEnd(manager->holdPlaces(places), &ended), failTheHold);
    ASSERT_TRUE(testing::waitUntil([&] { return time.waits().size() >= 3; }));
    ASSERT_FALSE(ended);
    manager.reset();
    const std::size_t asked = windows.asked.size();
    windows.state.windows[0].frame = QRect(0, 0, 600, 400);
    ASSERT_TRUE(testing::waitUntil([&] { return ended && time.waitsUnderWay() == 0; }))
        << "the hold outlived its manager";
    EXPECT_EQ(windows.asked.size(), asked);
    EXPECT_EQ(windows.readWindow(1)->frame, QRect(0, 0, 600, 400));
    EXPECT_LT(time.waits().size(), 10u) << "the hold went on after its manager was gone";
}

// At the application's quit no event loop runs the holds under way: the one that blocks takes
// their windows over, and they end without touching them again.
TEST(WindowManager, HoldingAtQuitTakesOverTheHoldsUnderWay) {
    ManagerProbe probe;
    const QRect editor(300, 200, 600, 400);
    const QRect files(700, 300, 400, 300);
    probe.windows.state.windows = {appWindow(1, 20, "Editor", "main", editor),
                                   appWindow(2, 30, "Files", "Home", files)};
    const std::vector<WindowManager::Place> editorPlace{{1, QRectF(editor)}};
    bool ended = false;
    launch(noteHoldEnd(probe.manager.holdPlaces(editorPlace), &ended), failTheHold);
    ASSERT_TRUE(probe.manager.holdingPlaces());
    probe.displace(1, QRect(0, 0, 600, 400));
    probe.displace(2, QRect(0, 0, 400, 300));
    const auto waitsBefore = probe.time.waits().size();
    probe.manager.holdPlacesNow({{2, QRectF(files)}});
    EXPECT_EQ(probe.frameOf(1), editor) << "the hold under way was taken over";
    EXPECT_EQ(probe.frameOf(2), files);
    EXPECT_EQ(probe.time.waits().size(), waitsBefore) << "the quit's hold waited on the event loop";
    EXPECT_FALSE(probe.manager.holdingPlaces());
    const std::size_t asked = probe.windows.asked.size();
    probe.displace(1, QRect(0, 0, 600, 400));
    ASSERT_TRUE(testing::waitUntil([&] { return ended && probe.time.waitsUnderWay() == 0; }));
    EXPECT_EQ(probe.windows.asked.size(), asked) << "the taken-over hold went on";
}

TEST(WindowManager, ACancelledHoldStopsPuttingBackAndSaysSo) {
    ManagerProbe probe;
    probe.windows.state.windows = {appWindow(1, 20, "Editor", "main", QRect(300, 200, 600, 400))};
    const std::vector<WindowManager::Place> places = probe.manager.otherWindowsPlaces();
    CancellationSource ending;
    QTimer::singleShot(0, [&] {
        ending.cancel();
        probe.displace(1, QRect(0, 0, 600, 400));
    });
    EXPECT_THROW(runSync(probe.manager.holdPlaces(places, ending.token())), CancellationError);
    EXPECT_TRUE(probe.windows.asked.empty());
    EXPECT_FALSE(probe.manager.holdingPlaces());
}

}  // namespace
}  // namespace brimvale
