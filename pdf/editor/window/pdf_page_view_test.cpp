#include "pdf/editor/window/pdf_page_view.h"

#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

// One page of `box` (and `extra` page entries) filled blue, written by hand; the readers rebuild
// its cross-reference table.
QByteArray bluePage(const QByteArray& box, const QByteArray& extra = {}) {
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
    QColor centreOfPage() {
        const QRectF page = reader().pageRectInViewport(0).intersected(QRectF(reader().viewport()->rect()));
        const QImage shot = reader().viewport()->grab().toImage();
        return shot.pixelColor((page.center() * shot.devicePixelRatio()).toPoint());
    }

    PDFEditorModel model;
    PDFEditorView view;
};

TEST(PDFPageView, AGiantPageAtFullSizeDrawsOnlyWhatIsOnScreen) {
    ShownReader shown(bluePage("[0 0 14400 14400]", "/UserUnit 75"));
    shown.model.setZoom(1.0);
    ASSERT_TRUE(testing::waitUntil([&] { return shown.reader().largestDrawing() > 0; }));
    QTest::qWait(100);
    const QSize viewport = shown.reader().viewport()->size();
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
        for (const std::optional<double> zoom : {std::optional<double>(), std::optional<double>(1.0)}) {
            shown.model.setZoom(zoom);
            ASSERT_TRUE(testing::waitUntil([&] { return shown.reader().largestDrawing() > 0; })) << c.why;
            QTest::qWait(50);
            EXPECT_EQ(shown.centreOfPage(), QColor(0, 0, 255)) << c.why;
        }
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
        QWheelEvent wheel(at, reader.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(reader.viewport(), &wheel);
    }
    EXPECT_EQ(reader.verticalScrollBar()->value() - start, 10 * PDFPageView::kWheelStep);

    reader.setFocus();
    QTest::keyClick(&reader, Qt::Key_End);
    EXPECT_EQ(reader.verticalScrollBar()->value(), reader.verticalScrollBar()->maximum());
    EXPECT_EQ(shown.model.page(), 11);
    QTest::keyClick(&reader, Qt::Key_Home);
    EXPECT_EQ(reader.verticalScrollBar()->value(), 0);
    EXPECT_EQ(shown.model.page(), 0);
}

}  // namespace
}  // namespace brimvale
