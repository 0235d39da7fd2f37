/*
 * Drives a CaptureHistoryView over a coordinator test world, with small files on disk behind its
 * records. The fixture signs in, file() adds captures to the history, and the tests then read what
 * the view offers through its child widgets instead of its internals. Before rows are counted or
 * fetched again after a change, the deferred deletes are flushed, since replaced widgets can still
 * be children of the view until then.
 */
#include "utilities/history/capture_history_view.h"

#include "utilities/coordinator/coordinator_test_world.h"
#include "utilities/history/capture_history_row.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::CoordinatorWorld;

class CaptureHistoryViewTest : public ::testing::Test {
protected:
    CaptureHistoryViewTest() { world.signIn(); }

    // Files `count` captures of `kind` with real files.
    void file(int count, UtilityMediaKind kind) {
        // The names carry the kind and the index, so screenshots and recordings never overwrite
        // each other, while a second call with the same kind writes the same names again. Only
        // recordings get a duration: 61 seconds, which a row shows as 01:01.
        const QString folder = QDir(world.storageRoot()).filePath(QStringLiteral("Elsewhere"));
        QDir().mkpath(folder);
        for (int index = 0; index < count; ++index) {
            const QString path = QDir(folder).filePath(QStringLiteral("%1-%2.bin").arg(int(kind)).arg(index));
            QFile capture(path);
            EXPECT_TRUE(capture.open(QIODevice::WriteOnly));
            capture.write("x");
            capture.close();
            world.history.addCapture(
                kind, QUrl::fromLocalFile(path), 0, 0,
                kind == UtilityMediaKind::recording ? std::optional<double>(61) : std::nullopt);
        }
    }

    std::vector<CaptureHistoryRow*> rows(CaptureHistoryView& view) {
        std::vector<CaptureHistoryRow*> shown;
        // isHidden() asks for the row's own flag. The view is never shown in these tests, so
        // isVisible() would be false for every row.
        for (CaptureHistoryRow* row : view.findChildren<CaptureHistoryRow*>()) {
            if (!row->isHidden()) {
                shown.push_back(row);
            }
        }
        return shown;
    }

    // Null means that no unhidden button of that name exists, which the paging test reads as the
    // last page being reached.
    QPushButton* showMore(CaptureHistoryView& view) {
        for (QPushButton* button : view.findChildren<QPushButton*>(QStringLiteral("showMore"))) {
            if (!button->isHidden()) {
                return button;
            }
        }
        return nullptr;
    }

    CoordinatorWorld world;
};

TEST_F(CaptureHistoryViewTest, PagesByTwentyAndStartsAgainForTheOtherKind) {
    struct Case {
        int captures;
        // The first number is the count before any press, so n numbers stand for n - 1 presses: 45
        // captures show 20, then 40, then the remaining 45.
        std::vector<std::size_t> shownAfterEachPress;
    };
    const Case cases[] = {{20, {20}}, {21, {20, 21}}, {45, {20, 40, 45}}};
    for (const Case& c : cases) {
        // A root folder of its own for each case (Root20, Root21, Root45) keeps the captures of an
        // earlier case out of the counts.
        world.history.clearOwner();
        world.history.configure(QDir(world.folder.filePath(QStringLiteral("Root%1"))).path(),
                                QStringLiteral("owner-1"));
        file(c.captures, UtilityMediaKind::screenshot);
        CaptureHistoryView view(*world.coordinator, world.history, UtilityMediaKind::screenshot);
        for (std::size_t step = 0; step < c.shownAfterEachPress.size(); ++step) {
            // A row dropped with deleteLater() stays a child until this event is delivered, and
            // rows() would count it beside its replacement.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(rows(view).size(), c.shownAfterEachPress[step])
                << c.captures << " captures, step " << step;
            const bool more = step + 1 < c.shownAfterEachPress.size();
            // An assertion and not an expectation, because the click below would otherwise be
            // given a null button.
            ASSERT_EQ(showMore(view) != nullptr, more) << c.captures << " captures, step " << step;
            if (more) {
                QTest::mouseClick(showMore(view), Qt::LeftButton);
            }
        }
        // No recording was filed, so this checks the limit and not the number of rows: after 45
        // screenshots it has grown past one page and must fall back to kPage.
        view.setKind(UtilityMediaKind::recording);
        EXPECT_EQ(view.visibleCount(), CaptureHistoryView::kPage);
    }
}

TEST_F(CaptureHistoryViewTest, AMissingFileOffersOnlyTheRemovalOfItsRecord) {
    file(1, UtilityMediaKind::recording);
    CaptureHistoryView view(*world.coordinator, world.history, UtilityMediaKind::recording);
    ASSERT_EQ(rows(view).size(), 1u);
    CaptureHistoryRow* row = rows(view)[0];
    EXPECT_EQ(row->detailTexts().size(), 2) << "a recording without a size shows its time and duration";
    EXPECT_EQ(row->detailTexts()[1], QStringLiteral("01:01"));
    QMenu* menu = row->makeMenu(&view);
    QStringList names;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            names << action->objectName();
        }
    }
    EXPECT_EQ(names, (QStringList{"Open", "Copy", "Save As…", "Show in Finder", "Move to Trash"}))
        << "no Annotate for a recording";

    // Only the file goes; the record stays in the history, and refresh() makes the view look at
    // the disk again.
    ASSERT_TRUE(QFile::remove(row->item().url.toLocalFile()));
    view.refresh();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fetched again because the flush above may have deleted the row the old pointer named.
    row = rows(view)[0];
    EXPECT_FALSE(row->filePresent());
    EXPECT_EQ(row->detailTexts().last(), QStringLiteral("File unavailable"));
    EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("copyCapture")), nullptr);
    menu = row->makeMenu(&view);
    // Separators count as actions too, so a size of 1 means one entry and nothing around it.
    // Triggering it must empty the history without the event loop running.
    ASSERT_EQ(menu->actions().size(), 1);
    menu->actions()[0]->trigger();
    EXPECT_TRUE(world.history.items().empty());
}

}  // namespace
}  // namespace brimvale
