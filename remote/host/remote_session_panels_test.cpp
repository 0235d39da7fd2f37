// An App Windows session of ChatGPT over a scripted accessibility tree: which apps get columns,
// the checks that the window filled the display, and a layout redone after a screen lock.
#include "remote/host/remote_session.h"

#include "core/error.h"
#include "core/run_sync.h"
#include "link/wire/tolm_error.h"
#include "platform/accessibility/fake_accessibility.h"
#include "platform/input/fake_input_injector.h"
#include "platform/windows/fake_window_list.h"
#include "remote/host/fake_host_clock.h"
#include "remote/host/fake_media_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

constexpr std::int64_t kColumnsProcess = 710;
// Less the strip of 28 this gives the window frame of 2400 by 1252 that the probe uses by default.
const DesktopSize kColumnsSize{2400, 1280};
// ChatGPT's panel shortcut: B with Command and Shift, which toggles its right pane.
constexpr std::uint16_t kShortcutKey = 11;
constexpr std::uint64_t kShortcutFlags = 0x120000;

// A desktop that reads as locked for a few looks once `lock` is called.
class LockingDesktopAccess : public FakeDesktopAccess {
public:
    // Each look at a locked desktop uses up one of the remaining looks, so the lock lifts after
    // three reads and not after a span of time. That is why the counter is mutable in a const
    // method.
    RemoteDesktopAvailability state() const override {
        if (lockedLooks > 0) {
            --lockedLooks;
            return RemoteDesktopAvailability::systemLocked;
        }
        return RemoteDesktopAvailability::available;
    }
    void lock() {
        lockedLooks = 3;
        // The lock is also counted as an interruption, because the layout compares that count and
        // would otherwise miss a lock that has already lifted.
        ++interruptions;
    }
    mutable int lockedLooks = 0;
};

// Locks the desktop at the first press of a divider drag.
class LockingInjector : public FakeInputInjector {
public:
    void postPointer(const PointerEvent& event) override {
        // The base class records the event first, so the press is on record before the desktop
        // locks in the middle of the drag.
        FakeInputInjector::postPointer(event);
        if (access != nullptr && event.action == PointerAction::leftDown && locksLeft > 0) {
            --locksLeft;
            access->lock();
        }
    }
    void postKey(const KeyEvent& event) override {
        FakeInputInjector::postKey(event);
        if (event.down && event.virtualKey == kShortcutKey && onShortcut) {
            // The hook is emptied before it runs, so it fires once. The later press that closes
            // the pane must not add a second pair of dividers.
            const auto shortcut = std::exchange(onShortcut, {});
            shortcut();
        }
    }
    // Null until the probe connects it; pointer events are then merely recorded.
    LockingDesktopAccess* access = nullptr;
    int locksLeft = 0;
    // Run at the first press of the app's panel shortcut.
    std::function<void()> onShortcut;
};

// A ChatGPT-like window whose two column dividers already stand where the layout wants them.
struct ColumnsProbe {
    // As the session keeps raw pointers to the fakes, they are declared before it and outlive it.
    LockingDesktopAccess access;
    FakeMediaServices media;
    FakeWindowList windows;
    LockingInjector injector;
    FakeHostClock time;
    FakeAccessibility ax;
    std::unique_ptr<RemoteSession> session;
    int window = -1;

    // The default frame is the area below the strip, so the window seems to have filled the
    // display. The accessible frame is given by the test and is separate from the listed window's,
    // which lets a test pretend that the window kept another size.
    explicit ColumnsProbe(const QString& className, QRectF windowFrame = QRectF(1280, 28, 2400, 1252),
                          bool rightPaneOpen = true) {
        DesktopWindow desktopWindow;
        desktopWindow.id = 31;
        desktopWindow.pid = kColumnsProcess;
        desktopWindow.className = className;
        desktopWindow.title = QStringLiteral("ChatGPT");
        // Differs from the target in place and size, so a test can tell that the session moved the
        // window.
        desktopWindow.frame = QRect(100, 100, 800, 600);
        windows.state.windows = {desktopWindow};
        const int app = ax.add(-1, QStringLiteral("AXApplication"), std::nullopt, kColumnsProcess);
        window = ax.add(app, QStringLiteral("AXWindow"), windowFrame, kColumnsProcess);
        if (rightPaneOpen) {
            addDividers();
        } else {
            // The app's shortcut brings the right pane, and with it both dividers.
            injector.onShortcut = [this] { addDividers(); };
        }
        ax.set(app, QStringLiteral("AXFocusedWindow"), ax.element(window));
        ax.set(app, QStringLiteral("AXFrontmost"), true);
        injector.access = &access;
        session = std::make_unique<RemoteSession>(
            RemoteSession::Dependencies{.send = [](const TolmMessage&) {},
                                        .desktopAccess = &access,
                                        .media = &media,
                                        .windows = &windows,
                                        .injector = &injector,
                                        .clock = time.clock(),
                                        .ownProcessID = 1,
                                        .doubleClickInterval = [] { return std::chrono::milliseconds(500); },
                                        .accessibility = &ax},
            QStringLiteral("w1"), false, false);
    }

    void addDividers() {
        // The display starts at x = 1280, so the dividers stand 600 and 1200 into it and leave
        // columns of 600, 600 and 1200. Each is 4 wide and centred on its line: the first covers
        // 1878 to 1882.
        for (const double x : {1880.0, 2480.0}) {
            ax.add(window, QStringLiteral("AXSplitter"), QRectF(x - 2, 28, 4, 1252), kColumnsProcess);
        }
    }

    // Two steps in a fixed order: the configuration is checked and taken first, then the display
    // is made and the columns are laid out on it. Either may throw.
    void prepare() {
        SessionConfiguration configuration;
        configuration.selection = CaptureSelection::appPanels;
        configuration.windowID = 31;
        configuration.size = kColumnsSize;
        runSync(session->prepare(configuration));
        runSync(session->prepareDisplay(QStringLiteral("Phone")));
    }

    // The failure sentence of `prepare`, empty when it went through.
    QString prepareFailure() {
        try {
            // Other kinds of exception are not caught here and fail the calling test.
            prepare();
        } catch (const TolmError& error) {
            return error.message();
        }
        return {};
    }
};

// Runs the full preparation for both class names that stand for the app. The session is not split
// yet, so its size is that of the whole display and not of one column.
TEST(RemoteSessionColumns, ChatGPTIsArrangedInThreeColumnsBelowTheStrip) {
    for (const char* className : {"ChatGPT", "codex"}) {
        ColumnsProbe probe{QString::fromLatin1(className)};
        probe.prepare();
        EXPECT_EQ(probe.session->sourceName(), QString::fromLatin1(className));
        EXPECT_EQ(probe.session->workspaceSize(), kColumnsSize) << className;
        EXPECT_EQ(probe.windows.readWindow(31)->frame.topLeft(), QPoint(1280, 28)) << "moved below the strip";
        // Regions are measured from the display's corner, not the desktop's: the divider at 1880
        // becomes 600. They cover the full height of 1280, strip included.
        const std::vector<QRectF> expected{QRectF(0, 0, 600, 1280), QRectF(600, 0, 600, 1280),
                                           QRectF(1200, 0, 1200, 1280)};
        EXPECT_EQ(probe.session->panelRegions(), expected) << className;
        EXPECT_FALSE(probe.media.log->contains(QStringLiteral("monitor failed"))) << className;
    }
}

TEST(RemoteSessionColumns, WindowsThatCannotBeArrangedAreRefused) {
    struct Case {
        const char* why;
        QString className;
        QRectF windowFrame;
        QString sentence;
        // Tells the two kinds of refusal apart. Another app is turned away before a virtual
        // display exists, while a window of the wrong size is found out after one was made for it.
        bool monitorMade;
    };
    const Case cases[] = {
        {"another app", QStringLiteral("Claude"), QRectF(1280, 28, 2400, 1252),
         QStringLiteral("App Windows is only supported for ChatGPT."), false},
        {"a window that kept a smaller size", QStringLiteral("ChatGPT"), QRectF(1280, 28, 1600, 1252),
         QStringLiteral("ChatGPT could not fill the selected size. Restore the window and try again."), true},
    };
    for (const auto& c : cases) {
        ColumnsProbe probe(c.className, c.windowFrame);
        // In the second case the window is 1600 wide where 2400 is wanted, far beyond the
        // tolerance of 8. The first case has a fitting frame, so its class name alone is the
        // reason.
        EXPECT_EQ(probe.prepareFailure(), c.sentence) << c.why;
        EXPECT_EQ(probe.media.log->contains(QStringLiteral("monitor for Phone")), c.monitorMade) << c.why;
        EXPECT_EQ(probe.media.log->contains(QStringLiteral("monitor failed")), c.monitorMade)
            << c.why << ": a failed first layout keeps new virtual displays away for a while";
        EXPECT_TRUE(probe.session->panelRegions().empty()) << c.why;
    }
}

// The first press of a drag locks the desktop, which spoils the first attempt. The lock lifts
// after three looks, and the second attempt meets no further lock because `locksLeft` has dropped
// to 0.
TEST(RemoteSessionColumns, ALockDuringTheLayoutRedoesItOnceTheDesktopIsBack) {
    ColumnsProbe probe{QStringLiteral("ChatGPT")};
    probe.injector.locksLeft = 1;
    probe.prepare();
    // Guards the test itself: if no drag took place, the lock would not have happened and the
    // checks below would prove nothing.
    EXPECT_EQ(probe.injector.locksLeft, 0) << "the lock came in the middle of a drag";
    EXPECT_EQ(probe.session->panelRegions().size(), 3u);
    EXPECT_EQ(probe.session->workspaceSize(), kColumnsSize);
}

TEST(RemoteSessionColumns, TheColumnsAreNotSplitBeforeThreeIdsAndThreeRegions) {
    ColumnsProbe probe{QStringLiteral("ChatGPT")};
    // Here the ids are complete, but nothing has been prepared, so there are no regions yet.
    EXPECT_THROW(probe.session->splitIntoPanels({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
                 TolmError);
    probe.prepare();
    // Caught by hand because the sentence is checked as well as the type.
    try {
        probe.session->splitIntoPanels({QStringLiteral("a"), QStringLiteral("b")});
        ADD_FAILURE() << "two ids split";
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("ChatGPT's three columns have not finished arranging."));
    }
    EXPECT_EQ(probe.session->panelRegions().size(), 3u) << "left as it was";
}

TEST(RemoteSessionColumns, EndingTheSplitClosesTheRightPaneOnlyWhenItOpenedIt) {
    struct Case {
        const char* why;
        bool rightPaneOpen;
        bool windowGoneAtTheEnd;
        // Presses of the shortcut, counted apart for the two phases. In the second case one press
        // opens the pane during preparation and one closes it at the end.
        int shortcutsWhilePreparing;
        int shortcutsAtTheEnd;
    };
    const Case cases[] = {
        {"the pane was open before: it stays", true, false, 0, 0},
        {"the split opened the pane: it is closed again", false, false, 1, 1},
        {"the window is gone: nothing is sent to it", false, true, 1, 0},
    };
    for (const auto& c : cases) {
        ColumnsProbe probe(QStringLiteral("ChatGPT"), QRectF(1280, 28, 2400, 1252), c.rightPaneOpen);
        probe.prepare();
        ASSERT_EQ(probe.session->panelRegions().size(), 3u) << c.why;
        const auto shortcuts = [&probe] {
            std::vector<KeyEvent> presses;
            // Looks at presses alone, as each shortcut also posts a release. The list is read anew
            // on each call, so the result follows what has been posted since.
            for (const KeyEvent& key : probe.injector.keyEvents()) {
                if (key.down && key.virtualKey == kShortcutKey) {
                    presses.push_back(key);
                }
            }
            return presses;
        };
        EXPECT_EQ(shortcuts().size(), static_cast<std::size_t>(c.shortcutsWhilePreparing)) << c.why;
        if (c.windowGoneAtTheEnd) {
            // With the frame unreadable the session takes the window as gone, and the pane it
            // opened is left alone.
            probe.ax.node(probe.window).unreadable = true;
        }
        // Drops the events of the preparation, so the next count covers the ending alone.
        probe.injector.posted.clear();
        probe.session->stop(false);
        const std::vector<KeyEvent> atTheEnd = shortcuts();
        ASSERT_EQ(atTheEnd.size(), static_cast<std::size_t>(c.shortcutsAtTheEnd)) << c.why;
        for (const KeyEvent& press : atTheEnd) {
            // Masked, so further flags on the event would not matter as long as both modifiers are
            // set.
            EXPECT_EQ(press.flags & kShortcutFlags, kShortcutFlags) << c.why;
            EXPECT_EQ(press.processID, kColumnsProcess) << c.why << ": posted to ChatGPT itself";
        }
        probe.session->stop(false);
        // The events were not cleared in between, so an equal count means that the second stop
        // added no press. One more would have opened the pane again.
        EXPECT_EQ(shortcuts().size(), atTheEnd.size()) << c.why << ": ending twice closes nothing more";
    }
}

}  // namespace
}  // namespace brimvale
