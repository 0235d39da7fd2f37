/*
 * Runs the picture half of a recording over a desktop screen cast. Starting awaits the cast, opens
 * its picture source, works out the crop and hands both to a ScreenPictureLoop, which was given
 * the writer at construction. The desktop is reached only through the functions in
 * ScreenCastAccess, so a test can play them. casting_ remembers whether there is a cast to end,
 * and both stopping and destruction halt the loop before they end the cast it reads from.
 */
#include "utilities/recording/portal_recording_stream.h"

#include "platform/capture/pipewire_screen_source.h"
#include "utilities/recording/recording_writer.h"
#include "utilities/recording/screen_picture_loop.h"

#include <algorithm>
#include <optional>

namespace brimvale {

namespace {

class PortalScreenStream : public RecordingStream {
public:
    PortalScreenStream(ScreenStreamSetup setup, std::shared_ptr<RecordingWriter> writer,
                       ScreenCastAccess access)
        : setup_(std::move(setup)),
          access_(std::move(access)),
          pictures_(std::move(writer), setup_.outputSize, setup_.framesPerSecond) {}

    ~PortalScreenStream() override {
        pictures_.stop();
        endCast();
    }

    QCoro::Task<> startCapture() override {
        const PortalCapture::SourceKind kind = setup_.target.mode == CaptureMode::window
                                                   ? PortalCapture::SourceKind::window
                                                   : PortalCapture::SourceKind::display;
        const PortalScreenCastStream cast = co_await access_.start(kind, setup_.showsCursor);
        // Set only once the desktop has granted the cast: when start throws, the flag stays false
        // and no stop is sent for a cast that never began.
        casting_ = true;
        std::unique_ptr<ScreenSource> source;
        try {
            source = access_.open(cast);
        } catch (...) {
            // A cast whose picture cannot be opened is ended here, before the error goes on; the
            // destructor then finds casting_ false and does not end it a second time.
            endCast();
            throw;
        }
        pictures_.start(std::move(source), cropOf(cast));
    }

    QCoro::Task<> stopCapture() override {
        pictures_.stop();
        endCast();
        co_return;
    }

    QCoro::Task<> updateExcludedWindows(std::vector<std::uint32_t>) override { co_return; }

private:
    // An area's part of the cast picture; none for a display or a window.
    std::optional<QRect> cropOf(const PortalScreenCastStream& cast) const {
        if (setup_.target.mode != CaptureMode::area || !setup_.sourceRect) {
            return std::nullopt;
        }
        // The area is in the monitor's points, the crop in cast pixels. A monitor 320 wide cast at
        // 640 gives a factor of 2, used for both axes, so (160, 0, 160, 240) becomes (320, 0, 320,
        // 480). The factor stays 1 when there is no monitor reader, the display is not listed or a
        // width is zero.
        double factor = 1;
        if (access_.monitors) {
            const std::vector<Monitor> monitors = access_.monitors();
            const auto monitor = std::find_if(
                monitors.begin(), monitors.end(),
                [&](const Monitor& candidate) { return candidate.id == setup_.target.displayID; });
            if (monitor != monitors.end() && monitor->geometry.width() > 0 && cast.size.width() > 0) {
                factor = double(cast.size.width()) / monitor->geometry.width();
            }
        }
        const QRectF& rect = *setup_.sourceRect;
        // toAlignedRect() rounds outwards, to the smallest whole-pixel rectangle that holds the
        // scaled area.
        return QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor)
            .toAlignedRect();
    }

    void endCast() {
        if (casting_) {
            casting_ = false;
            access_.stop();
        }
    }

    ScreenStreamSetup setup_;
    ScreenCastAccess access_;
    bool casting_ = false;
    // Built from setup_, so it has to stay declared after it: members are initialised in the order
    // of declaration.
    ScreenPictureLoop pictures_;
};

}  // namespace

ScreenCastAccess portalScreenCast(PortalCapture& portal) {
    ScreenCastAccess access;
    access.start = [&portal](PortalCapture::SourceKind kind, bool showsCursor) {
        return portal.startScreenCast(kind, showsCursor);
    };
    access.stop = [&portal] { portal.stopScreenCast(); };
    access.open = [](const PortalScreenCastStream& cast) {
        return makePipeWireScreenSource(cast.remote.fileDescriptor(), cast.nodeID, cast.position, cast.size);
    };
    access.monitors = [] { return readMonitors(); };
    return access;
}

std::unique_ptr<RecordingStream> makePortalScreenStream(const ScreenStreamSetup& setup,
                                                        std::shared_ptr<RecordingWriter> writer,
                                                        ScreenCastAccess access) {
    return std::make_unique<PortalScreenStream>(setup, std::move(writer), std::move(access));
}

}  // namespace brimvale
