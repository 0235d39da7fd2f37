#pragma once

#include "link/wire/desktop_size.h"
#include "link/wire/remote_display.h"
#include "link/wire/session_configuration.h"
#include "link/wire/video_encoding.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// What a host session needs of the media layer: the stream of one capture target, virtual
// displays, and the physical displays. The media layer implements them; until it does, the null
// services below stand in and say that streaming is not available. Main thread, except where a
// member says otherwise.

// The capture-and-encode pipeline of one stream.
class ScreenStreamer {
public:
    struct Flags {
        bool sentVideo = false;
        bool videoPaused = false;
        bool stopped = false;
    };
    struct Start {
        std::optional<std::uint32_t> display;  // none: the window alone
        std::optional<std::uint32_t> window;
        SessionConfiguration configuration;
        bool hevc = false;
        std::optional<QRectF> sourceRect;
        DesktopSize size;
    };

    virtual ~ScreenStreamer() = default;
    // Read together under the streamer's lock.
    virtual Flags flags() const = 0;
    virtual void setVideoPaused(bool paused) = 0;
    virtual QCoro::Task<> start(Start start) = 0;
    virtual QCoro::Task<> stop() = 0;
    virtual void requestKeyframe() = 0;
    virtual void noteInput() = 0;
    // A button or key was pressed or let go: what it changes goes out as soon as the screen
    // reports it, not after the frame interval of the picture before.
    virtual void notePress() {}
    virtual QCoro::Task<> setAudioEnabled(bool enabled) = 0;
    virtual void releaseAnnouncement() = 0;
    virtual std::optional<VideoEncoding> videoEncoding() const = 0;

    // Called on the main thread.
    std::function<void(QByteArray)> onAudio;
    std::function<void(QString)> onFailure;
    std::function<void(std::int64_t)> onFrames;
};

// A display made for one session.
class VirtualMonitor {
public:
    virtual ~VirtualMonitor() = default;
    virtual QRectF frame() const = 0;
    virtual std::optional<std::uint32_t> displayID() const = 0;
    virtual QCoro::Task<> prepare(DesktopSize size) = 0;
    virtual QCoro::Task<> resize(DesktopSize size) = 0;
    virtual void markPreparationFailed() = 0;
    virtual void close() = 0;
};

struct PhysicalDisplay {
    RemoteDisplay display;
    QRectF bounds;
};

class MediaServices {
public:
    virtual ~MediaServices() = default;
    virtual std::unique_ptr<ScreenStreamer> makeStreamer(std::optional<std::uint32_t> generation,
                                                         bool awaitingAnnouncement) = 0;
    // Throws TolmError when no display can be made.
    virtual std::unique_ptr<VirtualMonitor> makeMonitor(DesktopSize size, const QString& name,
                                                        bool nativeScale) = 0;
    virtual std::vector<PhysicalDisplay> physicalDisplays() = 0;
};

// Stands in until the media layer exists: no display can be made and no stream started.
std::unique_ptr<MediaServices> makeNullMediaServices();

}  // namespace brimvale
