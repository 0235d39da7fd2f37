/*
 * Works out a recording's sizes, rate and source rectangle as plain functions without shared
 * state, so they can be called in any order and from any thread. The result of recordingSourceSize
 * is meant to feed recordingOutputSize, which may still refuse it. Sides stay doubles until they
 * have passed a range check or been capped, and only then become int.
 */
#include "utilities/recording/recording_geometry.h"

#include "utilities/recording/recording_error.h"

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

constexpr double kFullHDWidth = 1920;
constexpr double kFullHDHeight = 1080;
constexpr int kLargestSide = 16384;

// floor(side × 0.5) × 2, kept in doubles so absurd sides cannot overflow before the check.
double evenFloor(double side) {
    return std::floor(side * 0.5) * 2;
}

}  // namespace

QSize recordingSourceSize(const QRectF& rect, double scale) {
    // std::round rounds halves away from zero.
    const auto side = [scale](double length) { return std::max(std::lround(length * scale), 1L); };
    return QSize(static_cast<int>(std::min(side(rect.width()), static_cast<long>(INT32_MAX))),
                 static_cast<int>(std::min(side(rect.height()), static_cast<long>(INT32_MAX))));
}

QSize recordingOutputSize(RecordingResolution resolution, double width, double height) {
    // The finite check is needed for NaN, which would pass `width < 2` because every ordering
    // comparison with it is false.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 2 || height < 2) {
        throw RecordingError(RecordingError::Kind::unsupportedResolution);
    }
    // One factor for both sides keeps the proportions: 2880 × 1800 gives min(0.667, 0.6, 1.0) =
    // 0.6, so 1728 × 1080.
    const double scale = resolution == RecordingResolution::native
                             ? 1.0
                             : std::min({kFullHDWidth / width, kFullHDHeight / height, 1.0});
    const double outputWidth = evenFloor(width * scale);
    const double outputHeight = evenFloor(height * scale);
    const auto fits = [](double side) { return side >= 2 && side <= kLargestSide; };
    if (!fits(outputWidth) || !fits(outputHeight)) {
        throw RecordingError(RecordingError::Kind::unsupportedResolution);
    }
    return QSize(static_cast<int>(outputWidth), static_cast<int>(outputHeight));
}

int recordingFrameRate(int framesPerSecond) {
    return std::clamp(framesPerSecond, 1, 60);
}

QRectF recordingSourceRect(const QRectF& displayBounds, const QRectF& area) {
    const QRectF moved = area.translated(-displayBounds.topLeft());
    const QRectF display(0, 0, displayBounds.width(), displayBounds.height());
    // Written as `!(… >= 1)` so that a NaN side is refused too. Touching the display's edges is
    // allowed.
    if (!(moved.width() >= 1) || !(moved.height() >= 1) || moved.left() < display.left() ||
        moved.top() < display.top() || moved.right() > display.right() || moved.bottom() > display.bottom()) {
        throw RecordingError(RecordingError::Kind::targetUnavailable);
    }
    return moved;
}

}  // namespace brimvale
