/*
 * Computes selection rectangles for dragging a handle, moving, drawing anew and rounding to whole
 * coordinates, each against given bounds. Rectangles passed in are normalized first, so negative
 * widths and heights are accepted. Handles are numbered 0 to 7 row by row from the top left, and
 * the order of points in selectionHandlePoints() must agree with the edge predicates that
 * resizedSelectionRect() relies on.
 */
#include "foundation/geometry/selection_geometry.h"

#include <algorithm>
#include <cmath>

namespace brimvale {
namespace {

// A handle moves the edges it lies on: corners 0, 2, 5 and 7 match one x and one y predicate, the
// side middles 1, 3, 4 and 6 just one. Other numbers match none and move no edge.
bool movesMinX(int handle) {
    return handle == 0 || handle == 3 || handle == 5;
}
bool movesMaxX(int handle) {
    return handle == 2 || handle == 4 || handle == 7;
}
bool movesMinY(int handle) {
    return handle == 0 || handle == 1 || handle == 2;
}
bool movesMaxY(int handle) {
    return handle == 5 || handle == 6 || handle == 7;
}

// With low above high this returns high, a case in which std::clamp is undefined.
qreal clamp(qreal value, qreal low, qreal high) {
    return std::min(high, std::max(value, low));
}

QPointF clampedInto(const QPointF& point, const QRectF& bounds) {
    return {clamp(point.x(), bounds.left(), bounds.right()), clamp(point.y(), bounds.top(), bounds.bottom())};
}

QRectF fromEdges(qreal minX, qreal minY, qreal maxX, qreal maxY) {
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

std::array<QPointF, 8> selectionHandlePoints(const QRectF& rect) {
    const QRectF r = rect.normalized();
    const qreal midX = r.center().x();
    const qreal midY = r.center().y();
    return {QPointF(r.left(), r.top()), QPointF(midX, r.top()),        QPointF(r.right(), r.top()),
            QPointF(r.left(), midY),    QPointF(r.right(), midY),      QPointF(r.left(), r.bottom()),
            QPointF(midX, r.bottom()),  QPointF(r.right(), r.bottom())};
}

QRectF resizedSelectionRect(int handle, const QRectF& rect, const QPointF& point, const QRectF& bounds) {
    const QRectF r = rect.normalized();
    const QRectF b = bounds.normalized();
    // The pointer may leave the bounds during a drag; pulling it back first stops the edge at the
    // border.
    const QPointF p = clampedInto(point, b);

    // A dragged edge stops the minimum size short of the opposite one, so the rectangle cannot
    // flip over. If the minimum were 10, dragging the left edge to 97 with the right edge at 100
    // would give 90.
    const qreal minX = movesMinX(handle) ? std::min(r.right() - kMinimumSelectionSize, p.x()) : r.left();
    const qreal maxX = movesMaxX(handle) ? std::max(minX + kMinimumSelectionSize, p.x()) : r.right();
    const qreal minY = movesMinY(handle) ? std::min(r.bottom() - kMinimumSelectionSize, p.y()) : r.top();
    const qreal maxY = movesMaxY(handle) ? std::max(minY + kMinimumSelectionSize, p.y()) : r.bottom();

    // Clipping edge by edge is the intersection whenever the two overlap; when they do not, it
    // still gives a finite, empty rectangle on the bounds instead of a null one.
    return fromEdges(clamp(minX, b.left(), b.right()), clamp(minY, b.top(), b.bottom()),
                     clamp(maxX, b.left(), b.right()), clamp(maxY, b.top(), b.bottom()));
}

QRectF movedSelectionRect(const QRectF& rect, const QPointF& delta, const QRectF& bounds) {
    const QRectF r = rect.normalized();
    const QRectF b = bounds.normalized();
    // Limits the position and leaves the size alone: in bounds from 0 to 100, a width of 30 moved
    // from 60 by 25 stops at 70. The right limit is applied last and wins for a rectangle wider
    // than the bounds, so a width of 120 gives -20.
    const qreal x = std::min(b.right() - r.width(), std::max(b.left(), r.left() + delta.x()));
    const qreal y = std::min(b.bottom() - r.height(), std::max(b.top(), r.top() + delta.y()));
    return {x, y, r.width(), r.height()};
}

QRectF selectionRectBetween(const QPointF& start, const QPointF& end, const QRectF& bounds) {
    const QRectF b = bounds.normalized();
    const QPointF a = clampedInto(start, b);
    const QPointF c = clampedInto(end, b);
    // The drag may run in any direction: from (50, 40) to (20, 60) gives x 20, y 40, width 30 and
    // height 20.
    return {std::min(a.x(), c.x()), std::min(a.y(), c.y()), std::abs(a.x() - c.x()), std::abs(a.y() - c.y())};
}

QRectF roundedSelectionRect(const QRectF& rect, const QRectF& bounds) {
    const QRectF r = rect.normalized();
    const QRectF b = bounds.normalized();
    // Edges are rounded, not the size: 10.4 and 20.6 become 10 and 21, a width of 11, where
    // rounding the width of 10.2 would give 10.
    const qreal x = std::max(b.left(), std::round(r.left()));
    const qreal y = std::max(b.top(), std::round(r.top()));
    // Rounding can step over the bounds, in which case the bound itself is used: an edge at 99.6
    // with a bound of 99.7 ends at 99.7 and not at 100.
    const qreal width = std::min(std::round(r.right()), b.right()) - x;
    const qreal height = std::min(std::round(r.bottom()), b.bottom()) - y;
    // A rectangle wholly outside the bounds gets a negative extent above, which becomes 0.
    return {x, y, std::max<qreal>(0, width), std::max<qreal>(0, height)};
}

}  // namespace brimvale
