#pragma once

#include "utilities/model/capture_target.h"
#include "utilities/model/utility_capture_item.h"

#include <cstdint>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The floating panels the capture flows put on screen: the preview after a capture, the
// countdown, the recording preparation and controls, and the windows that show a capture. The
// panels themselves live with the utilities' panels; the coordinator reaches them only through
// this, so they plug in without it knowing their widgets. Main thread.
class UtilityPanelPresenter {
public:
    virtual ~UtilityPanelPresenter() = default;

    // Replaces any preview; on the given display's screen, else the one under the pointer.
    virtual void showPreview(const UtilityCaptureItem& item, std::optional<std::uint32_t> displayID) = 0;
    virtual void showCountdown(int seconds, std::function<void()> cancel) = 0;
    virtual void closeCountdown() = 0;
    // True when the user starts the recording; false when cancelled, replaced or closed.
    virtual QCoro::Task<bool> confirmRecording(CaptureTarget target) = 0;
    // Closes the preparation panel and answers a waiting confirmation with `confirmed`.
    virtual void finishPreparation(bool confirmed) = 0;
    virtual void showRecordingControls(const CaptureTarget& target) = 0;
    virtual void closeRecordingControls() = 0;
    // A window that shows the screenshot or plays the recording.
    virtual void openMediaWindow(const UtilityCaptureItem& item) = 0;
    virtual void closeAll() = 0;
};

}  // namespace brimvale
