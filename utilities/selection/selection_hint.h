#pragma once

#include "utilities/model/capture_target.h"
#include "utilities/selection/selection_types.h"

#include <QRectF>
#include <QString>

#include <optional>

namespace brimvale {

// The line the overlay shows at the top of its display, in the app language. An area's size is
// counted in device pixels (logical size times `scale`, halves away from zero). A recording's
// says "record" where a capture's says "capture".
QString selectionHint(CaptureMode mode, bool captureOnRelease, const QRectF& selection, double scale,
                      const std::optional<WindowCandidate>& hoveredWindow,
                      SelectionPurpose purpose = SelectionPurpose::capture);

}  // namespace brimvale
