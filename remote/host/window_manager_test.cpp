#include "remote/host/window_manager.h"

#include "core/run_sync.h"
#include "link/wire/tolm_error.h"
#include "platform/windows/fake_window_list.h"
#include "remote/host/fake_host_clock.h"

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

// A window manager that moves windows only part of the way, or keeps them smaller.
class ReluctantWindowList : public FakeWindowList {
public:
    QPoint shortBy;
    std::optional<QSize> largest;

    bool moveResize(std::uint32_t window, const QRect& frame) override {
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
};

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

}  // namespace
}  // namespace brimvale
