/*
 * Drives the dock through a fake capture source: each test fills `captures_.items` or calls
 * `publish`, then reads the dock's tiles, sheet and menus and the calls the fake wrote down. Items
 * present before construction must show without a publish; later lists reach the dock through
 * `publish`. Existence of an item's file on disk decides between a live and a missing tile, so the
 * tests write real files into a temporary folder or deliberately leave them out.
 */
#include "utilities/panels/recent_dock.h"

#include "testing/support/wait_until.h"
#include "utilities/history/capture_thumbnail.h"
#include "utilities/panels/panel_test_fakes.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace panel_test;
using brimvale::testing::waitUntil;

// Separators become "-", so one list comparison checks the entries, their order and where the
// dividers stand.
QStringList entriesOf(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// The uncapped widths in the notes imply 70 points of gaps normally and 50 when compact: (600 -
// 70) / 6 = 88.33 and (600 - 50) / 6 = 91.67. At 400 the width is 330 / 6 = 55 and the height 55 *
// 0.625 = 34.375, which gives 34. At 110 compact, 60 / 6 = 10 is raised to 40.
TEST(RecentTileSize, FollowsTheWidthBetweenItsBounds) {
    const struct {
        double width;
        bool compact;
        QSize size;
    } cases[] = {
        {600, false, QSize(88, 55)},   // 88.33 capped at 88
        {600, true, QSize(80, 50)},    // 91.67 capped at 80
        {250, false, QSize(40, 25)},   // 30 raised to 40
        {400, false, QSize(55, 34)},   // 55
        {110, true, QSize(40, 25)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recentTileSize(c.width, c.compact), c.size) << c.width << (c.compact ? " compact" : "");
    }
}

class RecentDockTest : public ::testing::Test {
protected:
    // Runs after the test's own docks are gone but before the fixture's members are destroyed, so
    // the image folder still exists at this point.
    void TearDown() override { finishThumbnailLoads(); }

    // Writes real images so that the items count as present. The hue moves 40 degrees per image,
    // which keeps nine in a row distinct. Names start again at shot-0.png on each call, so a
    // second call overwrites the earlier files.
    std::vector<UtilityCaptureItem> screenshots(int count) {
        std::vector<UtilityCaptureItem> items;
        for (int i = 0; i < count; ++i) {
            const QString path = folder_.filePath(QStringLiteral("shot-%1.png").arg(i));
            writeImage(path, QSize(320, 200), QColor::fromHsv(i * 40 % 360, 160, 220));
            items.push_back(captureAt(path));
        }
        return items;
    }

    QTemporaryDir folder_;
    FakeCaptures captures_;
};

TEST_F(RecentDockTest, SixTilesAtMostAndViewAllOnlyWhenThereAreMore) {
    captures_.items = screenshots(6);
    UtilityRecentDock dock(captures_, UtilityMediaKind::screenshot, 600, false);
    dock.resize(600, 120);
    // The dock has to be shown first, because `isVisible()` is false for any child of a hidden
    // window and the "View all" check would then prove nothing.
    dock.show();
    EXPECT_EQ(dock.objectName(), QStringLiteral("utilitiesScreenshotRecent"));
    EXPECT_EQ(dock.tiles().size(), 6u);
    EXPECT_FALSE(dock.viewAllButton()->isVisible());
    EXPECT_EQ(dock.tiles().front()->size(), QSize(88, 55));
    EXPECT_EQ(dock.tiles().front()->objectName(),
              QStringLiteral("captureRecent.") + captures_.items.front().id.toString(QUuid::WithoutBraces).toUpper());

    auto more = screenshots(7);
    // Seven screenshots and one recording: the recording must not enter a screenshot dock, and the
    // seventh screenshot is what brings up "View all".
    more.push_back(captureAt(folder_.filePath(QStringLiteral("clip.mp4")), UtilityMediaKind::recording, 65));
    captures_.publish(more);
    EXPECT_EQ(dock.tiles().size(), 6u);
    EXPECT_EQ(dock.shownItems().front().id, more.front().id);
    EXPECT_TRUE(dock.viewAllButton()->isVisible());
    EXPECT_EQ(dock.viewAllButton()->objectName(), QStringLiteral("utilitiesScreenshotViewAll"));
    QTest::qWait(100);  // thumbnails
    saveScreenshot(dock, "utility-recent-dock");

    // Clicking a tile opens it.
    dock.tiles()[1]->click();
    // Tile 1 must open item 1, so tiles keep the order of the published list.
    EXPECT_EQ(captures_.calls, QStringList{QStringLiteral("open ") + more[1].id.toString()});
}

TEST_F(RecentDockTest, TheSheetClosesWhenTheKindRunsEmptyOrTheOwnerChanges) {
    captures_.items = screenshots(7);
    UtilityRecentDock dock(captures_, UtilityMediaKind::screenshot, 600, true);
    dock.show();
    dock.viewAllButton()->click();
    ASSERT_NE(dock.historySheet(), nullptr);
    EXPECT_EQ(dock.historySheet()->objectName(), QStringLiteral("utilitiesScreenshotHistorySheet"));
    EXPECT_NE(dock.historySheet()->findChild<QLabel*>(QStringLiteral("fakeHistoryList")), nullptr);

    // The items stay the same and only the owner differs, so the owner change alone has to close
    // the sheet. The result is polled because a QPointer turns null when its dialog is destroyed,
    // which need not happen inside `publish`.
    captures_.publish(captures_.items, QStringLiteral("another account"));
    ASSERT_TRUE(waitUntil([&] { return dock.historySheet() == nullptr; }));

    dock.viewAllButton()->click();
    ASSERT_NE(dock.historySheet(), nullptr);
    // The owner is the same as in the previous publish, so this time only the lack of screenshots
    // can close the sheet. The list itself is not empty, which shows that emptiness is judged per
    // kind.
    captures_.publish({captureAt(folder_.filePath(QStringLiteral("clip.mp4")), UtilityMediaKind::recording)},
                      QStringLiteral("another account"));
    ASSERT_TRUE(waitUntil([&] { return dock.historySheet() == nullptr; }));
    EXPECT_TRUE(dock.tiles().empty());
    EXPECT_FALSE(dock.emptyLabel()->isHidden());
    EXPECT_EQ(dock.emptyLabel()->text(), QStringLiteral("No screenshots yet"));
}

TEST_F(RecentDockTest, MenusFollowTheKindAndAMissingFileOffersOnlyItsRemoval) {
    const auto shots = screenshots(1);
    // Never written to disk, unlike the other two items; that is all that makes it missing.
    UtilityCaptureItem missing = captureAt(folder_.filePath(QStringLiteral("deleted.png")));
    const UtilityCaptureItem clip = captureAt(folder_.filePath(QStringLiteral("clip.mp4")), UtilityMediaKind::recording, 3725);
    QFile movie(clip.url.toLocalFile());  // any file will do
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.write("not really a movie");
    movie.close();
    captures_.items = {shots.front(), missing, clip};

    UtilityRecentDock screenshotDock(captures_, UtilityMediaKind::screenshot, 600, false);
    UtilityRecentDock recordingDock(captures_, UtilityMediaKind::recording, 600, false);
    EXPECT_EQ(recordingDock.objectName(), QStringLiteral("utilitiesRecordingRecent"));

    // Handed in as the parent of the menus. It is declared after the docks and therefore destroyed
    // before them.
    QWidget host;
    EXPECT_EQ(entriesOf(screenshotDock.makeContextMenu(shots.front(), &host)),
              (QStringList{"Open", "Copy", "Annotate", "Save As…", "Show in Files", "-", "Move to Trash"}));
    // A recording has no "Annotate" entry; the rest matches the screenshot menu.
    EXPECT_EQ(entriesOf(recordingDock.makeContextMenu(clip, &host)),
              (QStringList{"Open", "Copy", "Save As…", "Show in Files", "-", "Move to Trash"}));
    QMenu* gone = screenshotDock.makeContextMenu(missing, &host);
    EXPECT_EQ(entriesOf(gone), QStringList{"Remove missing record"});
    // The fake only notes the call and keeps the item, which is why two screenshot tiles are still
    // expected below.
    gone->actions().front()->trigger();
    EXPECT_EQ(captures_.calls, QStringList{QStringLiteral("removeMissing ") + missing.id.toString()});

    // The missing file's tile is dimmed.
    ASSERT_EQ(screenshotDock.tiles().size(), 2u);
    EXPECT_TRUE(screenshotDock.tiles()[0]->isEnabled());
    EXPECT_FALSE(screenshotDock.tiles()[1]->isEnabled());
    EXPECT_EQ(screenshotDock.tiles()[1]->accessibleName(), QStringLiteral("deleted.png"));
    EXPECT_EQ(screenshotDock.tiles()[1]->accessibleDescription(), QStringLiteral("Open screenshot"));

    // Move to Trash runs the coordinator's removal.
    captures_.calls.clear();
    // `calls` was emptied first, since the earlier "removeMissing" entry would end the wait below
    // at once and break the comparison.
    QMenu* menu = recordingDock.makeContextMenu(clip, &host);
    // Relies on "Move to Trash" being the last entry. The call may arrive after `trigger()` has
    // returned, hence the wait.
    menu->actions().back()->trigger();
    ASSERT_TRUE(waitUntil([&] { return !captures_.calls.isEmpty(); }));
    EXPECT_EQ(captures_.calls, QStringList{QStringLiteral("trash ") + clip.id.toString()});
    recordingDock.resize(600, 100);
    recordingDock.show();
    saveScreenshot(recordingDock, "utility-recent-dock-recording");
}

}  // namespace
}  // namespace brimvale
