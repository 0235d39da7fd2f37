/*
 * Turns a recording target into a screen source on an X display and lets a ScreenPictureLoop read
 * it. Starting builds the source first and only then the thread, so a missing target fails the
 * start itself. When the excluded windows change, a new source is built and swapped in while the
 * loop keeps running. A separate reader lists the displays and windows that can be chosen as
 * targets.
 */
#include "utilities/recording/x11_recording_stream.h"

#include "platform/capture/screen_source.h"
#include "platform/display/monitor_list.h"
#include "platform/windows/x11_window_list.h"
#include "utilities/recording/recording_error.h"
#include "utilities/recording/recording_writer.h"
#include "utilities/recording/screen_picture_loop.h"

#include <unordered_set>

namespace brimvale {

namespace {

class X11ScreenStream : public RecordingStream {
public:
    X11ScreenStream(ScreenStreamSetup setup, std::shared_ptr<RecordingWriter> writer, QByteArray displayName)
        : setup_(std::move(setup)),
          displayName_(std::move(displayName)),
          pictures_(std::move(writer), setup_.outputSize, setup_.framesPerSecond) {}

    QCoro::Task<> startCapture() override {
        pictures_.start(makeSource(setup_.excludedWindowIDs));
        co_return;
    }

    QCoro::Task<> stopCapture() override {
        pictures_.stop();
        co_return;
    }

    QCoro::Task<> updateExcludedWindows(std::vector<std::uint32_t> windowIDs) override {
        // A window source shows that window alone, so the excluded windows make no difference to
        // it.
        if (setup_.target.mode == CaptureMode::window) {
            co_return;
        }
        // The new source is complete before the swap; if building it throws, the loop goes on with
        // the old one.
        pictures_.replaceSource(makeSource(windowIDs));
    }

private:
    // Monitors are read afresh for each source, so a replacement uses the current layout. The
    // source rectangle is relative to its monitor: x 50.5 and width 300 on a monitor starting at
    // 1920 becomes 1970.5 to 2270.5, widened to whole pixels from 1970 with width 301. The result
    // is then clipped to the monitor.
    QRect area() const {
        for (const Monitor& monitor : readMonitors(displayName_)) {
            if (monitor.id == setup_.target.displayID) {
                if (setup_.sourceRect) {
                    return setup_.sourceRect->translated(monitor.geometry.topLeft()).toAlignedRect() &
                           monitor.geometry;
                }
                return monitor.geometry;
            }
        }
        throw RecordingError(RecordingError::Kind::targetUnavailable);
    }

    std::unique_ptr<ScreenSource> makeSource(const std::vector<std::uint32_t>& excluded) const {
        ScreenSourceOptions options;
        options.showsCursor = setup_.showsCursor;
        if (setup_.target.mode == CaptureMode::window) {
            if (!setup_.target.windowID) {
                throw RecordingError(RecordingError::Kind::targetUnavailable);
            }
            return makeWindowSource(*setup_.target.windowID, displayName_, options);
        }
        // With nothing to leave out the screen can be read directly; composing from single windows
        // is kept for when it is needed.
        if (excluded.empty()) {
            return makeScreenSource(area(), displayName_, options);
        }
        // The filter holds its own copy of the set, because it goes on being used after the
        // caller's list is gone.
        const std::unordered_set<std::uint32_t> left(excluded.begin(), excluded.end());
        return makeComposedSource(
            area(), [left](std::uint32_t window) { return !left.contains(window); }, displayName_, options);
    }

    // Order matters: the picture loop is constructed from setup_, so setup_ must be declared
    // before it. Being last, the loop is also destroyed first, which joins its thread.
    ScreenStreamSetup setup_;
    QByteArray displayName_;
    ScreenPictureLoop pictures_;
};

}  // namespace

RecordingContent readX11RecordingContent(const QByteArray& displayName) {
    RecordingContent content;
    for (const Monitor& monitor : readMonitors(displayName)) {
        content.displays.push_back({monitor.id, QRectF(monitor.geometry)});
    }
    X11WindowList windows(displayName);
    for (const DesktopWindow& window : windows.allWindows()) {
        content.windows.push_back({window.id, !window.minimised});
    }
    return content;
}

std::unique_ptr<RecordingStream> makeX11ScreenStream(const ScreenStreamSetup& setup,
                                                     std::shared_ptr<RecordingWriter> writer,
                                                     const QByteArray& displayName) {
    return std::make_unique<X11ScreenStream>(setup, std::move(writer), displayName);
}

}  // namespace brimvale
