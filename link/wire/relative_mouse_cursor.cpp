#include "link/wire/relative_mouse_cursor.h"

#include "link/wire/session_geometry.h"

#include <algorithm>
#include <cmath>

namespace brimvale {

std::optional<QPointF> RelativeMouseCursor::anchoredPoint(std::optional<QPointF> cursorLocation,
                                                          const QRectF& frame) {
    const bool finite = std::isfinite(frame.x()) && std::isfinite(frame.y()) &&
                        std::isfinite(frame.width()) && std::isfinite(frame.height());
    if (!finite || frame.width() < 1 || frame.height() < 1) {
        return std::nullopt;
    }
    if (!normalizedPoint) {
        if (cursorLocation && frame.contains(*cursorLocation)) {
            normalizedPoint = QPointF((cursorLocation->x() - frame.x()) / frame.width(),
                                      (cursorLocation->y() - frame.y()) / frame.height());
        } else {
            normalizedPoint = QPointF(0.5, 0.5);
        }
    }
    const double maxX = (frame.width() - 1) / frame.width();
    const double maxY = (frame.height() - 1) / frame.height();
    const double x = std::isfinite(normalizedPoint->x()) ? std::clamp(normalizedPoint->x(), 0.0, maxX) : 0.5;
    const double y = std::isfinite(normalizedPoint->y()) ? std::clamp(normalizedPoint->y(), 0.0, maxY) : 0.5;
    normalizedPoint = QPointF(x, y);
    return mapNormalizedPoint(x, y, frame);
}

}  // namespace brimvale
