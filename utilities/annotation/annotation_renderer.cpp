/*
 * Draws annotation marks over an image and cuts out the crop. Rendering starts from a
 * premultiplied copy of the image, applies the marks in list order, and crops last, so mark
 * positions always refer to the whole image. Marks that can be painted go through the QPainter
 * overload; mosaic and blur need the pixels drawn so far, so the QImage overload sends them to the
 * filters instead. Mark geometry is turned from bottom-up to top-down coordinates just before it
 * is used.
 */
#include "utilities/annotation/annotation_renderer.h"

#include "utilities/annotation/annotation_filters.h"
#include "utilities/annotation/annotation_text_fit.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimvale {
namespace {

constexpr double kFaint = 0.35;

QColor colourOf(const UtilityAnnotationMark& mark) {
    return QColor::fromRgbF(float(mark.color.red), float(mark.color.green), float(mark.color.blue), 1.0F);
}

// Mark geometry counts y from the bottom; the painter draws with rows from the top.
QPointF flipped(QPointF point, double height) {
    return {point.x(), height - point.y()};
}

// The upper edge, y plus height, becomes the top: in an image 100 high, a rect with y 10 and
// height 20 starts at row 70.
QRectF flipped(const QRectF& rect, double height) {
    return {rect.x(), height - (rect.y() + rect.height()), rect.width(), rect.height()};
}

QPen strokePen(const UtilityAnnotationMark& mark, double width) {
    QPen pen(colourOf(mark), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Qt counts dash lengths in line widths, as the stroke styles are defined.
    if (mark.stroke == UtilityAnnotationStroke::dashed) {
        // At width 4 this is a dash of 16 pixels and a gap of 8; the round caps then lengthen each
        // dash by 2 at both ends.
        pen.setDashPattern({4, 2});
    } else if (mark.stroke == UtilityAnnotationStroke::dotted) {
        // The dash is almost nothing, so the round caps alone form a dot about as wide as the
        // line. A length of 0.1 at width 4 is 0.4 pixels.
        pen.setDashPattern({0.1, 2});
    }
    return pen;
}

void strokePath(QPainter& painter, const UtilityAnnotationMark& mark, double width, double height) {
    if (mark.points.empty()) {
        return;
    }
    // All points go into one path that is stroked once, so a translucent highlighter does not
    // darken where its segments join.
    QPainterPath path(flipped(mark.points.front(), height));
    if (mark.points.size() == 1) {
        // A single point still shows a dot.
        path.lineTo(flipped(mark.points.front() + QPointF(0.1, 0.1), height));
    }
    for (std::size_t index = 1; index < mark.points.size(); ++index) {
        path.lineTo(flipped(mark.points[index], height));
    }
    painter.setPen(strokePen(mark, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// The caller must have checked that there are two points. Angles are worked out in the mark's
// bottom-up coordinates and only the finished points are flipped. For an arrow from (0, 0) to
// (100, 0) with width 4, the sides are 16 long and start near (86.1, 8) and (86.1, -8).
void drawArrowHead(QPainter& painter, const UtilityAnnotationMark& mark, double height) {
    const QPointF a = mark.points[0];
    const QPointF b = mark.points[1];
    const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
    const double length = std::max(4 * mark.width, 14.0);
    const double spread = std::numbers::pi / 6;
    const QPointF left = b - length * QPointF(std::cos(angle - spread), std::sin(angle - spread));
    const QPointF right = b - length * QPointF(std::cos(angle + spread), std::sin(angle + spread));
    QPainterPath head(flipped(left, height));
    head.lineTo(flipped(b, height));
    head.lineTo(flipped(right, height));
    QPen pen = strokePen(mark, mark.width);
    pen.setStyle(Qt::SolidLine);  // a dashed arrow still gets a whole head
    painter.setPen(pen);
    painter.drawPath(head);
}

// The text laid out in the frame from its top, lines wrapped at words; a line that does not fit
// in the frame's height is not drawn.
void drawText(QPainter& painter, const UtilityAnnotationMark& mark, const QRectF& frame, const QFont& font) {
    QTextLayout layout(mark.text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    int fitting = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(frame.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
        // The second test compares with the index of the current line, so counting stops for good
        // at the first line that does not fit. With a frame 50 high and lines of 20, the line ends
        // are 20, 40 and 60, and two lines are drawn. The 0.01 absorbs rounding in the summed
        // heights.
        if (y <= frame.height() + 0.01 && fitting == layout.lineCount() - 1) {
            ++fitting;
        }
    }
    layout.endLayout();
    painter.setPen(colourOf(mark));
    for (int index = 0; index < fitting; ++index) {
        layout.lineAt(index).draw(&painter, frame.topLeft());
    }
}

void drawCounter(QPainter& painter, const UtilityAnnotationMark& mark, const QRectF& frame) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colourOf(mark));
    painter.drawEllipse(frame);
    const QFont font = annotationFont(std::max(0.62 * mark.rect.height(), 8.0), true);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(mark.text);
    // Centred by the line's width and the font's ascent and descent, as the counter is defined.
    const double baseline = frame.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(frame.center().x() - width / 2, baseline), mark.text);
}

void applyFilter(QImage& canvas, const UtilityAnnotationMark& mark, const QRectF& frame) {
    const QRectF area = frame.intersected(QRectF(canvas.rect()));
    if (area.isEmpty()) {
        return;
    }
    // Pixels whose centres lie inside the mark change.
    const QRect pixels(QPoint(int(std::lround(area.left())), int(std::lround(area.top()))),
                       QPoint(int(std::lround(area.right())) - 1, int(std::lround(area.bottom())) - 1));
    if (mark.tool == UtilityAnnotationTool::mosaic) {
        // The minimum keeps thin marks effective: width 4 gives cells of 20, while width 2 gives
        // 12 rather than 10.
        pixellate(canvas, pixels, std::max(12.0, 5 * mark.width));
    } else {
        gaussianBlur(canvas, pixels, std::max(5.0, 2 * mark.width));
    }
}

}  // namespace

void drawAnnotationMark(QPainter& painter, const UtilityAnnotationMark& mark, const QRectF& bounds) {
    const double height = bounds.height();
    const QRectF frame = flipped(mark.rect, height);
    // Opacity, composition mode, pens and hints changed below are undone by the restore at the
    // end, so every case must break out of the switch rather than return.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    switch (mark.tool) {
        case UtilityAnnotationTool::select:
        case UtilityAnnotationTool::crop:
        case UtilityAnnotationTool::mosaic:
        case UtilityAnnotationTool::blur:
            break;
        case UtilityAnnotationTool::rectangle:
            // Only the pen is set here, so the painter's current brush fills the shape. The QImage
            // overload passes a new painter, which has no brush and leaves the outline hollow.
            painter.setPen(strokePen(mark, mark.width));
            painter.drawRect(frame);
            break;
        case UtilityAnnotationTool::cover:
            // The colour replaces what is beneath, edges included.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(frame.intersected(bounds), colourOf(mark));
            break;
        case UtilityAnnotationTool::ellipse:
            painter.setPen(strokePen(mark, mark.width));
            painter.drawEllipse(frame);
            break;
        case UtilityAnnotationTool::line:
        case UtilityAnnotationTool::arrow:
            if (mark.points.size() < 2) {
                break;
            }
            painter.setPen(strokePen(mark, mark.width));
            painter.drawLine(flipped(mark.points[0], height), flipped(mark.points[1], height));
            if (mark.tool == UtilityAnnotationTool::arrow) {
                drawArrowHead(painter, mark, height);
            }
            break;
        case UtilityAnnotationTool::watermark:
        case UtilityAnnotationTool::text: {
            if (mark.tool == UtilityAnnotationTool::watermark) {
                painter.setOpacity(kFaint);
            }
            const QFont font = mark.fontSize ? annotationFont(*mark.fontSize)
                                             : annotationTextFont(mark.width, bounds.height());
            drawText(painter, mark, frame, font);
            break;
        }
        case UtilityAnnotationTool::pen:
            strokePath(painter, mark, mark.width, height);
            break;
        case UtilityAnnotationTool::highlighter:
            painter.setOpacity(kFaint);
            strokePath(painter, mark, std::max(4 * mark.width, 12.0), height);
            break;
        case UtilityAnnotationTool::counter:
            drawCounter(painter, mark, frame);
            break;
    }
    painter.restore();
}

void drawAnnotationMark(QImage& canvas, const UtilityAnnotationMark& mark) {
    // The filters treat pixels as 32-bit premultiplied values, so any other format is converted
    // before they run.
    if (canvas.format() != QImage::Format_ARGB32_Premultiplied) {
        canvas.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    if (mark.tool == UtilityAnnotationTool::mosaic || mark.tool == UtilityAnnotationTool::blur) {
        // A filter changes what lies on the canvas at this moment: marks earlier in the list are
        // mosaicked or blurred with the picture, later ones stay sharp on top.
        applyFilter(canvas, mark, flipped(mark.rect, canvas.height()));
        return;
    }
    QPainter painter(&canvas);
    drawAnnotationMark(painter, mark, QRectF(canvas.rect()));
}

QImage renderAnnotatedImage(const QImage& image, const UtilityAnnotationState& state, bool applyingCrop) {
    if (image.isNull()) {
        return {};
    }
    QImage canvas(image.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The scope ends this painter before the marks are drawn, because an image can have only
        // one active painter and the filters write to its pixels directly.
        QPainter painter(&canvas);
        painter.drawImage(QPoint(0, 0), image);
    }
    for (const UtilityAnnotationMark& mark : state.marks) {
        drawAnnotationMark(canvas, mark);
    }
    if (!applyingCrop || !state.crop) {
        return canvas;
    }
    const QRectF bounds(QPointF(0, 0), QSizeF(image.size()));
    const QRectF crop = state.crop->intersected(bounds);
    // A crop that covers less than one pixel in either direction is ignored, and the whole picture
    // is returned.
    if (crop.isEmpty() || crop.width() < 1 || crop.height() < 1) {
        return canvas;
    }
    // Edges are widened to whole pixels so that partly covered ones are kept. Here crop.top() is
    // the smaller y, which is the lower edge. In an image 100 high, a crop with y 10.2 and height
    // 30 gives bottom 10 and top 41, so the copy starts at row 59 and is 31 rows high.
    const double left = std::max(0.0, std::floor(crop.left()));
    const double bottom = std::max(0.0, std::floor(crop.top()));
    const double right = std::min(bounds.width(), std::ceil(crop.right()));
    const double top = std::min(bounds.height(), std::ceil(crop.bottom()));
    // The crop counts y from the bottom; image rows count from the top.
    return canvas.copy(QRect(int(left), int(bounds.height() - top), int(right - left), int(top - bottom)));
}

}  // namespace brimvale
