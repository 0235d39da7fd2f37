#include "pdf/editor/window/pdf_page_view.h"

#include "pdf/editor/pdf_editor_model.h"

#include <QGestureEvent>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

constexpr double kMinimumZoom = 0.1;
constexpr double kMaximumZoom = 8;

}  // namespace

PDFPageView::PDFPageView(PDFEditorModel& model, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model), shown_(new PDFShownDocument(this)) {
    setObjectName(QStringLiteral("pdfPageView"));
    viewport()->setAutoFillBackground(true);
    QPalette colours = viewport()->palette();
    // A light grey that sets white pages apart, a near-black one in dark themes.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    colours.setColor(QPalette::Base,
                     dark ? QColor::fromRgbF(0.09f, 0.09f, 0.09f) : QColor::fromRgbF(0.88f, 0.88f, 0.88f));
    viewport()->setPalette(colours);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->grabGesture(Qt::PinchGesture);
    connect(&model_, &PDFEditorModel::snapshotChanged, this, &PDFPageView::loadDocument);
    connect(&model_, &PDFEditorModel::zoomChanged, this, &PDFPageView::applyZoom);
    connect(&model_, &PDFEditorModel::pageChanged, this, &PDFPageView::followModelPage);
    loadDocument();
}

PDFPageView::~PDFPageView() = default;

void PDFPageView::loadDocument() {
    // Keep the place within the page when the new document shows the same page.
    const int oldPage = pageInView();
    const double offsetInPage =
        pageTops_.empty() ? 0
                          : (verticalScrollBar()->value() -
                             pageTops_[static_cast<size_t>(std::clamp(oldPage, 0, pageCount() - 1))]) /
                                scale_;
    changing_ = true;
    if (!shown_->show(model_.snapshot().data)) {
        changing_ = false;
        return;
    }
    QPdfDocument& document = shown_->document();
    pageSizes_.clear();
    for (int page = 0; page < document.pageCount(); ++page) {
        // An inverted box reads as negative; a page is shown at least a point wide and high.
        const QSizeF size = document.pagePointSize(page);
        pageSizes_.push_back(
            QSizeF(std::max(1.0, std::abs(size.width())), std::max(1.0, std::abs(size.height()))));
    }
    images_.clear();
    fitPage_ = model_.page();
    if (goneTo_ != model_.page()) {
        goneTo_.reset();
    }
    relayout();
    if (oldPage == model_.page() && !pageTops_.empty()) {
        verticalScrollBar()->setValue(
            static_cast<int>(pageTops_[static_cast<size_t>(oldPage)] + offsetInPage * scale_));
    } else {
        scrollToPage(model_.page());
    }
    changing_ = false;
    viewport()->update();
    Q_EMIT documentReloaded();
}

void PDFPageView::relayout() {
    double widest = 1;
    for (const QSizeF& size : pageSizes_) {
        widest = std::max(widest, size.width());
    }
    // Fit Width fits the page shown, not the widest: a banner among letter pages leaves them
    // readable, as other readers do.
    const double fitted =
        pageSizes_.empty()
            ? widest
            : pageSizes_[static_cast<size_t>(std::clamp(fitPage_, 0, pageCount() - 1))].width();
    const double available = std::max(50, viewport()->width()) - 2 * kHorizontalMargin;
    const std::optional<double> zoom = model_.zoom();
    // Fit Width goes below the smallest zoom: a page over ten times the view's width still fits.
    scale_ = zoom ? *zoom : available / fitted;
    pageTops_.clear();
    double y = kVerticalMargin;
    for (const QSizeF& size : pageSizes_) {
        pageTops_.push_back(y);
        y += size.height() * scale_ + 2 * kVerticalMargin;
    }
    contentHeight_ = y - kVerticalMargin;
    contentWidth_ = widest * scale_ + 2 * kHorizontalMargin;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(contentHeight_) - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(contentWidth_) - viewport()->width()));
    images_.clear();
}

QRectF PDFPageView::pageRect(int page) const {
    if (page < 0 || page >= pageCount()) {
        return {};
    }
    const QSizeF size = pageSizes_[static_cast<size_t>(page)] * scale_;
    const double width = std::max(contentWidth_, static_cast<double>(viewport()->width()));
    return {(width - size.width()) / 2, pageTops_[static_cast<size_t>(page)], size.width(), size.height()};
}

std::optional<std::pair<int, QPointF>> PDFPageView::pageAt(const QPoint& viewportPoint) const {
    const QPointF content =
        viewportPoint + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (int page = 0; page < pageCount(); ++page) {
        const QRectF rect = pageRect(page);
        if (rect.contains(content)) {
            return std::pair{page, (content - rect.topLeft()) / scale_};
        }
    }
    return std::nullopt;
}

QRectF PDFPageView::pageRectInViewport(int page) const {
    return pageRect(page).translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

std::optional<std::pair<int, QPointF>> PDFPageView::pageNear(const QPoint& viewportPoint) const {
    if (auto under = pageAt(viewportPoint)) {
        return under;
    }
    std::optional<std::pair<int, QPointF>> nearest;
    double distance = 0;
    for (int page = 0; page < pageCount(); ++page) {
        const QRectF rect = pageRectInViewport(page);
        const QPointF clamped(std::clamp(double(viewportPoint.x()), rect.left(), rect.right()),
                              std::clamp(double(viewportPoint.y()), rect.top(), rect.bottom()));
        const double d = QLineF(clamped, viewportPoint).length();
        if (!nearest || d < distance) {
            distance = d;
            nearest = std::pair{page, (clamped - rect.topLeft()) / scale_};
        }
    }
    return nearest;
}

int PDFPageView::pageInView() const {
    // The page gone to is the one read until the user scrolls, whatever else covers the view
    // (the strip of a wide page above the last one).
    if (goneTo_ && *goneTo_ >= 0 && *goneTo_ < pageCount()) {
        return *goneTo_;
    }
    const QRectF view(QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                      QSizeF(viewport()->size()));
    std::vector<double> areas;
    double most = 0;
    for (int page = 0; page < pageCount(); ++page) {
        const QRectF shown = pageRect(page).intersected(view);
        areas.push_back(shown.isEmpty() ? 0 : shown.width() * shown.height());
        most = std::max(most, areas.back());
    }
    if (most <= 0) {
        // Only the grey between and beside pages is on screen.
        return pageAtThirdOfView();
    }
    // Of pages that show as much, the current one stays current (two short pages both on screen).
    const int current = model_.page();
    if (current >= 0 && current < pageCount() && areas[static_cast<size_t>(current)] >= most - 1) {
        return current;
    }
    return static_cast<int>(
        std::find_if(areas.begin(), areas.end(), [&](double area) { return area >= most - 1; }) -
        areas.begin());
}

int PDFPageView::pageAtThirdOfView() const {
    // The page that holds the line a third down the view: the one the reader looks at.
    const double line = verticalScrollBar()->value() + viewport()->height() / 3.0;
    int found = 0;
    for (int page = 0; page < pageCount(); ++page) {
        if (pageTops_[static_cast<size_t>(page)] - kVerticalMargin <= line) {
            found = page;
        }
    }
    return found;
}

void PDFPageView::scrollToPage(int page) {
    if (page < 0 || page >= pageCount()) {
        return;
    }
    verticalScrollBar()->setValue(static_cast<int>(pageTops_[static_cast<size_t>(page)] - kVerticalMargin));
    // Sideways too, as the page is read from its top left: a letter page after a banner lies far
    // from the banner's left edge. A page narrower than the view is centred in it.
    const QRectF rect = pageRect(page);
    const double room = viewport()->width();
    const double x = rect.width() + 2 * kHorizontalMargin <= room + 0.5 ? rect.center().x() - room / 2
                                                                        : rect.left() - kHorizontalMargin;
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(x)));
}

void PDFPageView::followModelPage() {
    if (changing_) {
        return;
    }
    goTo(model_.page());
}

void PDFPageView::goTo(int page) {
    if (page < 0 || page >= pageCount()) {
        return;
    }
    const bool refits = !model_.zoom() && fitPage_ != page;
    changing_ = true;
    goneTo_ = page;
    model_.setPage(page);
    fitPage_ = page;
    if (refits) {
        relayout();
    }
    // A page wholly on screen stays where it is; one partly shown (a wide page's far side, its
    // top above the view) is brought into view as it is read.
    const QRectF shown = pageRectInViewport(page);
    if (refits || !QRectF(viewport()->rect()).contains(shown)) {
        scrollToPage(page);
    }
    changing_ = false;
    viewport()->update();
}

void PDFPageView::applyZoom() {
    changing_ = true;
    const int page = model_.page();
    fitPage_ = page;
    relayout();
    scrollToPage(page);
    changing_ = false;
    viewport()->update();
}

void PDFPageView::refit() {
    if (model_.zoom()) {
        return;
    }
    changing_ = true;
    model_.setPage(pageInView());
    changing_ = false;
    applyZoom();
}

void PDFPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    changing_ = true;
    const int page = model_.page();
    fitPage_ = page;
    relayout();
    if (!model_.zoom()) {
        scrollToPage(page);
    }
    changing_ = false;
}

void PDFPageView::scrollContentsBy(int, int) {
    viewport()->update();
    if (!changing_) {
        // The user's own scroll: the counter follows, the scale stays.
        goneTo_.reset();
        changing_ = true;
        model_.setPage(pageInView());
        changing_ = false;
    }
}

void PDFPageView::zoomTo(double scale) {
    // A page fitted below the smallest zoom may be zoomed in from there, never out further.
    model_.setZoom(std::clamp(scale, std::min(kMinimumZoom, scale_), kMaximumZoom));
}

void PDFPageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // A notch moves a useful distance whatever the zoom; touchpads' pixel deltas go as given.
        if (!event->pixelDelta().isNull()) {
            verticalScrollBar()->setValue(verticalScrollBar()->value() - event->pixelDelta().y());
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - event->pixelDelta().x());
        } else {
            // A tilted wheel, or Shift with the wheel, scrolls sideways: a wide page's far parts.
            const bool sideways = event->angleDelta().x() != 0 || (event->modifiers() & Qt::ShiftModifier);
            int& remainder = sideways ? sidewaysRemainder_ : wheelRemainder_;
            remainder += event->angleDelta().x() != 0 ? event->angleDelta().x() : event->angleDelta().y();
            const int notches = remainder / 120;
            remainder -= notches * 120;
            QScrollBar* bar = sideways ? horizontalScrollBar() : verticalScrollBar();
            bar->setValue(bar->value() - notches * kWheelStep);
        }
        event->accept();
        return;
    }
    const double steps = event->angleDelta().y() / 120.0;
    zoomTo(scale_ * std::pow(1.1, steps));
    event->accept();
}

bool PDFPageView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            zoomTo(scale_ * pinch->scaleFactor());
            gestures->accept(pinch);
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomTo(scale_ * (1 + gesture->value()));
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void PDFPageView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Home and End go to the first and last page as the arrows do: the page chosen, fitted at
    // Fit Width, shown from its top and brought into view sideways.
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
        const int page = event->key() == Qt::Key_End ? pageCount() - 1 : 0;
        changing_ = true;
        model_.selectPage(page, false, false);
        changing_ = false;
        goTo(page);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

QImage PDFPageView::pageImage(int page, const QSize& size) {
    auto found = images_.find(page);
    if (found != images_.end() && found->size() == size) {
        return *found;
    }
    QImage image = shown_->render(page, size);
    largestDrawing_ = std::max(largestDrawing_, qint64{image.width()} * image.height());
    if (images_.size() > 12) {
        images_.clear();
    }
    images_.insert(page, image);
    return image;
}

void PDFPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRectF visible = QRectF(event->rect()).translated(-offset);
    for (int page = 0; page < pageCount(); ++page) {
        const QRectF rect = pageRect(page);
        if (!rect.intersects(visible)) {
            continue;
        }
        const QRectF shown = rect.translated(offset);
        const QSize pixels(static_cast<int>(std::lround(rect.width())),
                           static_cast<int>(std::lround(rect.height())));
        painter.fillRect(shown.adjusted(1, 1, 1, 1), QColor(0, 0, 0, 40));
        painter.fillRect(shown, Qt::white);
        if (pixels.isEmpty()) {
            continue;
        }
        if (qint64{pixels.width()} * pixels.height() <= kPixelBudget) {
            painter.drawImage(shown.topLeft(), pageImage(page, pixels));
            continue;
        }
        // Too large to draw whole: the part of the page this paint shows, never more than the view.
        const QRect part = shown.intersected(QRectF(event->rect()))
                               .translated(-shown.topLeft())
                               .toAlignedRect()
                               .intersected(QRect(QPoint(0, 0), pixels));
        if (part.isEmpty()) {
            continue;
        }
        const QImage drawn = shown_->render(page, pixels, part);
        largestDrawing_ = std::max(largestDrawing_, qint64{drawn.width()} * drawn.height());
        painter.drawImage(shown.topLeft() + QPointF(part.topLeft()), drawn);
    }
}

}  // namespace brimvale
