#pragma once

#include <QPointF>
#include <QRectF>

#include <array>

namespace brimvale {

// The rectangle rules shared by the capture selection and the annotation canvas. They work in
// whatever space the caller draws in: "min" and "max" are the smaller and larger coordinates, so
// with Qt's y-down views handle 0 is the top left corner.

// The eight handles: (minX, minY), (midX, minY), (maxX, minY), (minX, midY), (maxX, midY),
// (minX, maxY), (midX, maxY), (maxX, maxY).
std::array<QPointF, 8> cropHandlePoints(const QRectF& rect);

// `original` with the edges of handle `handle` (0 to 7) moved to `point` (clamped into `bounds`),
// never narrower or lower than 2, intersected with `bounds`.
QRectF resizedCropRect(int handle, const QRectF& original, QPointF point, const QRectF& bounds);

// `original` moved by `offset` and kept inside `bounds`; its size never changes.
QRectF movedRect(const QRectF& original, QPointF offset, const QRectF& bounds);

// The rectangle spanned by two points, each clamped into `bounds` first.
QRectF rectBetween(QPointF a, QPointF b, const QRectF& bounds);

}  // namespace brimvale
