#pragma once

#include "core/cancellation_token.h"
#include "platform/capture/screen_source.h"
#include "platform/display/monitor_list.h"
#include "utilities/model/capture_target.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// What one screenshot is asked to do.
struct ScreenshotRequest {
    CaptureTarget target;
    double delay = 0;  // seconds to wait first; 0 or less: none
    bool showsCursor = false;
    // Windows left out of display and area pictures: the utilities' own panels and overlays.
    std::vector<std::uint32_t> excludedWindowIDs;
};

class PortalCapture;

// Turns a capture target into one picture of the screen: one window alone through Composite, a
// whole RandR monitor, or an area of one, at the target's pixel density. On a Wayland desktop the
// portal's picture of the whole desktop is cut to the target instead. Keeps no state; the
// coordinator owns one and the screenshot flow calls it once per picture, on the main thread.
// X11 has no screen permission to check. Throws UtilityCaptureError with the sentences below,
// CancellationError, or the capture layer's CaptureError unchanged.
class ScreenshotService {
public:
    struct Dependencies {
        std::function<std::vector<Monitor>()> monitors;
        // The sources of platform/capture, for one X display.
        std::function<std::unique_ptr<ScreenSource>(const QRect& area, ScreenSourceOptions)> screen;
        std::function<std::unique_ptr<ScreenSource>(std::uint32_t window, ScreenSourceOptions)> window;
        std::function<std::unique_ptr<ScreenSource>(const QRect& area, std::function<bool(std::uint32_t)> include,
                                                    ScreenSourceOptions)>
            composed;
        // Set on a Wayland desktop, where no program reads the screen itself: the encoded picture
        // of the whole desktop as its portal hands it over. The sources above are then not used,
        // and excluded windows cannot be left out.
        std::function<QCoro::Task<QByteArray>()> wholeDesktop;
    };
    // The X display named `displayName`, $DISPLAY when empty.
    static Dependencies x11Dependencies(const QByteArray& displayName = {});
    // The pictures from `portal`, which must outlive the service; the monitors still come from
    // RandR (the desktop's X server for X programs lists the same outputs).
    static Dependencies portalDependencies(PortalCapture& portal);

    explicit ScreenshotService(Dependencies dependencies = x11Dependencies());

    QCoro::Task<QImage> capture(ScreenshotRequest request, CancellationToken token = {});

    // Points times scale, halves away from zero, never below one pixel.
    static QSize pixelSize(QSizeF points, double scale);

private:
    QImage captureNow(const ScreenshotRequest& request) const;
    QImage cutFromDesktop(const QByteArray& encoded, const ScreenshotRequest& request) const;

    Dependencies dependencies_;
};

}  // namespace brimvale
