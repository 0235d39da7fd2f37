#pragma once

#include <QPointF>
#include <QRectF>

#include <array>

// The geometry of a capture selection and of a crop: grab handles, resizing, moving and spanning
// a rectangle inside bounds, and whole-unit crops. Coordinates are those of the caller's view,
// y growing downwards as Qt's do, so the minimum-y edge is the top. A rectangle with a negative
// width or height is taken as the same area with a positive one.
namespace brimvale {

// The smallest width and height a resize leaves.
inline constexpr qreal kMinimumSelectionSize = 2;

// The eight handles, numbered 0 to 7: (min x, min y), (mid x, min y), (max x, min y),
// (min x, mid y), (max x, mid y), (min x, max y), (mid x, max y), (max x, max y).
std::array<QPointF, 8> selectionHandlePoints(const QRectF& rect);

// The rectangle after dragging `handle` (0 to 7) of `rect`, the rectangle when the drag began,
// to `point`: the point is first clamped into `bounds`; the edges the handle moves follow it but
// stop 2 units before the opposite edge; the result is clipped to `bounds`. A rectangle that
// lies entirely outside `bounds` comes back as an empty one on the nearest edge of `bounds`. A
// handle outside 0 to 7 moves no edge.
QRectF resizedSelectionRect(int handle, const QRectF& rect, const QPointF& point, const QRectF& bounds);

// `rect` moved by `delta`, kept inside `bounds`; a rectangle wider or taller than `bounds` ends
// flush with their maximum edge.
QRectF movedSelectionRect(const QRectF& rect, const QPointF& delta, const QRectF& bounds);

// The rectangle spanned by the drag's start and its current point, both clamped into `bounds`.
QRectF selectionRectBetween(const QPointF& start, const QPointF& end, const QRectF& bounds);

// `rect` with each edge rounded to the nearest whole unit (halves away from zero) and clipped to
// `bounds`; a rectangle outside `bounds` gets a width or height of 0.
QRectF roundedSelectionRect(const QRectF& rect, const QRectF& bounds);

}  // namespace brimvale
