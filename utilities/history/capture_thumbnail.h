#pragma once

#include "utilities/model/utility_capture_item.h"

#include <QImage>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The longer side of a history thumbnail, in pixels.
inline constexpr int kCaptureThumbnailPixels = 240;

// A screenshot decoded straight to thumbnail size (its orientation applied); none for a missing,
// unreadable, truncated or non-image file, which then shows the placeholder. Blocking: call it
// off the main thread.
std::optional<QImage> decodeScreenshotThumbnail(const QString& path, int maxPixels = kCaptureThumbnailPixels);

// The thumbnail of one history entry, decoded on a background queue and handed back on the main
// thread. A screenshot is fitted into `maxPixels` on its longer side; a recording gives its first
// picture, fitted into 240 × 160, or none when it has none.
QCoro::Task<std::optional<QImage>> loadCaptureThumbnail(UtilityCaptureItem item,
                                                        int maxPixels = kCaptureThumbnailPixels);

// Main thread: waits until every load started so far has been decoded, then finishes each on
// the main thread. For the end of a test, whose event loop would otherwise stop with loads still
// waiting to come back.
void finishThumbnailLoads();

}  // namespace brimvale
