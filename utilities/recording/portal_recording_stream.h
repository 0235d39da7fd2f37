#pragma once

#include "platform/capture/portal_capture.h"
#include "platform/capture/screen_source.h"
#include "platform/display/monitor_list.h"
#include "utilities/recording/recording_stream.h"

#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The desktop portal's screen cast as a recording reads it: ask for the display or window and
// open its stream, end the cast, read the cast's picture node, and the monitors whose size an
// area is measured against.
struct ScreenCastAccess {
    // Throws CaptureError, the user's refusal included.
    std::function<QCoro::Task<PortalScreenCastStream>(PortalCapture::SourceKind kind, bool showsCursor)>
        start;
    std::function<void()> stop;
    // Throws CaptureError.
    std::function<std::unique_ptr<ScreenSource>(const PortalScreenCastStream& cast)> open;
    std::function<std::vector<Monitor>()> monitors;
};

// Through `portal`, which must outlive every stream made with it: its PipeWire node read by
// platform/capture, the monitors from RandR.
ScreenCastAccess portalScreenCast(PortalCapture& portal);

// A screen stream on a Wayland desktop, where no program reads the screen itself. Starting asks
// the desktop to cast the target's kind (it asks the user which one); an area is cut from the
// cast of its display, in proportion when the cast's pixels are not the monitor's. The desktop
// cannot leave windows out, so a new list of windows to leave out changes nothing.
std::unique_ptr<RecordingStream> makePortalScreenStream(const ScreenStreamSetup& setup,
                                                        std::shared_ptr<class RecordingWriter> writer,
                                                        ScreenCastAccess access);

}  // namespace brimvale
