#pragma once

#include "utilities/model/capture_target.h"

#include <QRectF>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

class RecordingWriter;

// What can be recorded right now: the displays (RandR monitors by name atom, bounds in logical
// pixels) and the top-level windows.
struct RecordingContent {
    struct Display {
        std::uint32_t id = 0;
        QRectF bounds;
    };
    struct Window {
        std::uint32_t id = 0;
        bool onScreen = false;
    };
    std::vector<Display> displays;
    std::vector<Window> windows;
};

// What the screen stream of one recording reads and how it hands pictures on.
struct ScreenStreamSetup {
    CaptureTarget target;
    std::optional<QRectF> sourceRect;  // area recordings: relative to the display
    QSize outputSize;
    int framesPerSecond = 30;
    bool showsCursor = true;
    std::vector<std::uint32_t> excludedWindowIDs;  // display and area recordings
};

// One capture that delivers into the recording writer on the writer's queue: the screen's
// pictures or the system audio. Made, started and stopped on the main thread.
class RecordingStream {
public:
    virtual ~RecordingStream() = default;
    // Throws when the capture cannot begin.
    virtual QCoro::Task<> startCapture() = 0;
    // Afterwards nothing more reaches the writer.
    virtual QCoro::Task<> stopCapture() = 0;
    // Screen streams of a display or an area: leave these windows out from now on. Throws when
    // the running capture cannot take the change.
    virtual QCoro::Task<> updateExcludedWindows(std::vector<std::uint32_t> windowIDs) = 0;
};

}  // namespace brimvale
