/*
 * Drives the grid inside a real editor view and checks the results in the document's bytes, in the
 * model's selection and undo count, and in the tiles' pixels. The fixture builds a six-page
 * document and a fresh view for each test and waits until its thumbnails are drawn; the tests on
 * long documents build their own. Rows and page arguments count from zero, while order() returns
 * the numbers printed on the pages, which count from one.
 */
#include "pdf/editor/window/pdf_page_grid.h"

#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "pdf/testsupport/pdf_window_driver.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Members are destroyed in reverse order, so the view goes before the model it refers to, and the
// folder last.
class PDFPageGridDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = testing::makeTextPagesPdf(folder_.path(), 6, QStringLiteral("six.pdf"));
        model_ = std::make_unique<PDFEditorModel>(testing::readFile(path), path);
        view_ = std::make_unique<PDFEditorView>(
            *model_, PDFEditorView::Actions{
                         .save = [](bool) {},
                         .open = [] {},
                         .chooseSavePath = [](const QString&) { return std::optional<QString>(); }});
        // The window must be large enough for all six tiles to lie on screen or one screen below.
        // Rows further down are not requested, and the wait for six drawn tiles would run out.
        view_->resize(1040, 900);
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        view_->findChild<QToolButton*>(QStringLiteral("pagesButton"))->click();
        // Objects passed to deleteLater() are not removed by ordinary event processing here, so
        // their deletion is forced.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(grid().isVisible());
        ASSERT_EQ(grid().count(), 6);
        ASSERT_TRUE(testing::waitUntil([&] { return grid().drawnCount() == 6; }))
            << "the thumbnails never came";
    }
    void TearDown() override {
        // The view goes while the model is still alive, and so does anything it left to
        // deleteLater().
        view_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PDFPageGrid& grid() const { return view_->pageGrid(); }
    // The page numbers the document shows, in page order, as poppler reads them.
    QStringList order() {
        const QString path = folder_.filePath(QStringLiteral("shown.pdf"));
        testing::writeFile(path, model_->snapshot().data);
        QStringList numbers;
        for (int page = 1; page <= model_->document().pageCount; ++page) {
            // The first and last page are the same, so each run extracts a single page; the tool
            // counts from one.
            const QByteArray text =
                testing::runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                  QString::number(page), path, QStringLiteral("-")});
            // Takes the first line, then its second word: a line such as "Page 3" gives "3".
            numbers.append(
                QString::fromUtf8(text).section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 1, 1));
        }
        return numbers;
    }
    // The first page replaces the old selection and the others are toggled onto it, so {2, 3}
    // becomes a plain click on 2 and a Ctrl click on 3. A failed ASSERT here leaves the helper but
    // not the calling test.
    void select(const PageSet& pages) {
        bool first = true;
        for (const int page : pages) {
            model_->selectPage(page, false, !first);
            first = false;
        }
        ASSERT_EQ(model_->selected(), pages);
    }
    bool drop(const QString& text, QPoint point) {
        return testing::PDFWindowDriver(*view_).dropOnGrid(text, point);
    }
    QPoint tile(int row) const { return testing::PDFWindowDriver(*view_).tile(row); }

    QTemporaryDir folder_;
    std::unique_ptr<PDFEditorModel> model_;
    std::unique_ptr<PDFEditorView> view_;
};

TEST_F(PDFPageGridDropTest, DroppedPagesMoveBeforeTheTileOrToTheEnd) {
    select({2, 3});
    EXPECT_TRUE(drop(grid().dragID(), tile(0)));
    EXPECT_EQ(order(), (QStringList{"3", "4", "1", "2", "5", "6"}));
    // The selection follows the pages to their new places, which the second drop below relies on.
    EXPECT_EQ(model_->selected(), (PageSet{0, 1}));
    // Two pages moved together make one undo step.
    EXPECT_EQ(model_->undoCount(), 1);

    // Below the last row: the end.
    const QRect last = grid().visualItemRect(grid().item(5));
    // Twenty points under the last tile there is no index, so the destination is the page count,
    // 6. Printed pages 3 and 4, now rows 0 and 1, go to the end.
    EXPECT_TRUE(drop(grid().dragID(), QPoint(last.center().x(), last.bottom() + 20)));
    EXPECT_EQ(order(), (QStringList{"1", "2", "5", "6", "3", "4"}));
}

TEST_F(PDFPageGridDropTest, ForeignDropsAndDropsThatChangeNothingLeaveTheDocument) {
    select({1, 2});
    const QByteArray before = model_->snapshot().data;
    struct Case {
        const char* what;
        QString text;
        int row;
    };
    // Row 4 would be a real move for pages {1, 2}, so the first two cases show that the identifier
    // is what stops them. The last two carry the right identifier but name places that leave the
    // order as it is: 1 lies inside the block, and 3 is the gap right after it.
    const Case cases[] = {
        {"text from elsewhere", QStringLiteral("hello"), 4},
        {"another grid's pages", QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"), 4},
        {"on its own page", grid().dragID(), 1},
        {"on the page right after it", grid().dragID(), 3},
    };
    for (const Case& c : cases) {
        // The result is not checked, because a drop that changes nothing may still be reported as
        // taken.
        drop(c.text, tile(c.row));
        EXPECT_EQ(model_->snapshot().data, before) << c.what;
        EXPECT_EQ(model_->undoCount(), 0) << c.what;
    }
}

TEST_F(PDFPageGridDropTest, TheContextMenuMovesTheSelectionOneStep) {
    select({1, 4});
    // The highest selected page is 4, so the destination is 4 + 2 = 6, the end. Printed pages 2
    // and 5 gather there in their old order.
    grid().moveLater(4);
    EXPECT_EQ(order(), (QStringList{"1", "3", "4", "6", "2", "5"}));

    select({0, 3});
    const int steps = model_->undoCount();
    // Row 0 is selected too, so the destination works out as -1, and no undo step may come of it.
    grid().moveEarlier(3);
    EXPECT_EQ(model_->undoCount(), steps) << "the first page cannot go earlier";

    // An unselected page is selected alone first.
    grid().moveEarlier(2);
    EXPECT_EQ(model_->selected(), PageSet{1});
    // Row 2 held printed page 4; its destination was 2 - 1 = 1, which puts it before printed page
    // 3.
    EXPECT_EQ(order(), (QStringList{"1", "4", "3", "6", "2", "5"}));
}

TEST_F(PDFPageGridDropTest, AGridShownAgainMarksItsDragsAnew) {
    const QString first = grid().dragID();
    EXPECT_FALSE(QUuid::fromString(first).isNull());
    // Hides the grid; the second toggle shows it again, and showEvent() makes the new identifier.
    model_->togglePageGrid();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    model_->togglePageGrid();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(grid().isVisible());
    EXPECT_NE(grid().dragID(), first);
    // With a page selected, the drop below would move something if the old identifier were still
    // accepted.
    select({0});
    EXPECT_FALSE(drop(first, tile(3))) << "an old identifier is another grid's";
}

// Thumbnails are rendered at twice the points of their box, so a screen of two device pixels per
// point shows every pixel of them; a letter page fills the box's height.
TEST_F(PDFPageGridDropTest, ThumbnailsAreRenderedAtTwiceTheirBox) {
    for (const int row : {0, 5}) {
        // QIcon does not scale a picture up, so asking for 195 by 201 points at ratio 2 gives 390
        // by 402 pixels only if the thumbnail has that many.
        const QPixmap sharp = grid().item(row)->icon().pixmap(PDFPageGrid::kThumbnailSize, 2.0);
        EXPECT_EQ(sharp.size(), PDFPageGrid::kThumbnailPixels) << row;
        EXPECT_EQ(sharp.deviceIndependentSize().toSize(), PDFPageGrid::kThumbnailSize) << row;
        const QImage image = sharp.toImage();
        // The placeholder would fail here: its transparent pixels read as black once the alpha is
        // dropped.
        EXPECT_EQ(QColor(image.pixel(image.width() / 2, 2)), QColor(Qt::white)) << "the page reaches the top";
    }
    EXPECT_EQ(grid().iconSize(), PDFPageGrid::kThumbnailSize);
}

// A selected page is ringed in the highlight colour and keeps its picture: white paper, not a
// tinted one.
TEST_F(PDFPageGridDropTest, ASelectedPageKeepsItsPictureInsideARing) {
    select({1});
    // Lets the tiles repaint with the new selection before the picture is taken.
    QApplication::processEvents();
    const QImage shot = grid().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor highlight = grid().palette().color(QPalette::Highlight);
    const double ratio = shot.devicePixelRatio();
    const auto count = [&](int row) {
        const QRect tile = grid().visualItemRect(grid().item(row));
        // Tile rectangles are in points and the picture in device pixels: at ratio 2, a tile
        // starting at 10 starts at pixel 20.
        const QRect pixels(tile.topLeft() * ratio, tile.size() * ratio);
        int white = 0;
        int ring = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QColor pixel(shot.pixel(x, y));
                // Each comparison adds 0 or 1. The tolerance admits pixels slightly off white,
                // while a tint over the paper would push them out.
                white += pixel.red() > 245 && pixel.green() > 245 && pixel.blue() > 245;
                ring += std::abs(pixel.red() - highlight.red()) < 12 &&
                        std::abs(pixel.green() - highlight.green()) < 12 &&
                        std::abs(pixel.blue() - highlight.blue()) < 12;
            }
        }
        return std::pair(white, ring);
    };
    const auto [selectedWhite, selectedRing] = count(1);
    const auto [plainWhite, plainRing] = count(2);
    // The ring may cover some of the paper, so four fifths of a plain tile's white is enough.
    EXPECT_GT(selectedWhite, plainWhite * 8 / 10) << "the selected page is as white as the others";
    EXPECT_GT(selectedRing, plainRing + 1000) << "a ring marks the selected page";
    testing::keepScreenshot(grid().grab().toImage(), QStringLiteral("pdf-page-grid-selected"));
}

// Hundreds of pages: the grid opens at once at the page being read, and draws only the tiles on
// screen (and the screen below), on the renderer's thread; scrolling draws what comes into view,
// and a grid shown again keeps what it drew.
// A wheel notch moves the grid a useful distance, the one the reader's page view moves: not rows
// at a time, which lose the reader's place.
TEST(PDFPageGrid, AWheelNotchScrollsAsFarAsInTheReader) {
    QTemporaryDir folder;
    const QString path = testing::makeTextPagesPdf(folder.path(), 60, QStringLiteral("sixty.pdf"));
    PDFEditorModel model(testing::readFile(path), path);
    PDFEditorView view(model, PDFEditorView::Actions{
                                  .save = [](bool) {},
                                  .open = [] {},
                                  .chooseSavePath = [](const QString&) { return std::optional<QString>(); }});
    view.resize(1040, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.findChild<QToolButton*>(QStringLiteral("pagesButton"))->click();
    PDFPageGrid& grid = view.pageGrid();
    ASSERT_TRUE(grid.isVisible());
    QScrollBar* bar = grid.verticalScrollBar();
    // The scroll range exists once the tiles are laid out. The notches below need 120 + 240 = 360
    // of it, so the bar does not stop at its end.
    ASSERT_TRUE(testing::waitUntil([&] { return bar->maximum() > 1000; }));
    bar->setValue(0);
    const QPointF at(200, 200);
    for (const int notches : {1, 2}) {
        const int before = bar->value();
        // An empty pixel delta sends the event down the angle path, and a negative angle scrolls
        // down: -240 is two notches, which must raise the bar by 240.
        QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &wheel);
        EXPECT_EQ(bar->value() - before, 120 * notches) << notches << " notches";
    }
    QTest::qWait(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(PDFPageGrid, DrawsOnlyTheTilesOnScreenOpensAtTheCurrentPageAndKeepsThemBetweenShowings) {
    QTemporaryDir folder;
    const QString path = testing::makeTextPagesPdf(folder.path(), 300, QStringLiteral("long.pdf"));
    PDFEditorModel model(testing::readFile(path), path);
    PDFEditorView view(model, PDFEditorView::Actions{
                                  .save = [](bool) {},
                                  .open = [] {},
                                  .chooseSavePath = [](const QString&) { return std::optional<QString>(); }});
    view.resize(1040, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Chosen before the grid opens, and far enough down that opening at the top would fail.
    model.selectPage(249, false, false);
    auto* pages = view.findChild<QToolButton*>(QStringLiteral("pagesButton"));
    pages->click();
    PDFPageGrid& grid = view.pageGrid();
    ASSERT_EQ(grid.count(), 300);
    const auto onScreen = [&](int row) {
        return grid.visualItemRect(grid.item(row)).intersects(grid.viewport()->rect());
    };
    // Being on screen is not enough: the pixel near the tile's top must be white, which the
    // transparent placeholder is not.
    ASSERT_TRUE(testing::waitUntil([&] {
        return onScreen(249) &&
               grid.item(249)
                       ->icon()
                       .pixmap(PDFPageGrid::kThumbnailSize)
                       .toImage()
                       .pixelColor(PDFPageGrid::kThumbnailSize.width() / 2, 4) == QColor(Qt::white);
    })) << "the grid did not open at the page being read, drawn: on screen "
        << onScreen(249) << ", drawn " << grid.drawnCount() << ", first visible "
        << (grid.visibleRows().empty() ? -1 : grid.visibleRows().front()) << ", page " << model.page();
    const std::vector<int> visible = grid.visibleRows();
    ASSERT_TRUE(testing::waitUntil([&] { return grid.drawnCount() >= static_cast<int>(visible.size()); }));
    // Gives surplus tiles time to arrive, as the limits below would otherwise pass too early.
    QTest::qWait(200);
    // The rows on screen and one screen below; never the hundreds further on.
    EXPECT_LE(grid.drawnCount(), static_cast<int>(visible.size()) + 8) << "tiles off screen were drawn";
    // A fixed limit as well, since the one above would also hold if visibleRows() wrongly returned
    // every page.
    EXPECT_LT(grid.drawnCount(), 60);

    grid.scrollToTop();
    ASSERT_TRUE(testing::waitUntil([&] {
        return grid.item(0)
                   ->icon()
                   .pixmap(PDFPageGrid::kThumbnailSize)
                   .toImage()
                   .pixelColor(PDFPageGrid::kThumbnailSize.width() / 2, 4) == QColor(Qt::white);
    })) << "scrolling did not draw the tiles that came into view";
    // Taken before hiding, to compare with the count after the grid is shown again.
    const int drawn = grid.drawnCount();

    pages->click();
    ASSERT_FALSE(grid.isVisible());
    pages->click();
    ASSERT_TRUE(grid.isVisible());
    QTest::qWait(200);
    // More tiles may have arrived meanwhile, so the count may grow but not fall.
    EXPECT_GE(grid.drawnCount(), drawn) << "a grid shown again drew its tiles afresh";
    // Reopening scrolls back to page 249, so a rebuilt grid would have no reason to draw row 0;
    // its picture must be the one kept from before.
    EXPECT_EQ(grid.item(0)
                  ->icon()
                  .pixmap(PDFPageGrid::kThumbnailSize)
                  .toImage()
                  .pixelColor(PDFPageGrid::kThumbnailSize.width() / 2, 4),
              QColor(Qt::white));
    testing::keepScreenshot(view.grab().toImage(), QStringLiteral("pdf-page-grid-long"));
}

}  // namespace
}  // namespace brimvale
