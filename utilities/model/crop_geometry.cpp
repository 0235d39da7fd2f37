#include "utilities/model/crop_geometry.h"

#include <algorithm>
#include <cmath>

namespace brimvale {
namespace {

QPointF clampedInto(QPointF point, const QRectF& bounds) {
    return {std::clamp(point.x(), bounds.left(), std::max(bounds.left(), bounds.right())),
            std::clamp(point.y(), bounds.top(), std::max(bounds.top(), bounds.bottom()))};
}

}  // namespace

std::array<QPointF, 8> cropHandlePoints(const QRectF& rect) {
    const double minX = rect.left();
    const double midX = rect.center().x();
    const double maxX = rect.right();
    const double minY = rect.top();
    const double midY = rect.center().y();
    const double maxY = rect.bottom();
    return {QPointF(minX, minY), QPointF(midX, minY), QPointF(maxX, minY), QPointF(minX, midY),
            QPointF(maxX, midY), QPointF(minX, maxY), QPointF(midX, maxY), QPointF(maxX, maxY)};
}

QRectF resizedCropRect(int handle, const QRectF& original, QPointF point, const QRectF& bounds) {
    const QPointF p = clampedInto(point, bounds);
    const bool movesLeft = handle == 0 || handle == 3 || handle == 5;
    const bool movesRight = handle == 2 || handle == 4 || handle == 7;
    const bool movesMinY = handle == 0 || handle == 1 || handle == 2;
    const bool movesMaxY = handle == 5 || handle == 6 || handle == 7;
    const double left = movesLeft ? std::min(p.x(), original.right() - 2) : original.left();
    const double right = movesRight ? std::max(p.x(), left + 2) : original.right();
    const double minY = movesMinY ? std::min(p.y(), original.bottom() - 2) : original.top();
    const double maxY = movesMaxY ? std::max(p.y(), minY + 2) : original.bottom();
    const QRectF moved(QPointF(left, minY), QPointF(right, maxY));
    return moved.normalized().intersected(bounds);
}

QRectF movedRect(const QRectF& original, QPointF offset, const QRectF& bounds) {
    const double x =
        std::min(bounds.right() - original.width(), std::max(bounds.left(), original.left() + offset.x()));
    const double y =
        std::min(bounds.bottom() - original.height(), std::max(bounds.top(), original.top() + offset.y()));
    return {x, y, original.width(), original.height()};
}

QRectF rectBetween(QPointF a, QPointF b, const QRectF& bounds) {
    const QPointF first = clampedInto(a, bounds);
    const QPointF second = clampedInto(b, bounds);
    return {std::min(first.x(), second.x()), std::min(first.y(), second.y()),
            std::abs(first.x() - second.x()), std::abs(first.y() - second.y())};
}

}  // namespace brimvale
