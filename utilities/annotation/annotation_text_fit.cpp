/*
 * Measures annotation text in the font annotationFont makes and derives sizes and frames from it.
 * annotationTextFont turns a line width into a font, annotationTextBox frames text of a given
 * size, and setMarkWidth does both for an existing mark. In these frames y grows upwards, so the
 * upper edge is y plus height.
 */
#include "utilities/annotation/annotation_text_fit.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace brimvale {

QFont annotationFont(double pixelSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setBold(bold);
    return font;
}

// Width 4 starts at size 20. With height 12 the limit is 10, and a line measured at 23 scales the
// size to 20 × 10 / 23 ≈ 8.7, set as 9 pixels. Whole-pixel rounding can leave the line too tall,
// so it measures again, up to four times.
QFont annotationTextFont(double width, double height) {
    double size = std::max(5 * width, 18.0);
    const double limit = std::max(height - 2, 1.0);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QFont font = annotationFont(size);
        const double measured = QFontMetricsF(font).size(0, QStringLiteral("Ag")).height();
        if (measured <= limit) {
            return font;
        }
        size *= limit / measured;
    }
    return annotationFont(size);
}

QRectF annotationTextBox(const QString& text, double fontSize, QPointF anchor, const QRectF& area) {
    const double wrap = std::min(area.width(), 500.0);
    const QRectF measured = QFontMetricsF(annotationFont(fontSize))
                                .boundingRect(QRectF(0, 0, wrap, 1e9), Qt::TextWordWrap | Qt::AlignLeft, text);
    const double width = std::min(std::max(std::ceil(measured.width()) + 2, 1.0), wrap);
    const double height = std::min(std::max(std::ceil(measured.height()) + 2, 1.0), area.height());
    const double x = std::min(area.x() + area.width() - width, std::max(area.x(), anchor.x()));
    // The text hangs from the anchor, so its lower edge is the anchor's y minus the height: y 10
    // and height 30 give -20, raised to the area's edge.
    const double y = std::min(area.y() + area.height() - height, std::max(area.y(), anchor.y() - height));
    return {x, y, width, height};
}

// `visible` must be at least one pixel wide and high, or the bounds of the position clamps below
// would cross.
void setMarkWidth(double width, UtilityAnnotationMark& mark, const QRectF& visible) {
    mark.width = width;
    if (mark.tool != UtilityAnnotationTool::text && mark.tool != UtilityAnnotationTool::watermark) {
        return;
    }
    const QFont font = annotationTextFont(width, visible.height());
    mark.fontSize = font.pixelSize();
    const double wrap = std::min(visible.width(), 500.0);
    const QRectF measured =
        QFontMetricsF(font).boundingRect(QRectF(0, 0, wrap, 1e9), Qt::TextWordWrap | Qt::AlignLeft, mark.text);
    const double newWidth = std::clamp(std::ceil(measured.width()) + 2, 1.0, std::max(1.0, visible.width()));
    const double newHeight = std::clamp(std::ceil(measured.height()) + 2, 1.0, std::max(1.0, visible.height()));
    // Keep the left edge and the upper edge (the larger y) where they can stay inside.
    const double top = mark.rect.y() + mark.rect.height();
    const double left = std::clamp(mark.rect.x(), visible.x(), visible.x() + visible.width() - newWidth);
    const double upper = std::clamp(top, visible.y() + newHeight, visible.y() + visible.height());
    mark.rect = QRectF(left, upper - newHeight, newWidth, newHeight);
}

}  // namespace brimvale
