/*
 * Shows the annotation view in a scroll area and controls how large it appears and which part is
 * in sight. Signals of the document lead to refresh(), which repaints and, when the part shown has
 * changed, schedules a fit. The wheel, pinches and the view's own zoom requests all end in
 * setMagnification(), the one place that clamps the scale and scrolls. Fits run from a zero timer,
 * after the current event.
 */
#include "utilities/annotation/annotation_canvas.h"

#include "foundation/theme/adaptive_color.h"
#include "utilities/annotation/annotation_canvas_view.h"
#include "utilities/annotation/utility_annotation_document.h"

#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace brimvale {
namespace {

constexpr AdaptiveColor kBackdrop{0xEDF2F6, 0x141414};

}  // namespace

// The document is held by reference and has to outlive the canvas. The view is created without a
// parent; setWidget() makes the scroll area its owner.
UtilityAnnotationCanvas::UtilityAnnotationCanvas(UtilityAnnotationDocument& document, QWidget* parent)
    : QScrollArea(parent), document_(document), view_(new UtilityAnnotationCanvasView(document)) {
    setObjectName(QStringLiteral("annotationScrollView"));
    resize(920, 530);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAlignment(Qt::AlignCenter);
    // The view's size follows the magnification. With true, the scroll area would stretch it to
    // the viewport instead.
    setWidgetResizable(false);
    // Painted on every redraw rather than set once, so a theme change shows at the next one.
    viewport()->setAutoFillBackground(false);
    setWidget(view_);
    connect(view_, &UtilityAnnotationCanvasView::zoomRequested, this, &UtilityAnnotationCanvas::zoom);
    // The list holds pointers of one type, so a signal with another signature needs its own
    // connect().
    for (const auto signal :
         {&UtilityAnnotationDocument::stateChanged, &UtilityAnnotationDocument::toolChanged,
          &UtilityAnnotationDocument::styleChanged, &UtilityAnnotationDocument::selectionChanged,
          &UtilityAnnotationDocument::cropModeChanged, &UtilityAnnotationDocument::undoAvailabilityChanged}) {
        connect(&document_, signal, this, &UtilityAnnotationCanvas::refresh);
    }
    refresh();
}

double UtilityAnnotationCanvas::magnification() const {
    return view_->magnification();
}

// Repaints on every signal, since a change of style or selection alters the picture even when the
// part shown stays the same. The margin is the total for both sides: 100 leaves at least 50 around
// a crop being edited, 24 leaves at least 12 otherwise.
void UtilityAnnotationCanvas::refresh() {
    if (view_->updateViewport()) {
        viewport()->update();
        scheduleFit(document_.isCropping() ? 100 : 24);
    }
    view_->setCursor(document_.tool() == UtilityAnnotationTool::select ? Qt::ArrowCursor : Qt::CrossCursor);
    view_->update();
}

// The scale is set first, because the position of `centre` in the view depends on it. With that
// position at x 900 and a viewport 600 wide, the bar goes to 600. Scroll bars limit values to
// their range, so near an edge the point ends up off the middle.
void UtilityAnnotationCanvas::setMagnification(double magnification, QPointF centre) {
    view_->setMagnification(std::clamp(magnification, kMinimumMagnification, kMaximumMagnification));
    const QPointF at = view_->widgetPosition(centre);
    horizontalScrollBar()->setValue(int(std::lround(at.x() - viewport()->width() / 2.0)));
    verticalScrollBar()->setValue(int(std::lround(at.y() - viewport()->height() / 2.0)));
}

void UtilityAnnotationCanvas::zoom(double factor) {
    // Taken before the scale changes, so it is the image point now in the middle.
    const QPointF middle = view_->mapFrom(viewport(), QPointF(viewport()->rect().center()));
    setMagnification(factor * magnification(), view_->imagePoint(middle));
}

void UtilityAnnotationCanvas::fitToView(double margin) {
    const QRectF shown = view_->viewportRect();
    const double width = viewport()->width();
    const double height = viewport()->height();
    // Keeps the scale above zero and avoids dividing by an empty size.
    if (margin < width && margin < height && shown.width() > 0 && shown.height() > 0) {
        // The tighter side decides. With a margin of 24, a 920 by 530 viewport showing 1792 by
        // 1012 gives 896 / 1792 = 0.5 and 506 / 1012 = 0.5.
        const double scale =
            std::min({(width - margin) / shown.width(), (height - margin) / shown.height(), 1.0});
        setMagnification(std::max(kMinimumMagnification, scale), shown.center());
        return;
    }
    // Not laid out yet: the next resize tries again.
    hasScheduledInitialFit_ = false;
}

// Calls are not merged: each one posts its own fit.
void UtilityAnnotationCanvas::scheduleFit(double margin) {
    const QPointer<UtilityAnnotationCanvas> self(this);
    QTimer::singleShot(0, this, [self, margin] {
        if (self) {
            self->fitToView(margin);
        }
    });
}

void UtilityAnnotationCanvas::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    considerInitialFit();
}

void UtilityAnnotationCanvas::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    considerInitialFit();
}

// Called on both resize and show, because either may be the one that completes the conditions. The
// flag then keeps later resizes from undoing the user's zoom; fitToView() clears it when there was
// no room to fit.
void UtilityAnnotationCanvas::considerInitialFit() {
    if (!hasScheduledInitialFit_ && isVisible() && viewport()->width() > 24 && viewport()->height() > 24) {
        hasScheduledInitialFit_ = true;
        scheduleFit(24);
    }
}

void UtilityAnnotationCanvas::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // One notch of a common wheel is 120, so 240 is two steps and scales by 1.2 * 1.2 = 1.44,
    // while -120 divides by 1.2.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) {
        const QPointF under = view_->imagePoint(view_->mapFrom(viewport(), event->position()));
        setMagnification(magnification() * std::pow(1.2, steps), under);
    }
    // Accepted even with no vertical movement, so that a parent does not scroll on Ctrl with the
    // wheel.
    event->accept();
}

// Fills the background before the scroll area handles the paint. The painter sits in the inner
// block so that it has ended by then.
bool UtilityAnnotationCanvas::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint) {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), kBackdrop.resolved());
    }
    return QScrollArea::viewportEvent(event);
}

bool UtilityAnnotationCanvas::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports the change of scale, so 0.1 means a factor of 1.1.
            zoom(1 + gesture->value());
            return true;
        }
    }
    return QScrollArea::event(event);
}

}  // namespace brimvale
