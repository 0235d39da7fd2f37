/*
 * Sends mouse, key and drop events to an editor view's widgets and compares its first page with
 * pdftoppm's picture of it. Page points become viewport points through at(), ready for click() and
 * drag(), and tile() gives the matching kind of point for dropOnGrid(). Both comparisons rest on
 * firstPageBesidePoppler, which cuts the two pictures to the same rows so that equal pixel
 * coordinates mean the same spot on the page. The driver only refers to the view, which must
 * outlive it.
 */
#include "pdf/testsupport/pdf_window_driver.h"

#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/editor/window/pdf_page_grid.h"
#include "pdf/editor/window/pdf_page_view.h"
#include "pdf/editor/window/pdf_signature_sheet.h"
#include "pdf/editor/window/pdf_text_popover.h"
#include "pdf/testsupport/pdf_fixtures.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace brimvale::testing {

QWidget* PDFWindowDriver::viewport() const {
    return view_.pageView().viewport();
}

QPoint PDFWindowDriver::at(double x, double y, int page) const {
    const QRectF rect = view_.pageView().pageRectInViewport(page);
    // Scales the offset before adding it to the page's corner: with the corner at (20, 10) and a
    // scale of 1.5, the point (100, 40) lands at (170, 70).
    return (rect.topLeft() + QPointF(x, y) * view_.pageView().scale()).toPoint();
}

void PDFWindowDriver::click(const QPoint& point) const {
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, point);
    // Runs the events the click has queued, so that the caller sees their effect on return.
    QApplication::processEvents();
}

void PDFWindowDriver::drag(const QPoint& from, const QPoint& to) const {
    QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step) {
        // Multiplying before dividing keeps rounding from adding up, and step 8 lands exactly on
        // `to`. From (10, 10) to (90, 50) the first move goes to (20, 15).
        QTest::mouseMove(viewport(), from + (to - from) * step / 8);
    }
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
    QApplication::processEvents();
}

void PDFWindowDriver::typeInPopover(const QString& text) const {
    auto* popover = shown<PDFTextPopover>();
    // A fatal assertion leaves only this function, which must return void for it; the calling test
    // runs on unless it checks for the failure itself.
    ASSERT_NE(popover, nullptr) << "no text popover";
    QTest::keyClicks(popover->findChild<QPlainTextEdit*>(QStringLiteral("popoverText")), text);
    popover->findChild<QPushButton*>(QStringLiteral("popoverApply"))->click();
    QApplication::processEvents();
}

void PDFWindowDriver::drawSignature() const {
    PDFSignatureSheet* sheet = nullptr;
    // The sheet is looked for among the view's descendants, unlike the popover, which shown()
    // finds among top-level widgets. `sheet` keeps what the last poll found.
    ASSERT_TRUE(waitUntil([&] {
        sheet = view_.findChild<PDFSignatureSheet*>();
        return sheet != nullptr && sheet->isVisible();
    })) << "no signature sheet";
    QWidget* pad = &sheet->pad();
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, 100));
    for (int x = 40; x <= 320; x += 20) {
        // Draws a zigzag: x of 40, 60 and 80 gives y of 60, 100 and 80, and so on. The last move,
        // at x 320, has y 80, where the release follows.
        QTest::mouseMove(pad, QPoint(x, 100 - (x % 60)));
    }
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(320, 80));
    sheet->findChild<QPushButton*>(QStringLiteral("signatureUse"))->click();
    QApplication::processEvents();
}

bool PDFWindowDriver::dropOnGrid(const QString& text, const QPoint& point) const {
    QWidget* target = view_.pageGrid().viewport();
    QMimeData mime;
    mime.setText(text);
    // A drop target first decides on the enter event whether it wants the data, so that goes
    // before the drop; the result is the answer to the drop alone.
    QDragEnterEvent enter(point, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent event(QPointF(point), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

QPoint PDFWindowDriver::tile(int page) const {
    PDFPageGrid& grid = view_.pageGrid();
    return grid.visualItemRect(grid.item(page)).center();
}

std::pair<QImage, QImage> PDFWindowDriver::firstPageBesidePoppler(const QImage& windowShot,
                                                                  const QString& path, const QString& folder,
                                                                  bool cropBox) const {
    const QString prefix = QDir(folder).filePath(QStringLiteral("outside"));
    QStringList arguments{QStringLiteral("-r"),   QStringLiteral("72"),         QStringLiteral("-f"),
                          QStringLiteral("1"),    QStringLiteral("-l"),         QStringLiteral("1"),
                          QStringLiteral("-png"), QStringLiteral("-singlefile")};
    if (cropBox) {
        arguments << QStringLiteral("-cropbox");
    }
    // With -singlefile pdftoppm adds no page number to the prefix, which is why the picture is
    // read from exactly "outside.png".
    runTool(QStringLiteral("pdftoppm"), arguments << path << prefix);
    const QImage outside = QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(outside.isNull());
    if (outside.isNull()) {
        return {};
    }
    PDFPageView& view = view_.pageView();
    QWidget* window = view_.window();
    const QRectF page = view.pageRect(0);
    // pageRect() is in scrolled content, so the scroll bar values are taken off to reach the
    // viewport, and mapTo() then gives the position in the window that `windowShot` pictures.
    const QPoint origin =
        view.viewport()->mapTo(window, page.topLeft().toPoint() - QPoint(view.horizontalScrollBar()->value(),
                                                                         view.verticalScrollBar()->value()));
    // Rows below the viewport's lower edge can't be compared: with the page's top at 16 in a
    // viewport 700 high, a render of 792 rows is cut to 684.
    const int height =
        std::min(outside.height(), view.viewport()->height() - static_cast<int>(std::lround(page.y())));
    EXPECT_GT(height, 300) << "the page shows";
    if (height <= 0) {
        return {};
    }
    const QRect part(QPoint(0, 0), QSize(outside.width(), height));
    return {windowShot.copy(QRect(origin, part.size())).convertToFormat(QImage::Format_RGB32),
            outside.copy(part)};
}

double PDFWindowDriver::firstPageDifferenceFromPoppler(const QImage& windowShot, const QString& path,
                                                       const QString& folder, bool cropBox) const {
    const auto [shown, outside] = firstPageBesidePoppler(windowShot, path, folder, cropBox);
    if (outside.isNull()) {
        // The largest mean a channel can differ by, so a missing picture can't pass as a close
        // match.
        return 255;
    }
    double difference = 0;
    for (int y = 0; y < outside.height(); ++y) {
        for (int x = 0; x < outside.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = outside.pixel(x, y);
            difference +=
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    return difference / (3.0 * outside.height() * outside.width());
}

PDFWindowDriver::Ink PDFWindowDriver::firstPageInkBesidePoppler(const QImage& windowShot, const QString& path,
                                                                const QString& folder, bool cropBox) const {
    const auto [shown, outside] = firstPageBesidePoppler(windowShot, path, folder, cropBox);
    const auto dark = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        return count;
    };
    // Without pictures both counts are 0, but firstPageBesidePoppler has then already recorded a
    // failure.
    return {dark(shown), dark(outside)};
}

int PDFWindowDriver::yellowPixels(const QImage& image, const QRect& box) {
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. `box` must lie
    // within the image, as pixel() is not valid outside it.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) > 200 && qGreen(pixel) > 150 && qBlue(pixel) < 120;
        }
    }
    return count;
}

}  // namespace brimvale::testing
