#pragma once

#include "remote/host/media_services.h"

#include <QByteArray>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

class TolmConnection;

// The media of a host session on an X desktop: streams read from the screen by
// CapturingScreenStreamer, and the RandR monitors as the physical displays. Monitors this
// program made itself (their names start with kOwnMonitorPrefix) never count as physical.
// Main thread.
class DesktopMediaServices : public MediaServices {
public:
    static constexpr const char* kOwnMonitorPrefix = "Brimvale-";

    struct Dependencies {
        std::shared_ptr<TolmConnection> connection;
        QByteArray displayName;  // empty: $DISPLAY
        // A window's frame in root coordinates, none when it is gone.
        std::function<std::optional<QRect>(std::uint32_t)> windowFrame;
    };

    explicit DesktopMediaServices(Dependencies dependencies);

    std::unique_ptr<ScreenStreamer> makeStreamer(std::optional<std::uint32_t> generation,
                                                 bool awaitingAnnouncement) override;
    // Throws TolmError: virtual displays are not made on this desktop yet.
    std::unique_ptr<VirtualMonitor> makeMonitor(DesktopSize size, const QString& name, bool nativeScale) override;
    std::vector<PhysicalDisplay> physicalDisplays() override;

    // The rectangle of the root window a start reads. Throws TolmError for a display or window
    // that is gone.
    QRect captureArea(const ScreenStreamer::Start& start);

private:
    Dependencies dependencies_;
};

}  // namespace brimvale
