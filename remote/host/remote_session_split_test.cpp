// An App Windows session of ChatGPT split into one session per column: what each column streams,
// where its input lands, the whole-app view, the end of a column, and columns the user dragged
// out of place.
#include "remote/host/remote_session.h"

#include "core/run_sync.h"
#include "link/wire/tolm_error.h"
#include "remote/host/fake_columns_desktop.h"
#include "remote/host/fake_host_clock.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

// A ChatGPT session laid out in columns and split, with the streams of all three started.
struct SplitColumns {
    FakeColumnsDesktop desktop;
    FakeHostClock time;
    std::shared_ptr<RemoteSession> root;
    // Filled by split(). Its first entry is the same session as `root`, so that session lives
    // until both handles are gone.
    std::vector<std::shared_ptr<RemoteSession>> columns;
    int layoutChanges = 0;

    // Prepares the layout and the display but does not split: a test calls split() itself, and one
    // that only needs the window watch leaves it out.
    SplitColumns() {
        root = desktop.makeSession(QStringLiteral("w0"), time.clock());
        root->setOnLayoutChange([this] { ++layoutChanges; });
        runSync(root->prepare(FakeColumnsDesktop::configuration()));
        runSync(root->prepareDisplay(QStringLiteral("Phone")));
    }

    // Both sets of handles are dropped before the wait: a session still held could keep its window
    // watch going, and the count would not reach zero. The wait has to happen here, while `time`
    // still exists.
    ~SplitColumns() {
        for (const auto& column : columns) {
            column->stop(false);
        }
        columns.clear();
        root.reset();
        EXPECT_TRUE(waitUntil([this] { return time.waitsUnderWay() == 0; })) << "a wait outlived its session";
    }

    void split() {
        for (const auto& session : root->splitIntoPanels({QStringLiteral("w0"), QStringLiteral("w1"), QStringLiteral("w2")})) {
            columns.push_back(std::dynamic_pointer_cast<RemoteSession>(session));
        }
        // Columns start in order with generations 1, 2 and 3, so the n-th recorded start belongs
        // to the n-th column. Tests rely on that when they compare `starts[i]` with `columns[i]`.
        std::uint32_t generation = 1;
        for (const auto& column : columns) {
            runSync(column->startStream(generation++, false, false));
        }
    }

    // Where a click at the normalized point of `column`'s picture lands on the desktop.
    std::optional<QPointF> clickAt(int column, double x, double y) {
        // Cleared so that the last event read below can only come from this message. The message
        // has no phase, which makes it a click; nothing posted means the session dropped it, and
        // that comes back as nullopt.
        desktop.injector.posted.clear();
        TolmMessage pointer(QStringLiteral("pointer"));
        pointer.x = x;
        pointer.y = y;
        columns.at(static_cast<std::size_t>(column))->handleMessage(pointer);
        const auto events = desktop.injector.pointerEvents();
        if (events.empty()) {
            return std::nullopt;
        }
        return events.back().at;
    }

    int watchPasses() const {
        return static_cast<int>(std::count(time.waits().begin(), time.waits().end(), std::chrono::milliseconds(750)));
    }

    // Lets the window watch look `passes` more times.
    void letWatchLook(int passes) {
        // The target is relative to the passes so far: after 4 of them, a call with 3 returns once
        // the count is 7 or more.
        const int target = watchPasses() + passes;
        ASSERT_TRUE(waitUntil([&] { return watchPasses() >= target; }));
    }
};

TEST(RemoteSessionSplit, EachColumnStreamsItsOwnPartOfTheDisplay) {
    SplitColumns split;
    split.split();
    ASSERT_EQ(split.columns.size(), 3u);
    EXPECT_EQ(split.columns[0], split.root) << "the split session shows the left column";
    const QString names[] = {QStringLiteral("ChatGPT · Left"), QStringLiteral("ChatGPT · Conversation"),
                             QStringLiteral("ChatGPT · Right")};
    const QRectF regions[] = {QRectF(0, 0, 600, 1280), QRectF(600, 0, 600, 1280), QRectF(1200, 0, 1200, 1280)};
    const auto& starts = *split.desktop.media.starts;
    ASSERT_EQ(starts.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& column = split.columns[i];
        EXPECT_EQ(column->sourceName(), names[i]);
        EXPECT_EQ(column->isRoot(), i == 0);
        EXPECT_TRUE(column->hasRootMonitor()) << "found through the split session";
        EXPECT_EQ(column->rootSelectedProcessID(), FakeColumnsDesktop::kProcess);
        EXPECT_EQ(column->workspaceSize(), (DesktopSize{static_cast<std::int64_t>(regions[i].width()), 1280})) << i;
        EXPECT_EQ(starts[i].display, 9u) << "every column captures the one virtual display";
        EXPECT_EQ(starts[i].sourceRect, regions[i]) << i;
        EXPECT_EQ(starts[i].size, column->workspaceSize()) << i;
        EXPECT_EQ(column->configuration()->selection, CaptureSelection::appPanels);
    }
}

TEST(RemoteSessionSplit, PointerInputLandsInsideItsColumn) {
    SplitColumns split;
    split.split();
    // Desktop x is the display's 1,280 plus the column's offset plus x times the column's width:
    // column 1 at 0.5 gives 1,280 + 600 + 300 = 2,180. The right edge of column 0 and the left
    // edge of column 1 are the same 1,880.
    struct Case {
        int column;
        double x;
        double y;
        QPointF expected;
    };
    // The virtual display stands at x 1,280; the columns at 0, 600 and 1,200 on it.
    const Case cases[] = {
        {0, 0.0, 0.0, QPointF(1280, 0)},    {0, 1.0, 1.0, QPointF(1880, 1280)},
        {1, 0.5, 0.5, QPointF(2180, 640)},  {1, 0.0, 0.25, QPointF(1880, 320)},
        {2, 0.5, 0.5, QPointF(3080, 640)},  {2, 1.0, 0.0, QPointF(3680, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split.clickAt(c.column, c.x, c.y), c.expected) << c.column << " at " << c.x << "," << c.y;
    }
    // Scaled without a range check, this would be 1,280 + 600 + 720 = 2,600, inside the right
    // column, which begins at 2,480.
    EXPECT_EQ(split.clickAt(1, 1.2, 0.5), std::nullopt) << "outside the picture is dropped, not clamped into a neighbour";
}

TEST(RemoteSessionSplit, TheWholeAppViewShowsTheDisplayAndSwitchesBack) {
    SplitColumns split;
    split.split();
    const auto& middle = split.columns[1];
    runSync(middle->stopStream());
    middle->toggleWholeAppView();
    EXPECT_EQ(middle->sourceName(), QStringLiteral("ChatGPT · Entire app"));
    EXPECT_EQ(middle->workspaceSize(), (DesktopSize{2400, 1280}));
    runSync(middle->startStream(7, false, false));
    const auto& whole = split.desktop.media.starts->back();
    EXPECT_EQ(whole.sourceRect, std::nullopt);
    EXPECT_EQ(whole.size, (DesktopSize{2400, 1280}));
    // 1,280 + 0.5 × 2,400 = 2,480 for the whole display, against 1,280 + 0.5 × 600 = 1,580 for the
    // left column.
    EXPECT_EQ(split.clickAt(1, 0.5, 0.5), QPointF(2480, 640)) << "the whole display takes the input";
    EXPECT_EQ(split.clickAt(0, 0.5, 0.5), QPointF(1580, 640)) << "the other columns keep theirs";

    runSync(middle->stopStream());
    middle->toggleWholeAppView();
    EXPECT_EQ(middle->sourceName(), QStringLiteral("ChatGPT · Conversation"));
    runSync(middle->startStream(8, false, false));
    EXPECT_EQ(split.desktop.media.starts->back().sourceRect, QRectF(600, 0, 600, 1280));
    EXPECT_EQ(split.clickAt(1, 0.5, 0.5), QPointF(2180, 640));
}

TEST(RemoteSessionSplit, AColumnEndsWithoutPuttingTheWindowsBack) {
    SplitColumns split;
    split.split();
    const QRect placed = split.desktop.windows.readWindow(FakeColumnsDesktop::kWindow)->frame;
    ASSERT_NE(placed.topLeft(), QPoint(100, 100)) << "the layout moved the window";
    const auto& right = split.columns[2];
    runSync(right->stopStream());
    // Even asked with true, a column moves no window, while the split session below puts it back
    // with false: the role of the session decides, not this flag. The fixture stops the session
    // again at its end, so stop has to bear a second call.
    right->stop(true);
    runSync(right->releaseDisplay());
    EXPECT_TRUE(right->stopping());
    EXPECT_EQ(split.desktop.windows.readWindow(FakeColumnsDesktop::kWindow)->frame, placed);
    EXPECT_TRUE(split.root->hasRootMonitor()) << "the display is the split session's to close";
    const auto waitsBefore = split.time.waits().size();
    runSync(split.columns[1]->reapplyLayout());
    EXPECT_EQ(split.time.waits().size(), waitsBefore) << "a column has no layout of its own to restore";

    split.root->stop(false);
    EXPECT_EQ(split.desktop.windows.readWindow(FakeColumnsDesktop::kWindow)->frame.topLeft(), QPoint(100, 100))
        << "the split session puts the window back";
}

TEST(RemoteSessionSplit, DraggedColumnsAreReportedOnceUntilTheyAreLaidOutAgain) {
    SplitColumns split;
    // The session is not split here; its watch already runs once the display is prepared. Two
    // looks pass first, as a zero read at once would prove nothing.
    split.letWatchLook(2);
    EXPECT_EQ(split.layoutChanges, 0) << "columns where they were laid out";

    split.desktop.access.block();
    // The divider moves while access is blocked, so the drift is already there for the first look
    // after the unlock. Three passes without a report show that the watch keeps waiting but does
    // not look.
    split.desktop.moveDivider(0, 1700);
    split.letWatchLook(3);
    EXPECT_EQ(split.layoutChanges, 0) << "no look while the desktop is locked";
    split.desktop.access.availability = RemoteDesktopAvailability::available;
    split.letWatchLook(1);
    EXPECT_EQ(split.layoutChanges, 1);
    EXPECT_TRUE(split.root->layoutPending());
    split.letWatchLook(3);
    EXPECT_EQ(split.layoutChanges, 1) << "reported once";

    // The columns go back in place and the new layout clears the pending mark. The next drift uses
    // the other divider and raises the count to 2, which it could not do if the watch still
    // remembered the first report.
    split.desktop.moveDivider(0, FakeColumnsDesktop::kDividers[0]);
    runSync(split.root->relayoutPanels());
    EXPECT_FALSE(split.root->layoutPending());
    split.letWatchLook(2);
    EXPECT_EQ(split.layoutChanges, 1);

    split.desktop.moveDivider(1, 2300);
    split.letWatchLook(1);
    EXPECT_EQ(split.layoutChanges, 2) << "a new drift after the new layout";
}

TEST(RemoteSessionSplit, ASplitSessionIsOwnedAndSplitOnce) {
    FakeColumnsDesktop desktop;
    FakeHostClock time;
    {
        // Not held by a shared pointer: the columns could not keep it alive.
        RemoteSession loose(
            RemoteSession::Dependencies{.send = [](const TolmMessage&) {}, .desktopAccess = &desktop.access,
                                        .media = &desktop.media, .windows = &desktop.windows,
                                        .injector = &desktop.injector, .clock = time.clock(), .ownProcessID = 1,
                                        .doubleClickInterval = [] { return std::chrono::milliseconds(500); },
                                        .accessibility = &desktop.ax, .assistantApps = AssistantAppIds()},
            QStringLiteral("w0"), false, false);
        // Prepared in full, so that the refusal comes from how the session is held and not from a
        // layout not yet there.
        runSync(loose.prepare(FakeColumnsDesktop::configuration()));
        runSync(loose.prepareDisplay(QStringLiteral("Phone")));
        EXPECT_THROW(loose.splitIntoPanels({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}), TolmError);
        loose.stop(false);
    }
    // The inner block has ended the session by now; its waits must run out too while the fakes
    // they use still exist.
    ASSERT_TRUE(waitUntil([&] { return time.waitsUnderWay() == 0; }));
    SplitColumns split;
    split.split();
    EXPECT_THROW(split.columns[1]->splitIntoPanels({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
                 TolmError)
        << "a column is not split again";
}

}  // namespace
}  // namespace brimvale
