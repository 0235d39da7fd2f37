/*
 * Renders small hand-written PDFs in a real editor window and judges the page view by its pixels,
 * page rectangles, scroll positions and page number. Builders such as bluePage and letterPage give
 * the bytes, ShownReader puts them on screen, and the tests then set the zoom or send input
 * through the model and view. Painting happens in the event loop, so the drawing tests first wait
 * for largestDrawing() to rise above zero and then a little longer before they grab the viewport.
 */
#include "pdf/editor/window/pdf_page_view.h"

#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/editor/window/pdf_page_grid.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

// One page of `box` (and `extra` page entries) filled blue, written by hand; the readers rebuild
// its cross-reference table.
QByteArray bluePage(const QByteArray& box, const QByteArray& extra = {}) {
    // The rectangle reaches 100000 units each way from the origin, so the boxes used here are
    // covered wholly, wherever their corners lie, and any pixel of the page can be tested for
    // blue.
    const QByteArray content = "0 0 1 rg -100000 -100000 200000 200000 re f";
    return "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
           "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox " +
           box + " " + extra +
           " /Contents 4 0 R /Resources << >> >> endobj\n"
           "4 0 obj << /Length " +
           QByteArray::number(content.size()) + " >> stream\n" + content +
           "\nendstream endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
}

// The reader of an editor window on screen, over `data`.
class ShownReader {
public:
    // The save path callback answers nullopt, as if no path had been chosen, and the save and open
    // callbacks do nothing.
    explicit ShownReader(const QByteArray& data, const QString& path = QStringLiteral("page.pdf"))
        : model(data, path),
          view(model, PDFEditorView::Actions{
                          .save = [](bool) {},
                          .open = [] {},
                          .chooseSavePath = [](const QString&) { return std::optional<QString>(); }}) {
        view.resize(900, 700);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    PDFPageView& reader() { return view.pageView(); }
    // On a page larger than the view this is the centre of the part on screen, since the page is
    // cut to the viewport first. The grab is in device pixels, so the point is scaled: (400, 300)
    // becomes (800, 600) at a ratio of 2.
    QColor centreOfPage() {
        const QRectF page = reader().pageRectInViewport(0).intersected(QRectF(reader().viewport()->rect()));
        const QImage shot = reader().viewport()->grab().toImage();
        return shot.pixelColor((page.center() * shot.devicePixelRatio()).toPoint());
    }

    // Declared before the view, which is built on a reference to it: members are made in this
    // order and destroyed in reverse, so the model outlives the view.
    PDFEditorModel model;
    PDFEditorView view;
};

// Even without its UserUnit the page has 14400 x 14400 = 207,360,000 pixels at 100 %, over the
// kPixelBudget of 16,777,216, so paintEvent must render only a part.
TEST(PDFPageView, AGiantPageAtFullSizeDrawsOnlyWhatIsOnScreen) {
    ShownReader shown(bluePage("[0 0 14400 14400]", "/UserUnit 75"));
    shown.model.setZoom(1.0);
    ASSERT_TRUE(testing::waitUntil([&] { return shown.reader().largestDrawing() > 0; }));
    QTest::qWait(100);
    const QSize viewport = shown.reader().viewport()->size();
    // The two spare pixels each way allow for toAlignedRect(), which rounds the visible part
    // outwards. largestDrawing() never falls, so one oversized drawing at any earlier moment fails
    // this too.
    EXPECT_LE(shown.reader().largestDrawing(), qint64{viewport.width() + 2} * (viewport.height() + 2))
        << "more than the screen's worth of a page was drawn";
    EXPECT_EQ(shown.centreOfPage(), QColor(0, 0, 255));
    // Scrolled on, the part now on screen is drawn too.
    shown.reader().verticalScrollBar()->setValue(5000);
    QTest::qWait(50);
    EXPECT_EQ(shown.centreOfPage(), QColor(0, 0, 255));
}

TEST(PDFPageView, TinyAndInvertedPagesAreDrawn) {
    const struct {
        QByteArray box;
        const char* why;
    } cases[] = {
        {"[0 0 3 3]", "three points square"},
        {"[612 792 0 0]", "the box's corners the wrong way round"},
    };
    for (const auto& c : cases) {
        ShownReader shown(bluePage(c.box));
        // No zoom means Fit Width, which enlarges the three-point page to the view; at 1.0 the
        // same page is a mere 3 x 3 pixels.
        for (const std::optional<double> zoom : {std::optional<double>(), std::optional<double>(1.0)}) {
            shown.model.setZoom(zoom);
            // On the second zoom the count is already above zero from the first, so this returns
            // at once and the wait below gives the repaint its time.
            ASSERT_TRUE(testing::waitUntil([&] { return shown.reader().largestDrawing() > 0; })) << c.why;
            QTest::qWait(50);
            EXPECT_EQ(shown.centreOfPage(), QColor(0, 0, 255)) << c.why;
        }
    }
}

// A letter page with a line of text near its top and a red square near its bottom, in the box
// `box` (corners given either way round), or in one its page tree gives it.
QByteArray letterPage(const QByteArray& box, const QByteArray& inherited = {}) {
    // A box away from the origin gets its content moved along.
    const QByteArray shift = box.startsWith("[712") ? "1 0 0 1 100 100 cm "
                             : box.contains("-692") ? "1 0 0 1 -512 -692 cm "
                                                    : "";
    // The shift comes first, so it moves both text and square. For [712 892 100 100] the lower
    // left corner is (100, 100), and the text at (72, 700) lands at (172, 800), the same place
    // within the page.
    const QByteArray content =
        shift + "BT /F1 36 Tf 72 700 Td (Hello, reader) Tj ET 1 0 0 rg 72 72 100 100 re f";
    return "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 " +
           inherited +
           " >> endobj\n"
           "3 0 obj << /Type /Page /Parent 2 0 R " +
           (box.isEmpty() ? QByteArray() : "/MediaBox " + box) +
           " /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >> endobj\n"
           "4 0 obj << /Length " +
           QByteArray::number(content.size()) + " >> stream\n" + content +
           "\nendstream endobj\n5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
           "trailer << /Root 1 0 R >>\n%%EOF\n";
}

// Pixels that are not the page's white.
int inkIn(const QImage& image, const QRect& area) {
    // Fully transparent pixels are not ink, so unpainted parts of an icon don't count. The red
    // square does count, so callers pick an area for what they look for; it must lie within the
    // image.
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ink += pixel.alpha() > 0 && pixel != QColor(255, 255, 255) ? 1 : 0;
        }
    }
    return ink;
}

// The page grid's tile of the only page of `data`, as the grid draws it.
QImage tileOf(const QByteArray& data) {
    ShownReader shown(data);
    shown.view.findChild<QToolButton*>(QStringLiteral("pagesButton"))->click();
    // Delivers deletions left pending by the click now, before the grid is fetched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PDFPageGrid& grid = shown.view.pageGrid();
    if (!testing::waitUntil([&] { return grid.drawnCount() == 1; }, std::chrono::seconds(5))) {
        return {};
    }
    // The ratio is fixed at 2, so the size asked for doesn't depend on the screen.
    return grid.item(0)->icon().pixmap(PDFPageGrid::kThumbnailSize, 2.0).toImage();
}

TEST(PDFPageView, APageWhoseBoxIsInvertedIsDrawnAsItsNormalisedBox) {
    const QImage expectedTile = tileOf(letterPage("[0 0 612 792]"));
    ASSERT_FALSE(expectedTile.isNull());
    // Without this a blank expected tile would match other blank tiles and the comparisons below
    // would prove nothing.
    ASSERT_GT(inkIn(expectedTile, QRect(0, 0, expectedTile.width(), expectedTile.height() / 4)), 100)
        << "the text";
    const struct {
        QByteArray box;
        QByteArray inherited;
        const char* why;
    } cases[] = {
        {"[612 792 0 0]", {}, "both corners the wrong way round"},
        {"[0 792 612 0]", {}, "upside down"},
        {"[612 0 0 792]", {}, "right to left"},
        {{}, "/MediaBox [612 792 0 0]", "inherited from the page tree"},
        {"[612 792 0 0] /CropBox [0 0 612 792]", {}, "with a crop box as written"},
        {"[0 0 612 792] /CropBox [612 792 0 0]", {}, "with an inverted crop box"},
        {"[612 792 0 0] /CropBox [612 792 0 0]", {}, "both inverted"},
        {"[0 792 612 0] /CropBox [0 792 612 0]", {}, "both upside down"},
        {"[612 792 0 0] /CropBox [300 400 1500 1800]", {}, "with a larger crop box reaching away from it"},
        {"[712 892 100 100]", {}, "away from the origin"},
        {"[100 100 -512 -692]", {}, "away from the origin, below and left of it"},
        {"[-512 100 100 -692]", {}, "away from the origin, upside down"},
    };
    for (const auto& c : cases) {
        // A tile that timed out is a null image and fails here, as the expected one is known not
        // to be null.
        EXPECT_EQ(tileOf(letterPage(c.box, c.inherited)), expectedTile) << c.why << ": the page grid's tile";
        ShownReader shown(letterPage(c.box, c.inherited));
        shown.model.setZoom(1.0);
        ASSERT_TRUE(testing::waitUntil([&] { return shown.reader().largestDrawing() > 0; })) << c.why;
        QTest::qWait(50);
        const QRectF page = shown.reader().pageRectInViewport(0);
        EXPECT_NEAR(page.width(), 612, 1) << c.why;
        const QImage screen = shown.reader().viewport()->grab().toImage();
        const qreal ratio = screen.devicePixelRatio();
        // The top fifth is about 158 of 792 points. The text's baseline lies 92 points down, while
        // the red square starts 620 down and stays out of the count.
        EXPECT_GT(
            inkIn(screen,
                  QRectF(page.topLeft() * ratio, QSizeF(page.width(), page.height() * 0.2) * ratio).toRect()),
            100)
            << c.why << ": the text near the top is drawn";
    }
}

TEST(PDFPageView, AWheelNotchScrollsAUsefulDistanceAndHomeAndEndGoToTheEnds) {
    QTemporaryDir folder;
    const QString path = testing::makeTextPagesPdf(folder.path(), 12, QStringLiteral("twelve.pdf"));
    ShownReader shown(testing::readFile(path), path);
    shown.model.setZoom(1.0);
    PDFPageView& reader = shown.reader();
    const QPointF at = QRectF(reader.viewport()->rect()).center();
    const int start = reader.verticalScrollBar()->value();
    for (int notch = 0; notch < 10; ++notch) {
        // The empty pixel delta selects the branch that counts notches; an angle of -120 is one
        // whole notch downwards and leaves no remainder.
        QWheelEvent wheel(at, reader.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(reader.viewport(), &wheel);
    }
    EXPECT_EQ(reader.verticalScrollBar()->value() - start, 10 * PDFPageView::kWheelStep);

    reader.setFocus();
    // End shows the last page from its top, as the next-page arrow does.
    QTest::keyClick(&reader, Qt::Key_End);
    // scrollToPage() stops one margin above the page. The scroll range allows that for the last
    // page only if its height plus two margins fills the viewport.
    EXPECT_NEAR(reader.pageRectInViewport(11).top(), PDFPageView::kVerticalMargin, 1);
    EXPECT_EQ(shown.model.page(), 11);
    QTest::keyClick(&reader, Qt::Key_Home);
    // The first page's top is at 14 and the margin taken off is 14, hence exactly 0.
    EXPECT_EQ(reader.verticalScrollBar()->value(), 0);
    EXPECT_EQ(shown.model.page(), 0);
}

}  // namespace
}  // namespace brimvale
