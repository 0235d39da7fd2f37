/*
 * Exercises the results view through a real window: a small tree is written to disk, scanned, and
 * shown, then driven by mouse clicks on the list, the map, the path strip and the buttons, or by
 * direct calls. Results are read back from the view's accessors, the list model, labels found by
 * object name, and the files on disk. The first three tests need no window and check pure
 * calculations for tile labels, colours, card width and the failure message. The others share a
 * fixture whose trash operation counts down as it returns, so a test raises that counter before it
 * starts a move and the teardown can wait for it to reach zero.
 */
#include "disk/views/zizuz_ozar_results_view.h"

#include "disk/views/disk_byte_text.h"
#include "disk/views/zizuz_ozar_item_list.h"
#include "disk/views/zizuz_ozar_style.h"
#include "disk/views/zizuz_ozar_tile_map.h"
#include "disk/zizuzozar/zizuz_ozar_scanner.h"
#include "platform/files/item_revealer.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace brimvale {
namespace {

TEST(ZizuzOzarTileLabelsTest, WhatATileShowsFollowsItsSize) {
    // Field order matters, because the table below fills the cases by position: the size, the
    // three flags, then the three measures.
    struct Case {
        QSizeF size;
        bool labels, symbol, sizeText;
        qreal base, sizeTextSize, inset;
    };
    // The pairs sit on either side of a limit. Width 55 shows no name and 56 does; 64 gives no
    // symbol and 65 does. Height counts too: 91 x 66 is wide enough for a symbol but stays without
    // one. The base size is a seventh of the width where nothing else limits it, so 90 / 7 =
    // 12.857 and 91 / 7 = 13; 200 / 7 = 28.57 is held at 26, and 55 stays at 12. The size text is
    // 0.8 of the base, 26 giving 20.8, but not under 10: 12 would give 9.6.
    const Case cases[] = {
        {{55, 300}, false, false, false, 12, 10, 3},  {{56, 22}, true, false, false, 12, 10, 3},
        {{64, 200}, true, false, true, 12, 10, 3},    {{65, 80}, true, true, true, 12, 10, 3},
        {{200, 200}, true, true, true, 26, 20.8, 10}, {{90, 66}, true, false, true, 12.857142857142858, 10.285714285714286, 3},
        {{91, 66}, true, false, true, 13, 10.4, 10},   {{100, 40}, true, false, false, 12, 10, 3},
    };
    for (const Case& c : cases) {
        // Names the tile size in any failure of this round, as the cases share the same lines of
        // checks.
        SCOPED_TRACE(::testing::Message() << c.size.width() << " x " << c.size.height());
        const auto labels = ZizuzOzarTileLabels::forSize(c.size);
        EXPECT_EQ(labels.labels, c.labels);
        EXPECT_EQ(labels.symbol, c.symbol);
        EXPECT_EQ(labels.sizeText, c.sizeText);
        // The two font sizes come from divisions such as 90 / 7, so they are compared with a
        // tolerance; the inset is one of the plain values 3 or 10 and is compared exactly.
        EXPECT_NEAR(labels.baseSize, c.base, 1e-9);
        EXPECT_NEAR(labels.sizeTextSize, c.sizeTextSize, 1e-9);
        EXPECT_EQ(labels.inset, c.inset);
    }
}

TEST(ZizuzOzarResultsLayoutTest, ColoursRepeatAndTheListCardKeepsItsBounds) {
    // The palette repeats after six colours, so index 6 is index 0 again and index 5 is the last
    // one before the repeat.
    EXPECT_EQ(zizuzOzarTileColor(6), zizuzOzarTileColor(0));
    EXPECT_EQ(zizuzOzarTileColor(5), QColor::fromRgbF(0.36F, 0.42F, 0.49F));
    EXPECT_NE(zizuzOzarTileColor(1), zizuzOzarTileColor(0));
    // The middle case shows the proportion, a quarter: 800 gives 200. The same quarter would make
    // 100 of 400 and 500 of 2000, so these two cases show the lower bound of 156 and the upper
    // bound of 280.
    EXPECT_EQ(ZizuzOzarResultsView::listCardWidth(400), 156);
    EXPECT_EQ(ZizuzOzarResultsView::listCardWidth(800), 200);
    EXPECT_EQ(ZizuzOzarResultsView::listCardWidth(2000), 280);
}

TEST(ZizuzOzarResultsLayoutTest, TheFailureReportCountsAllAndListsThree) {
    using ZizuzOzarTrash::Reason;
    // Five failures, so the count in the message differs from the number of lines listed. The
    // first name carries markup, which has to come out unchanged, and the second has a system
    // reason, whose text is used as it stands.
    const std::vector<ZizuzOzarTrash::Failure> failures{
        {QStringLiteral("a <b>1</b>"), Reason::changed()},
        {QStringLiteral("b"), Reason::system(QStringLiteral("Permission denied"))},
        {QStringLiteral("c"), Reason::changed()},
        {QStringLiteral("d"), Reason::changed()},
        {QStringLiteral("e"), Reason::changed()}};
    // The count is 5, yet the lines stop after "c": "d" and "e" are counted without being named.
    EXPECT_EQ(ZizuzOzarResultsView::failureMessage(failures),
              QStringLiteral("Could not remove · 5\n"
                             "a <b>1</b> — The item changed since the scan.\n"
                             "b — Permission denied\n"
                             "c — The item changed since the scan."));
}

// A scanned tree of the test's own:
//   big/inner/x (600 KB), big/y (50 KB), many/f00…f13 (14 files from 56 KB down to 4 KB), a.bin (120 KB),
//   b.bin (80 KB), c.bin (60 KB), empty/, zeros/nothing (0 bytes).
class ZizuzOzarResultsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = work_.path() + QStringLiteral("/tree");
        write(QStringLiteral("big/inner/x"), 600'000);
        write(QStringLiteral("big/y"), 50'000);
        for (int i = 0; i < 14; ++i) {
            // The number is padded to two digits, f00 to f13. Sizes fall by 4096 bytes a file,
            // from 4096 * 14 = 57,344 down to 4096, so no two are equal and the order by size is
            // unambiguous.
            write(QStringLiteral("many/f%1").arg(i, 2, 10, QLatin1Char('0')), 4096 * (14 - i));
        }
        write(QStringLiteral("a.bin"), 120'000);
        write(QStringLiteral("b.bin"), 80'000);
        write(QStringLiteral("c.bin"), 60'000);
        ASSERT_TRUE(QDir().mkpath(root_ + QStringLiteral("/empty")));
        write(QStringLiteral("zeros/nothing"), 0);
        // The scan comes last because the result describes the tree as it is at this moment; files
        // written afterwards are not in it.
        result_ = std::make_shared<ZizuzOzarScanResult>(ZizuzOzarScanner::scan(root_, [](int) {}));
    }
    void TearDown() override {
        // The view goes first, then the wait. The wrapped trash operation holds a pointer to this
        // fixture and lowers its counter, so the fixture must outlive a move that is still
        // running.
        view_.reset();
        // A move still running ends before the tree and the Trash go away.
        ASSERT_TRUE(testing::waitUntil([&] { return pendingMoves_ == 0; }));
    }

    void write(const QString& relative, int bytes) {
        const QString file = root_ + u'/' + relative;
        // Creates the parent folders first, so a caller can name a nested path such as
        // "big/inner/x" directly.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        testing::writeFile(file, QByteArray(bytes, 'z'));
    }

    // Looks a path up in the scan result, not on disk, so it still finds an item that has since
    // been moved or replaced. A name that is not found leaves the walk where it was, and the check
    // at the end reports the mismatch.
    ZizuzOzarNode node(const QString& relative) const {
        ZizuzOzarNode at = result_->root;
        for (const QString& name : relative.split(u'/', Qt::SkipEmptyParts)) {
            for (const ZizuzOzarNode& child : at.children()) {
                if (child.name() == name) {
                    at = child;
                    // Has to follow the assignment at once: the loop was started on the children
                    // of the node that has just been replaced.
                    break;
                }
            }
        }
        EXPECT_EQ(at.name(), relative.section(u'/', -1)) << relative.toStdString();
        return at;
    }

    void makeView(ZizuzOzarResultsView::TrashOperation trash = ZizuzOzarTrash::moveToTrash) {
        // Wraps the given operation so that the counter drops once it has returned, whichever
        // operation a test passes. A test that starts a move raises the counter by one beforehand;
        // without that it would end at -1 and the teardown would wait for zero in vain.
        auto counted = [this, trash = std::move(trash)](const std::vector<ZizuzOzarNode>& nodes) {
            auto report = trash(nodes);
            --pendingMoves_;
            return report;
        };
        // The volume name contains markup so that a test can check that the path strip carries it
        // literally.
        view_ = std::make_unique<ZizuzOzarResultsView>(result_, QStringLiteral("Backup <i>disk</i>"), revealer_, nullptr,
                                                       std::move(counted));
        view_->resize(1000, 640);
        view_->show();
        // The tests click at positions taken from the laid-out list and map and check visibility,
        // so the window has to be on screen first. A failure here ends this helper, not the test
        // that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    }

    ZizuzOzarItemList* list() { return view_->findChild<ZizuzOzarItemList*>(); }
    ZizuzOzarTileMap* map() { return view_->findChild<ZizuzOzarTileMap*>(); }
    QStringList rowNames() {
        QStringList names;
        auto& model = list()->listModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            names << model.index(row).data().toString();
        }
        return names;
    }
    void clickCheckBox(const QString& name) {
        auto& model = list()->listModel();
        // The row is found by node, not by a fixed index, so the click does not depend on how the
        // items are sorted.
        const auto row = model.rowOf(node(name));
        ASSERT_TRUE(row.has_value()) << name.toStdString();
        const QRect rect = list()->visualRect(model.index(*row));
        // The rectangle of a row is in viewport coordinates, which is why the click goes to the
        // viewport and not to the list itself.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, ZizuzOzarItemList::checkBoxRect(rect).center());
    }
    void doubleClickRow(const QString& name) {
        auto& model = list()->listModel();
        const auto row = model.rowOf(node(name));
        ASSERT_TRUE(row.has_value()) << name.toStdString();
        const QPoint at = list()->visualRect(model.index(*row)).center();
        // As a mouse sends it: a click, then the second press as a double click, then its release.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        // The row's centre is used for all three events, away from the check box, so opening a
        // folder is not mixed up with marking it.
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, at);
    }
    // Looks the child up afresh on each try, since message boxes appear some time after the click
    // that causes them. After a timeout it records a failure and returns what it last found,
    // possibly null, so callers check the pointer before using it.
    template <typename T>
    T* waitForChild(const QString& name) {
        T* found = nullptr;
        EXPECT_TRUE(testing::waitUntil([&] {
            found = view_->findChild<T*>(name);
            return found != nullptr && found->isVisible();
        })) << name.toStdString();
        return found;
    }
    void shot(const char* name) {
        // Lets pending layout and paint events run, so the picture shows the state the test has
        // just reached.
        QApplication::processEvents();
        testing::keepScreenshot(view_->grab().toImage(), QString::fromLatin1(name));
    }

    // Declared ahead of the other members, so it is set up before them and destroyed after them,
    // the temporary tree and the view included.
    testing::TemporaryHome home_;
    QTemporaryDir work_;
    QString root_;
    std::shared_ptr<ZizuzOzarScanResult> result_;
    std::shared_ptr<FakeItemRevealer> revealer_ = std::make_shared<FakeItemRevealer>();
    std::unique_ptr<ZizuzOzarResultsView> view_;
    // Atomic because the trash operation runs on another thread while the test's thread reads the
    // count.
    std::atomic<int> pendingMoves_ = 0;
};

TEST_F(ZizuzOzarResultsViewTest, TheRootShowsItsLargestItemsAsTilesAndTheRestGrouped) {
    makeView();
    ASSERT_TRUE(view_->folder().has_value());
    const auto& folder = *view_->folder();
    EXPECT_TRUE(view_->ancestors().empty());
    EXPECT_FALSE(view_->findChild<QToolButton*>(QStringLiteral("zizuzOzarParentFolder"))->isVisible());
    // The largest item is focused; the empty and zero-byte folders get no tile.
    EXPECT_EQ(view_->focused(), folder.items().front().node);
    EXPECT_EQ(folder.items().front().node.name(), QStringLiteral("big"));
    QStringList expected;
    // The expected rows are the items that have a tile, in folder order, followed by a single
    // "Other items" row if some are left over. The empty folder and the zero-byte one are left
    // over here.
    for (int i = 0; i < folder.tileCount(); ++i) {
        expected << folder.items()[static_cast<std::size_t>(i)].node.name();
    }
    if (folder.tileCount() < static_cast<int>(folder.items().size())) {
        expected << QStringLiteral("Other items");
    }
    EXPECT_EQ(rowNames(), expected);
    EXPECT_EQ(map()->tileRects().size(), static_cast<std::size_t>(folder.tileCount()));
    EXPECT_EQ(view_->findChild<QLabel*>(QStringLiteral("zizuzOzarAnalyzed"))->text(),
              QStringLiteral("Analyzed ") + zizuzOzarSizeText(result_->root.bytes()));
    EXPECT_EQ(view_->findChild<QLabel*>(QStringLiteral("zizuzOzarMapSize"))->text(),
              zizuzOzarSizeText(result_->root.bytes()));
    EXPECT_EQ(view_->findChild<QLabel*>(QStringLiteral("zizuzOzarRootSymbol"))->property("symbol").toString(),
              QStringLiteral("externaldrive"));
    EXPECT_FALSE(view_->findChild<QLabel*>(QStringLiteral("zizuzOzarUnreadableNotice"))->isVisible());
    EXPECT_FALSE(view_->findChild<QPushButton*>(QStringLiteral("zizuzOzarDelete"))->isEnabled());

    // The map's contrast: the white tile names stand out on their colours.
    const QImage image = view_->grab().toImage();
    const QRectF first = map()->tileRects().front();
    // The tile's rectangle is in map coordinates while the image is of the whole view, so the
    // corner is mapped first. The offset of 8 moves the sample inside the tile, to where its name
    // is drawn.
    const QRect label(map()->mapTo(view_.get(), first.topLeft().toPoint()) + QPoint(8, 8), QSize(60, 30));
    EXPECT_GE(testing::areaContrast(image, label).ratio, 4.5);
    shot("zizuz-ozar-results-root");

    // "Show in Finder" with nothing marked shows the focused item; a click on a tile focuses it.
    QTest::mouseClick(view_->findChild<QPushButton*>(QStringLiteral("zizuzOzarShowInFinder")), Qt::LeftButton);
    ASSERT_EQ(revealer_->batches.size(), 1u);
    EXPECT_EQ(revealer_->batches.back(), QStringList{root_ + QStringLiteral("/big")});
    // Tiles, list rows and folder items share one index for the items that have tiles, so the
    // third tile must focus item 2 and select row 2.
    const QRectF third = map()->tileRects()[2];
    QTest::mouseClick(map(), Qt::LeftButton, {}, third.center().toPoint());
    EXPECT_EQ(view_->focused(), folder.items()[2].node);
    EXPECT_EQ(list()->currentIndex().row(), 2);
}

TEST_F(ZizuzOzarResultsViewTest, FoldersOpenAndTheWayBackFocusesWhereTheUserCameFrom) {
    makeView();
    // A double click on a file row does nothing; on a folder row it opens the folder.
    clickCheckBox(QStringLiteral("a.bin"));
    // The mark is set here so that there is something to lose when the folder changes further
    // down.
    ASSERT_EQ(view_->checked().size(), 1u);
    doubleClickRow(QStringLiteral("a.bin"));
    EXPECT_TRUE(view_->ancestors().empty());
    doubleClickRow(QStringLiteral("big"));
    ASSERT_EQ(view_->ancestors().size(), 1u);
    EXPECT_EQ(view_->folder()->node(), node(QStringLiteral("big")));
    EXPECT_TRUE(view_->checked().empty()) << "marks never survive a change of folder";
    // The map's double click opens a folder tile.
    const auto rects = map()->tileRects();
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(view_->folder()->items().front().node, node(QStringLiteral("big/inner")));
    QTest::mouseDClick(map(), Qt::LeftButton, {}, rects.front().center().toPoint());
    ASSERT_EQ(view_->ancestors().size(), 2u);
    EXPECT_EQ(view_->folder()->node(), node(QStringLiteral("big/inner")));
    EXPECT_EQ(view_->findChild<QLabel*>(QStringLiteral("zizuzOzarMapSymbol"))->property("symbol").toString(),
              QStringLiteral("folder"));
    shot("zizuz-ozar-results-nested");

    // Back one level: "inner" is focused. The root component: "big" is focused.
    QTest::mouseClick(view_->findChild<QToolButton*>(QStringLiteral("zizuzOzarParentFolder")), Qt::LeftButton);
    EXPECT_EQ(view_->folder()->node(), node(QStringLiteral("big")));
    EXPECT_EQ(view_->focused(), node(QStringLiteral("big/inner")));
    // Goes down to "inner" again so that the root is two levels up. The jump then has to focus
    // "big", the child of the root on the path, and not "inner", the folder being left.
    QTest::mouseDClick(map(), Qt::LeftButton, {}, map()->tileRects().front().center().toPoint());
    auto* root = waitForChild<QWidget>(QStringLiteral("zizuzOzarPathComponent.0"));
    ASSERT_TRUE(root);
    auto* rootButton = root->findChild<QToolButton*>();
    ASSERT_TRUE(rootButton);
    EXPECT_EQ(rootButton->text(), QStringLiteral("Backup <i>disk</i>"));
    QTest::mouseClick(rootButton, Qt::LeftButton);
    EXPECT_TRUE(view_->ancestors().empty());
    EXPECT_EQ(view_->focused(), node(QStringLiteral("big")));
    // Out of range does nothing.
    view_->goToAncestor(5);
    // The view is at the root with no ancestors, so neither index names one, and the folder must
    // stay as it is.
    view_->goToAncestor(-1);
    EXPECT_EQ(view_->folder()->node(), result_->root);
}

TEST_F(ZizuzOzarResultsViewTest, OtherItemsOpenWhenTheWayBackFocusesOneAndEmptyFoldersShowNothing) {
    makeView();
    view_->openFolder(node(QStringLiteral("many")));
    const auto& folder = *view_->folder();
    ASSERT_EQ(folder.items().size(), 14u);
    ASSERT_LT(folder.tileCount(), 14);
    EXPECT_FALSE(view_->showingOtherItems());
    EXPECT_EQ(list()->listModel().rowCount(), folder.tileCount() + 1) << "other rows exist only while open";
    // Copied, not referenced: going to the parent replaces the folder that owns this item.
    const ZizuzOzarNode small = folder.items().back().node;
    view_->goToParent();
    view_->showFolder(node(QStringLiteral("many")), small);
    EXPECT_TRUE(view_->showingOtherItems());
    // All 14 items plus the "Other items" row. That row sits between the tiled items and the rest
    // and pushes the rest down by one, so the smallest item, index 13, is at row 14.
    EXPECT_EQ(list()->listModel().rowCount(), 15);
    EXPECT_EQ(list()->currentIndex().row(), 14);
    shot("zizuz-ozar-results-other-items");

    view_->goToParent();
    view_->openFolder(node(QStringLiteral("empty")));
    // A folder without items has no "Other items" row either. "zeros" below differs: its one item
    // has no bytes and so no tile, which leaves just the group row, and nothing is focused.
    EXPECT_EQ(list()->listModel().rowCount(), 0);
    EXPECT_FALSE(view_->focused().has_value());
    view_->goToParent();
    view_->openFolder(node(QStringLiteral("zeros")));
    EXPECT_EQ(view_->folder()->tileCount(), 0);
    EXPECT_EQ(rowNames(), QStringList{QStringLiteral("Other items")});
    EXPECT_FALSE(view_->focused().has_value());
    shot("zizuz-ozar-results-empty-map");
}

TEST_F(ZizuzOzarResultsViewTest, MarkedItemsGoToTheTrashAndAChangedOneStaysWithItsReason) {
    makeView();
    // Taken from the scan before the move; the folder's total afterwards must be this less the two
    // items that went. "c.bin" stays counted.
    const std::int64_t before = result_->root.bytes();
    const std::int64_t a = node(QStringLiteral("a.bin")).bytes();
    const std::int64_t b = node(QStringLiteral("b.bin")).bytes();
    clickCheckBox(QStringLiteral("a.bin"));
    clickCheckBox(QStringLiteral("b.bin"));
    clickCheckBox(QStringLiteral("c.bin"));
    ASSERT_EQ(view_->checked().size(), 3u);
    EXPECT_EQ(view_->findChild<QLabel*>(QStringLiteral("zizuzOzarSelectionStatus"))->text(),
              QStringLiteral("Selected items · 3"));
    shot("zizuz-ozar-results-marked");
    // "Show in Finder" with marks shows all of them in one request, in the order they were marked.
    QTest::mouseClick(view_->findChild<QPushButton*>(QStringLiteral("zizuzOzarShowInFinder")), Qt::LeftButton);
    ASSERT_EQ(revealer_->batches.size(), 1u);
    EXPECT_EQ(revealer_->batches.back(), (QStringList{root_ + QStringLiteral("/a.bin"), root_ + QStringLiteral("/b.bin"),
                                                      root_ + QStringLiteral("/c.bin")}));

    // c.bin is replaced after the scan.
    ASSERT_TRUE(QFile::remove(root_ + QStringLiteral("/c.bin")));
    // The new file has the name and length of the scanned one, so neither of these can give the
    // change away; the move has to notice it by something else.
    write(QStringLiteral("c.bin"), 60'000);

    QTest::mouseClick(view_->findChild<QPushButton*>(QStringLiteral("zizuzOzarDelete")), Qt::LeftButton);
    auto* confirm = waitForChild<QMessageBox>(QStringLiteral("zizuzOzarConfirmDeletion"));
    ASSERT_TRUE(confirm);
    // The question reads in the body, where no window manager clips it.
    EXPECT_EQ(confirm->text(), QStringLiteral("Move selected items to Trash?"));
    EXPECT_EQ(confirm->informativeText(), QStringLiteral("Selected items · 3"));
    testing::keepScreenshot(confirm->grab().toImage(), QStringLiteral("zizuz-ozar-confirm-deletion"));
    // Raised before the click that starts the move, so the teardown waits for it even if an
    // assertion ends the test early.
    ++pendingMoves_;
    QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("zizuzOzarConfirmMove")), Qt::LeftButton);
    // The alert is shown once the move has finished, so waiting for it also waits for the result,
    // and the checks below see the final state.
    auto* failures = waitForChild<QMessageBox>(QStringLiteral("zizuzOzarTrashFailures"));
    ASSERT_TRUE(failures);
    EXPECT_FALSE(view_->isMovingToTrash());
    EXPECT_EQ(failures->text(), QStringLiteral("Some items could not be moved to Trash"));
    EXPECT_EQ(failures->informativeText(), QStringLiteral("Could not remove · 1\nc.bin — The item changed since the scan."));
    EXPECT_EQ(failures->textFormat(), Qt::PlainText);
    testing::keepScreenshot(failures->grab().toImage(), QStringLiteral("zizuz-ozar-trash-failures"));
    failures->close();

    EXPECT_FALSE(QFileInfo::exists(root_ + QStringLiteral("/a.bin")));
    EXPECT_FALSE(QFileInfo::exists(root_ + QStringLiteral("/b.bin")));
    EXPECT_TRUE(QFileInfo::exists(root_ + QStringLiteral("/c.bin")));
    // Items that moved lose their mark, while the one that failed keeps it.
    ASSERT_EQ(view_->checked().size(), 1u);
    EXPECT_EQ(view_->checked().front(), node(QStringLiteral("c.bin")));
    EXPECT_FALSE(rowNames().contains(QStringLiteral("a.bin")));
    EXPECT_FALSE(rowNames().contains(QStringLiteral("b.bin")));
    EXPECT_TRUE(rowNames().contains(QStringLiteral("c.bin")));
    EXPECT_EQ(view_->folder()->bytes(), before - a - b);
    EXPECT_EQ(view_->findChild<QLabel*>(QStringLiteral("zizuzOzarAnalyzed"))->text(),
              QStringLiteral("Analyzed ") + zizuzOzarSizeText(before - a - b));
    shot("zizuz-ozar-results-after-trash");
}

TEST_F(ZizuzOzarResultsViewTest, AMoveDisablesThePageAndASecondMoveWaits) {
    // Holds the move open until the test lets it go, which makes the state during a move
    // observable without relying on timing.
    struct Gate {
        std::mutex mutex;
        std::condition_variable wake;
        bool open = false;
        int calls = 0;
    };
    // Shared with the operation, so the gate lives as long as either the test or a running move
    // still needs it.
    auto gate = std::make_shared<Gate>();
    makeView([gate](const std::vector<ZizuzOzarNode>& nodes) {
        std::unique_lock lock(gate->mutex);
        ++gate->calls;
        // The condition is checked under the lock, so a gate opened before the wait begins is not
        // missed, and a spurious wake-up does not let the move through.
        gate->wake.wait(lock, [&] { return gate->open; });
        // Reports all nodes as moved and no failures without touching the disk, since what matters
        // here is how the view behaves.
        return ZizuzOzarTrash::Report{nodes, {}};
    });
    // A copy of the node, because the view's own focus changes when the move ends.
    const ZizuzOzarNode focused = *view_->focused();
    view_->setChecked(focused, true);
    // Raised once although the move is requested twice: the second request must not reach the
    // operation.
    ++pendingMoves_;
    view_->moveCheckedToTrash();
    EXPECT_TRUE(view_->isMovingToTrash());
    EXPECT_FALSE(view_->isEnabled());
    EXPECT_EQ(view_->findChild<QLabel*>(QStringLiteral("zizuzOzarSelectionStatus"))->text(),
              QStringLiteral("Moving items to Trash…"));
    // Made while the first move is held at the gate. If it started a second one, the call count at
    // the end would be 2.
    view_->moveCheckedToTrash();
    view_->focus(node(QStringLiteral("a.bin")));
    EXPECT_EQ(view_->focused(), focused) << "nothing responds during a move";
    {
        // The checks since the move began do not end the test when they fail, so the gate is
        // opened in any case and the move can finish.
        std::lock_guard lock(gate->mutex);
        gate->open = true;
        gate->wake.notify_all();
    }
    ASSERT_TRUE(testing::waitUntil([&] { return !view_->isMovingToTrash(); }));
    // Read without the lock, as the move has ended by now and nothing else changes the count.
    EXPECT_EQ(gate->calls, 1);
    EXPECT_TRUE(view_->isEnabled());
    // The moved focus passes to the largest remaining tile; no failures, no alert.
    EXPECT_EQ(view_->focused(), view_->folder()->items().front().node);
    // The focus was "big", the largest item. With it gone the first item is "many", whose files
    // add up to 4096 * 105 = 430,080 bytes, against 120,000 for "a.bin".
    EXPECT_NE(view_->focused(), focused);
    EXPECT_TRUE(view_->trashFailures().empty());
    EXPECT_EQ(view_->findChild<QMessageBox*>(QStringLiteral("zizuzOzarTrashFailures")), nullptr);
}

}  // namespace
}  // namespace brimvale
