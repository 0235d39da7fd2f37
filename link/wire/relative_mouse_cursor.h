#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>

namespace brimvale {

// The trackpad-like cursor of relative pointer input: one point inside the current input frame,
// kept as fractions of the frame so that it survives the frame moving or changing size.
struct RelativeMouseCursor {
    std::optional<QPointF> normalizedPoint;

    // Anchors the cursor in `frame` and answers its global point: a cursor without a point starts
    // where `cursorLocation` is when that lies inside the frame, else at the frame's centre; the
    // point is kept off the right and bottom edges (at most (size - 1) / size). Nothing for a
    // frame that is not finite or narrower or lower than one point.
    std::optional<QPointF> anchoredPoint(std::optional<QPointF> cursorLocation, const QRectF& frame);
    // The same, as the controlling side names it: the frame first, then the real pointer.
    std::optional<QPointF> resolve(const QRectF& frame, std::optional<QPointF> current) {
        return anchoredPoint(current, frame);
    }
};

}  // namespace brimvale
