#pragma once

#include "link/wire/remote_window.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Arithmetic both ends of a session need on what the messages carry. Pure functions: no state,
// no locks, no errors.
namespace brimvale {

// The point of `rect` that a "pointer" or "scroll" position names: x and y are fractions of the
// width and height, 0 to 1 with both ends included. Nothing for a fraction outside that range or
// not finite, or a rectangle without area.
std::optional<QPointF> mapNormalizedPoint(double x, double y, const QRectF& rect);

// The largest rectangle of the content's proportions inside `bounds`, centred on it; the all-zero
// rectangle when the content or the bounds have no area (NaN included).
QRectF aspectFitRect(const QSizeF& contentSize, const QRectF& bounds);

// `text` in runs of at most `limit` UTF-16 code units (at least 2, so a surrogate pair always
// fits), cut only between scalars. A lone surrogate counts as a scalar of its own.
std::vector<std::vector<char16_t>> utf16Chunks(const QString& text, std::int64_t limit);

// One window per application (the largest, the first among equals; windows without a real
// process stand alone), in the order names are listed on the desktop: ignoring case, with
// numbers compared by value.
std::vector<RemoteWindow> representativeWindows(const std::vector<RemoteWindow>& windows);

}  // namespace brimvale
