/*
 * Places the relative cursor in a frame, remembering it as fractions in normalizedPoint and
 * mapping those to a point on every successful call.
 */
#include "link/wire/relative_mouse_cursor.h"

#include "link/wire/session_geometry.h"

#include <algorithm>
#include <cmath>

namespace brimvale {

std::optional<QPointF> RelativeMouseCursor::anchoredPoint(std::optional<QPointF> cursorLocation,
                                                          const QRectF& frame) {
    const bool finite = std::isfinite(frame.x()) && std::isfinite(frame.y()) &&
                        std::isfinite(frame.width()) && std::isfinite(frame.height());
    // A size below 1 would also make the upper bounds below negative, and std::clamp needs its
    // upper bound to be no less than its lower one.
    if (!finite || frame.width() < 1 || frame.height() < 1) {
        return std::nullopt;
    }
    // cursorLocation matters only while there is no stored point; later calls ignore it.
    if (!normalizedPoint) {
        // The far edges belong to the next display, so they count as outside.
        const bool inside = cursorLocation && std::isfinite(cursorLocation->x()) && std::isfinite(cursorLocation->y()) &&
                            cursorLocation->x() >= frame.left() && cursorLocation->x() < frame.right() &&
                            cursorLocation->y() >= frame.top() && cursorLocation->y() < frame.bottom();
        if (inside) {
            normalizedPoint = QPointF((cursorLocation->x() - frame.x()) / frame.width(),
                                      (cursorLocation->y() - frame.y()) / frame.height());
        } else {
            normalizedPoint = QPointF(0.5, 0.5);
        }
    }
    const double maxX = (frame.width() - 1) / frame.width();
    const double maxY = (frame.height() - 1) / frame.height();
    // A coordinate that is not a number takes the upper bound, like one beyond it.
    const double x = std::isnan(normalizedPoint->x()) ? maxX : std::clamp(normalizedPoint->x(), 0.0, maxX);
    const double y = std::isnan(normalizedPoint->y()) ? maxY : std::clamp(normalizedPoint->y(), 0.0, maxY);
    // The clamped value is stored, not just used: 0.999 kept from a frame 1000 wide becomes 0.99
    // in one 100 wide and stays so if the frame grows again.
    normalizedPoint = QPointF(x, y);
    return mapNormalizedPoint(x, y, frame);
}

}  // namespace brimvale
