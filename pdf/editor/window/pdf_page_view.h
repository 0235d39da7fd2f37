#pragma once

#include "pdf/editor/window/pdf_shown_document.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPointer>

#include <optional>
#include <vector>

class QPdfDocument;

namespace brimvale {

class PDFEditorModel;

// The reader: the model's document drawn by Qt PDF as one continuous column of pages, 14 points
// above and below each page and 12 at its sides, at the model's zoom or with the page shown
// fitted to the width. The view follows the model's page and zoom (going to a page brings it
// into view, sideways too), and writes the page in view and the zoom of Ctrl+wheel and pinch back
// into the model. Main thread; owned by the editor view.
class PDFPageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr double kVerticalMargin = 14;
    static constexpr double kHorizontalMargin = 12;
    // The most pixels one page is drawn with at once (64 MB of colour): a page larger than that at
    // the zoom shown is drawn by the part on screen. A poster page at 100 % would take gigabytes.
    static constexpr qint64 kPixelBudget = qint64{4096} * 4096;
    // What one notch of the wheel scrolls.
    static constexpr int kWheelStep = 120;

    explicit PDFPageView(PDFEditorModel& model, QWidget* parent = nullptr);
    ~PDFPageView() override;

    // Points to view pixels: 1 at 100 %.
    double scale() const { return scale_; }
    // The page's rectangle in the content (before scrolling), in view pixels.
    QRectF pageRect(int page) const;
    // The page under a point of the viewport, with the point in the page's own points (origin at
    // the top left of the shown page); none between pages.
    std::optional<std::pair<int, QPointF>> pageAt(const QPoint& viewportPoint) const;
    int pageCount() const { return static_cast<int>(pageSizes_.size()); }
    // The page's rectangle in the viewport (after scrolling), in view pixels.
    QRectF pageRectInViewport(int page) const;
    // The page under the point, else the page nearest to it, with the point in its own points.
    std::optional<std::pair<int, QPointF>> pageNear(const QPoint& viewportPoint) const;
    // The document as Qt PDF shows it, for its text.
    QPdfDocument& pdfDocument() const { return shown_->document(); }
    // The largest picture drawn so far, in pixels.
    qint64 largestDrawing() const { return largestDrawing_; }
    // The page that covers the most of the viewport: the one the reader looks at.
    int pageInView() const;
    // At Fit Width, fits the page in view to the width again (choosing Fit Width once more after
    // scrolling from a wide page to a narrow one).
    void refit();

Q_SIGNALS:
    // The shown document was replaced (after every change of the model's bytes).
    void documentReloaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void loadDocument();
    void relayout();
    void scrollToPage(int page);
    void followModelPage();
    // Shows `page` as going to it does (refitted at Fit Width, brought into view sideways) and
    // names it until the user scrolls.
    void goTo(int page);
    void applyZoom();
    // The zoom of Ctrl+wheel and pinch, within the zoom's bounds.
    void zoomTo(double scale);
    // The page that holds the line a third down the view.
    int pageAtThirdOfView() const;
    QImage pageImage(int page, const QSize& size);

    PDFEditorModel& model_;
    PDFShownDocument* shown_;
    std::vector<QSizeF> pageSizes_;
    std::vector<double> pageTops_;
    double scale_ = 1;
    // The page that Fit Width fits to the width: the one gone to or in view when last fitted.
    int fitPage_ = 0;
    // The page last gone to (arrows, Home, End, the page grid), named until the user scrolls.
    std::optional<int> goneTo_;
    double contentWidth_ = 0;
    double contentHeight_ = 0;
    bool changing_ = false;
    QHash<int, QImage> images_;
    qint64 largestDrawing_ = 0;
    // Wheel turns of less than a notch, kept until they add up to one.
    int wheelRemainder_ = 0;
    int sidewaysRemainder_ = 0;
};

}  // namespace brimvale
