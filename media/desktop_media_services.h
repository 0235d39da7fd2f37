#pragma once

#include "remote/host/media_services.h"

#include <QByteArray>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

class DisplayConfiguration;
class TolmConnection;

// The media of a host session on an X desktop: streams read from the screen by
// CapturingScreenStreamer, the RandR monitors as the physical displays, and virtual monitors
// carved from the root. Monitors this program made itself never count as physical (a privacy
// cover would hide what they stream). Main thread.
class DesktopMediaServices : public MediaServices {
public:
    struct Dependencies {
        std::shared_ptr<TolmConnection> connection;
        QByteArray displayName;  // empty: $DISPLAY
        // A window's frame in root coordinates, none when it is gone.
        std::function<std::optional<QRect>(std::uint32_t)> windowFrame;
    };

    explicit DesktopMediaServices(Dependencies dependencies);
    ~DesktopMediaServices() override;

    std::unique_ptr<ScreenStreamer> makeStreamer(std::optional<std::uint32_t> generation,
                                                 bool awaitingAnnouncement) override;
    // A RandR monitor right of the others (DesktopVirtualMonitor). Throws TolmError.
    std::unique_ptr<VirtualMonitor> makeMonitor(DesktopSize size, const QString& name, bool nativeScale) override;
    std::vector<PhysicalDisplay> physicalDisplays() override;

    // The rectangle of the root window a start reads. Throws TolmError for a display or window
    // that is gone.
    QRect captureArea(const ScreenStreamer::Start& start);

private:
    Dependencies dependencies_;
    std::unique_ptr<DisplayConfiguration> displays_;  // made at the first virtual monitor
};

}  // namespace brimvale
