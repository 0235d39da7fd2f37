#pragma once

#include "utilities/model/recording_types.h"

#include <QRectF>
#include <QSize>

namespace brimvale {

// The sizes and rates one recording works with, worked out before anything is started.

// The source in device pixels of a rectangle in logical pixels at `scale`: each side rounded
// half away from zero, at least 1.
QSize recordingSourceSize(const QRectF& rect, double scale);

// The encoded picture size for a source of `width` × `height` device pixels: `native` keeps it,
// `fullHD` fits it into 1920 × 1080 without enlarging it; both sides even, rounded down. Throws
// RecordingError(unsupportedResolution) for a source side that is not finite or below 2, and for
// an output side outside 2 through 16384.
QSize recordingOutputSize(RecordingResolution resolution, double width, double height);

// The asked frames per second, kept to 1 through 60.
int recordingFrameRate(int framesPerSecond);

// The part of the display an area recording reads, relative to the display's top left corner;
// both rectangles in the same logical pixels. Throws RecordingError(targetUnavailable) when the
// area is smaller than 1 in either direction or not wholly on the display.
QRectF recordingSourceRect(const QRectF& displayBounds, const QRectF& area);

}  // namespace brimvale
