#include "sharing/input/capture/monitor_sharing_displays.h"

#include <algorithm>

namespace brimvale {

SharingDisplays monitorSharingDisplays(const std::vector<Monitor>& monitors) {
    std::vector<Monitor> ordered = monitors;
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const Monitor& monitor) { return monitor.primary; });
    std::vector<SharingDisplay> displays;
    displays.reserve(ordered.size());
    for (const Monitor& monitor : ordered) {
        const bool builtIn =
            monitor.name.startsWith(QLatin1String("eDP")) || monitor.name.startsWith(QLatin1String("LVDS"));
        displays.push_back({QRectF(monitor.geometry),
                            builtIn ? SharingDisplay::Kind::builtIn : SharingDisplay::Kind::external});
    }
    return SharingDisplays(displays);
}

}  // namespace brimvale
