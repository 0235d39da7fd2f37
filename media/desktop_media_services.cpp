#include "media/desktop_media_services.h"

#include "media/privacy_display_topology.h"

#include "link/wire/tolm_error.h"
#include "core/cancellable_sleep.h"
#include "media/capturing_screen_streamer.h"
#include "media/cover_excluding_source.h"
#include "media/privacy_cover_windows.h"
#include "media/desktop_virtual_monitor.h"
#include "media/owned_displays.h"
#include "platform/audio/computer_audio_source.h"
#include "platform/capture/capture_error.h"
#include "platform/capture/screen_source.h"
#include "media/media_logging.h"
#include "platform/display/display_configuration.h"
#include "platform/display/monitor_list.h"

namespace brimvale {

namespace {

// A window alone is read from its own pixels (Composite), so what covers it does not show; a
// server without Composite gets the window's rectangle of the screen.
std::unique_ptr<ScreenSource> makeStreamSource(const ScreenStreamer::Start& start, const QRect& area,
                                         const QByteArray& displayName) {
    if (start.window && !start.display) {
        try {
            return makeWindowSource(*start.window, displayName);
        } catch (const CaptureError& error) {
            qCWarning(lcDesktopVideo).noquote() << "Window capture unavailable, reading its rectangle:"
                                                << error.message();
        }
    }
    // The privacy screen's covers are for the people in the room, not for the remote user.
    return makeCoverExcludingSource(area, displayName, PrivacyCoverWindows::shared());
}

}  // namespace

DesktopMediaServices::DesktopMediaServices(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}

DesktopMediaServices::~DesktopMediaServices() = default;

std::unique_ptr<ScreenStreamer> DesktopMediaServices::makeStreamer(std::optional<std::uint32_t> generation,
                                                                   bool awaitingAnnouncement) {
    const QByteArray displayName = dependencies_.displayName;
    return std::make_unique<CapturingScreenStreamer>(
        CapturingScreenStreamer::Dependencies{
            .connection = dependencies_.connection,
            .captureArea = [this](const ScreenStreamer::Start& start) { return captureArea(start); },
            .makeSource = [displayName](const ScreenStreamer::Start& start, const QRect& area) {
                return makeStreamSource(start, area, displayName);
            },
            .startAudio = [](std::function<void(const QByteArray&)> chunks) { return startComputerAudio(std::move(chunks)); }},
        generation, awaitingAnnouncement);
}

std::unique_ptr<VirtualMonitor> DesktopMediaServices::makeMonitor(DesktopSize size, const QString&, bool) {
    if (!displays_) {
        try {
            displays_ = makeDisplayConfiguration(dependencies_.displayName);
        } catch (const DisplayError&) {
            throw TolmError(QStringLiteral("Could not check the connected displays. Try again later."));
        }
    }
    // What the monitors change is written down as naming this server.
    OwnedDisplays& owned = OwnedDisplays::shared();
    owned.displayName = dependencies_.displayName.isEmpty() ? qgetenv("DISPLAY") : dependencies_.displayName;
    // No HiDPI here: a monitor is a rectangle of the root at one pixel per point, so the scale
    // choice has nothing to change.
    return std::make_unique<DesktopVirtualMonitor>(
        DesktopVirtualMonitor::Dependencies{
            displays_.get(), &owned,
            [] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                    .count();
            },
            [](std::chrono::milliseconds duration) { return sleepFor(duration, CancellationToken()); }},
        size);
}

std::vector<PhysicalDisplay> DesktopMediaServices::physicalDisplays() {
    // One per physical picture (mirrors once), never one of our own monitors: a privacy cover
    // would hide what we stream.
    std::vector<PhysicalDisplay> displays;
    const auto screens = physicalDisplayScreens(dependencies_.displayName);
    const std::vector<QString> names = physicalDisplayNames(screens, dependencies_.displayName);
    for (std::size_t index = 0; index < screens.size(); ++index) {
        const auto& [physical, screen] = screens[index];
        displays.push_back(PhysicalDisplay{RemoteDisplay{QString::number(physical), names[index],
                                                         screen.geometry.width(), screen.geometry.height()},
                                           QRectF(screen.geometry)});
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
    // Our own monitors too: a virtual desktop streams one of them.
    for (const Monitor& monitor : readMonitors(dependencies_.displayName)) {
        if (start.display && monitor.id == *start.display) {
            const QRect bounds = monitor.geometry;
            if (!start.sourceRect) {
                return bounds;
            }
            return start.sourceRect->toRect().translated(bounds.topLeft()).intersected(bounds);
        }
    }
    throw TolmError(QStringLiteral("The display was disconnected. Refresh and select it again."));
}

}  // namespace brimvale
