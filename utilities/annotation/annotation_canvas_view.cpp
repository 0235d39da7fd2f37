/*
 * Paints the annotated image with its overlays and converts between widget pixels and image
 * points. updateViewport picks the shown rectangle from the document and hands on to
 * setMagnification, which sizes the widget to it. The conversions read viewportRect_ and
 * magnification_, so both must be current before a position is mapped. paintEvent works in two
 * passes: the image and the draft under a scaled painter with rows running down, then the crop
 * frame, handles and selection in plain widget pixels.
 */
#include "utilities/annotation/annotation_canvas_view.h"

#include "foundation/localization/localizer.h"
#include "utilities/annotation/annotation_renderer.h"
#include "utilities/annotation/utility_annotation_document.h"
#include "utilities/model/crop_geometry.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace brimvale {
namespace {

const QColor kSystemBlue(0, 122, 255);

}  // namespace

UtilityAnnotationCanvasView::UtilityAnnotationCanvasView(UtilityAnnotationDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("annotationCanvas"));
    setAccessibleName(Localizer::tr("Image"));
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent leaves the band around the image unpainted while cropping, so the widget must not
    // claim to cover all its pixels.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    resize(document.image().size());
    // hasViewport_ is still false here, so this call always sets the viewport and, through
    // setMagnification, the final size.
    updateViewport();
}

void UtilityAnnotationCanvasView::setMagnification(double magnification) {
    magnification_ = magnification;
    // Rounding could give 0 for a thin crop zoomed far out, such as 3 pixels at 0.1, so each side
    // is kept at 1 or more.
    resize(std::max(1, int(std::lround(viewportRect_.width() * magnification_))),
           std::max(1, int(std::lround(viewportRect_.height() * magnification_))));
    update();
}

bool UtilityAnnotationCanvasView::updateViewport() {
    const QRectF image = document_.imageBounds();
    QRectF next;
    if (document_.isCropping()) {
        // The band is 3% of the longer side but at least 16 image pixels: 400 x 300 gets 16 (3% is
        // 12), 1000 x 800 gets 30.
        const double margin = std::max(16.0, 0.03 * std::max(image.width(), image.height()));
        next = image.adjusted(-margin, -margin, margin, margin);
    } else {
        next = document_.state().crop.value_or(image);
    }
    // An unchanged viewport returns before any resize or repaint. hasViewport_ keeps the first
    // call from matching the default rectangle.
    if (hasViewport_ && next == viewportRect_ && viewportIsCropping_ == document_.isCropping()) {
        return false;
    }
    hasViewport_ = true;
    viewportRect_ = next;
    viewportIsCropping_ = document_.isCropping();
    // The factor stays the same; the call resizes the widget to the new viewport and repaints, so
    // viewportRect_ must be assigned first.
    setMagnification(magnification_);
    return true;
}

// The y axis flips here. With a viewport of 200 x 100 at the origin and magnification 2, widget
// (50, 40) gives x = 25 and y = 100 - 20 = 80; widgetPosition turns that back into (50, 40).
QPointF UtilityAnnotationCanvasView::imagePoint(QPointF widgetPosition) const {
    return {viewportRect_.x() + widgetPosition.x() / magnification_,
            viewportRect_.y() + viewportRect_.height() - widgetPosition.y() / magnification_};
}

QPointF UtilityAnnotationCanvasView::widgetPosition(QPointF imagePoint) const {
    return {(imagePoint.x() - viewportRect_.x()) * magnification_,
            (viewportRect_.y() + viewportRect_.height() - imagePoint.y()) * magnification_};
}

QRectF UtilityAnnotationCanvasView::widgetRect(const QRectF& imageRect) const {
    // With y upwards the top edge is y + height, so that corner becomes the widget rectangle's top
    // left.
    const QPointF topLeft = widgetPosition(QPointF(imageRect.x(), imageRect.y() + imageRect.height()));
    return {topLeft, QSizeF(imageRect.width() * magnification_, imageRect.height() * magnification_)};
}

void UtilityAnnotationCanvasView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(Localizer::tr("Image"));
    }
}

void UtilityAnnotationCanvasView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setClipRect(rect());
    const QRectF bounds = document_.imageBounds();
    const double m = magnification_;
    {
        // In the picture's own pixels, rows from the top, as the renderer draws.
        painter.save();
        // Moves the viewport's top left corner to the widget's. For an image 100 high and a
        // viewport with y 20 and height 50, the top lies 30 rows down, so at magnification 2 the
        // shift is -60. While cropping the shift is positive and leaves room for the band.
        painter.translate(-viewportRect_.x() * m,
                          -(bounds.height() - viewportRect_.y() - viewportRect_.height()) * m);
        painter.scale(m, m);
        // Smoothing is for shrinking only; enlarged pixels keep hard edges.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, m < 1);
        // While dragBackground_ holds an image, it stands in for the rendered one and the draft is
        // drawn over it.
        const QImage& background = dragBackground_.isNull() ? document_.renderedImage() : dragBackground_;
        if (!background.isNull()) {
            painter.drawImage(QPointF(0, 0), background);
        }
        if (draft_) {
            const UtilityAnnotationTool tool = draft_->tool;
            if (tool == UtilityAnnotationTool::mosaic || tool == UtilityAnnotationTool::blur ||
                tool == UtilityAnnotationTool::crop) {
                // Their effect is rendered when the mark is stored.
                painter.setPen(QPen(kSystemBlue, 2));
                painter.setBrush(Qt::NoBrush);
                const QRectF r = draft_->rect;
                // Flipped to rows from the top: y 20 and height 30 in an image 100 high start at
                // row 50. The pen is scaled too, so its width counts image pixels.
                painter.drawRect(QRectF(r.x(), bounds.height() - r.y() - r.height(), r.width(), r.height()));
            } else {
                drawAnnotationMark(painter, *draft_, bounds);
            }
        }
        // Back to widget pixels, so that the overlays below keep their line widths and handle
        // sizes at any zoom.
        painter.restore();
    }
    if (document_.isCropping()) {
        std::optional<QRectF> crop = document_.pendingCrop();
        // During a crop drag the frame follows the draft instead of the pending crop.
        if (draft_ && draft_->tool == UtilityAnnotationTool::crop) {
            crop = draft_->rect;
        }
        if (crop) {
            paintCropOverlay(painter, *crop);
        }
    }
    if (!draft_) {
        if (const std::optional<UtilityAnnotationMark> selected = document_.selectedMark()) {
            paintSelection(painter, *selected);
        }
    }
}

void UtilityAnnotationCanvasView::paintCropOverlay(QPainter& painter, const QRectF& crop) const {
    const QRectF area = widgetRect(crop);
    QPainterPath outside;
    // Under the odd-even rule the crop, lying inside both rectangles, stays clear while the rest
    // of the image is dimmed.
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(widgetRect(document_.imageBounds()));
    outside.addRect(area);
    painter.fillPath(outside, QColor(0, 0, 0, 128));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kSystemBlue, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    painter.setPen(QPen(QColor(255, 255, 255, 102), 0.75));
    for (const double third : {1.0 / 3.0, 2.0 / 3.0}) {
        const double x = area.left() + area.width() * third;
        const double y = area.top() + area.height() * third;
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const QPointF& handle : cropHandlePoints(crop)) {
        painter.drawEllipse(widgetPosition(handle), 4.0, 4.0);
    }
    painter.restore();
}

void UtilityAnnotationCanvasView::paintSelection(QPainter& painter, const UtilityAnnotationMark& mark) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline stands 5 widget pixels off the mark at any zoom.
    const QRectF outline = widgetRect(mark.rect).adjusted(-5, -5, 5, 5);
    painter.setBrush(Qt::NoBrush);
    // A faint dark line under the white dashes, so the selection shows on light screenshots too.
    painter.setPen(QPen(QColor(0, 0, 0, 110), 1));
    painter.drawRect(outline);
    QPen dashed(Qt::white, 1);
    // Dash lengths are multiples of the pen width, here 1, so 5 pixels are drawn and 4 skipped.
    dashed.setDashPattern({5, 4});
    painter.setPen(dashed);
    painter.drawRect(outline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSystemBlue);
    switch (mark.tool) {
        case UtilityAnnotationTool::text:
        case UtilityAnnotationTool::watermark:
        case UtilityAnnotationTool::counter:
            break;
        case UtilityAnnotationTool::arrow:
        case UtilityAnnotationTool::line:
            for (const QPointF& point : mark.points) {
                painter.drawEllipse(widgetPosition(point), 4.0, 4.0);
            }
            break;
        default:
            // Other tools get one handle at the largest x and y, which is the top right corner on
            // screen.
            painter.drawEllipse(widgetPosition(QPointF(mark.rect.x() + mark.rect.width(),
                                                       mark.rect.y() + mark.rect.height())),
                                4.0, 4.0);
            break;
    }
    painter.restore();
}

}  // namespace brimvale
