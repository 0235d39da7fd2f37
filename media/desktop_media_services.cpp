#include "media/desktop_media_services.h"

#include "link/wire/tolm_error.h"
#include "media/capturing_screen_streamer.h"
#include "platform/capture/screen_source.h"
#include "platform/display/monitor_list.h"

namespace brimvale {

DesktopMediaServices::DesktopMediaServices(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}

std::unique_ptr<ScreenStreamer> DesktopMediaServices::makeStreamer(std::optional<std::uint32_t> generation,
                                                                   bool awaitingAnnouncement) {
    const QByteArray displayName = dependencies_.displayName;
    return std::make_unique<CapturingScreenStreamer>(
        CapturingScreenStreamer::Dependencies{
            .connection = dependencies_.connection,
            .captureArea = [this](const ScreenStreamer::Start& start) { return captureArea(start); },
            .makeSource = [displayName](const QRect& area) { return makeScreenSource(area, displayName); }},
        generation, awaitingAnnouncement);
}

std::unique_ptr<VirtualMonitor> DesktopMediaServices::makeMonitor(DesktopSize, const QString&, bool) {
    throw TolmError(QStringLiteral("Could not create the virtual display."));
}

std::vector<PhysicalDisplay> DesktopMediaServices::physicalDisplays() {
    std::vector<PhysicalDisplay> displays;
    for (const Monitor& monitor : readMonitors(dependencies_.displayName)) {
        if (monitor.name.startsWith(QLatin1String(kOwnMonitorPrefix))) {
            continue;  // ours: a privacy cover would hide what we stream
        }
        displays.push_back(PhysicalDisplay{
            RemoteDisplay{QString::number(monitor.id), monitor.name, monitor.geometry.width(),
                          monitor.geometry.height()},
            QRectF(monitor.geometry)});
    }
    return displays;
}

QRect DesktopMediaServices::captureArea(const ScreenStreamer::Start& start) {
    if (start.window) {
        const auto frame = dependencies_.windowFrame ? dependencies_.windowFrame(*start.window) : std::nullopt;
        if (!frame || frame->isEmpty()) {
            throw TolmError(QStringLiteral("This window has closed. Remove it from the remote list."));
        }
        return *frame;
    }
    for (const PhysicalDisplay& display : physicalDisplays()) {
        if (start.display && display.display.id == QString::number(*start.display)) {
            const QRect bounds = display.bounds.toRect();
            if (!start.sourceRect) {
                return bounds;
            }
            return start.sourceRect->toRect().translated(bounds.topLeft()).intersected(bounds);
        }
    }
    throw TolmError(QStringLiteral("The display was disconnected. Refresh and select it again."));
}

}  // namespace brimvale
