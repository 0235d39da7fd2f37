/*
 * Reads the mirror layout from the display services and holds the rules for changing one in
 * memory. A layout is the set of displays online and a map from each mirroring display to its
 * source. readDisplaySnapshot builds the user's list from the same layout it returns, so both
 * cover the same displays. Errors from listing the displays are turned into
 * DisplayConfigurationError.
 */
#include "displays/display_mirror_layout.h"

#include "foundation/localization/localizer.h"
#include "platform/display/display_services.h"
#include "platform/display/virtual_monitor_name.h"

namespace brimvale {

DisplayConfigurationError DisplayConfigurationError::displayServer(int code) {
    return {Kind::displayServer, code, Localizer::tr("macOS could not configure the displays (error %d).", code)};
}

DisplayConfigurationError DisplayConfigurationError::displaysChanged() {
    return {Kind::displaysChanged, 0,
            Localizer::tr("The displays changed. Review the refreshed layout and try again.")};
}

DisplayConfigurationError DisplayConfigurationError::layoutMismatch() {
    return {Kind::layoutMismatch, 0, Localizer::tr("macOS reported a different mirror layout. Review the current displays.")};
}

bool isOwnVirtualDisplay(DisplayServices& services, std::uint32_t id) {
    // A virtual display of the application is an output showing a monitor of its own name.
    return isOwnVirtualMonitorName(services.monitorName(id));
}

// Taking part in mirroring outweighs the exclusion, so an excluded display that mirrors or is
// mirrored stays in the layout.
bool belongsToLayout(std::uint32_t id, const std::set<std::uint32_t>& involved, const DisplayExclusion& exclude) {
    return involved.contains(id) || !exclude(id);
}

DisplayMirrorLayout readMirrorLayout(DisplayServices& services, const DisplayExclusion& exclude) {
    std::vector<std::uint32_t> ids;
    try {
        ids = services.onlineDisplays();
    } catch (const DisplayServicesError& error) {
        throw DisplayConfigurationError::displayServer(error.code());
    }
    DisplayMirrorLayout layout;
    for (const std::uint32_t id : ids) {
        const std::uint32_t source = services.mirrorsDisplay(id);
        // Neither 0 nor the display's own id counts as a source.
        if (source != 0 && source != id) {
            layout.sources[id] = source;
        }
    }
    // Both ends of every pair are gathered before the filter below, since a source may come
    // earlier in the list than the display that mirrors it.
    std::set<std::uint32_t> involved;
    for (const auto& [display, source] : layout.sources) {
        involved.insert(display);
        involved.insert(source);
    }
    for (const std::uint32_t id : ids) {
        if (belongsToLayout(id, involved, exclude)) {
            layout.online.insert(id);
        }
    }
    return layout;
}

std::pair<std::vector<DisplayInfo>, DisplayMirrorLayout> readDisplaySnapshot(DisplayServices& services) {
    DisplayMirrorLayout layout =
        readMirrorLayout(services, [&services](std::uint32_t id) { return isOwnVirtualDisplay(services, id); });
    const DisplayNameMap names = displayNames(services, layout.online);
    std::vector<DisplayInfo> list = makeDisplayInfos(services, layout.online, names);
    sortDisplayInfos(list);
    return {std::move(list), std::move(layout)};
}

void mirrorAll(DisplayMirrorLayout& layout, std::uint32_t id) {
    // An unknown id returns before the sources are cleared, so the layout stays as it was.
    if (!layout.online.contains(id)) {
        return;
    }
    layout.sources.clear();
    for (const std::uint32_t other : layout.online) {
        if (other != id) {
            layout.sources[other] = id;
        }
    }
}

void setSource(DisplayMirrorLayout& layout, std::optional<std::uint32_t> source, std::uint32_t target) {
    if (!layout.online.contains(target)) {
        return;
    }
    if (!source) {
        layout.sources.erase(target);
        return;
    }
    // A source must be online, differ from the target and mirror nothing itself, which keeps
    // chains out. With 1 mirroring 2, a request for 3 to mirror 1 is ignored.
    if (*source == target || !layout.online.contains(*source) || layout.sources.contains(*source)) {
        return;
    }
    // Displays that mirrored the target move on to its new source. With 1 mirroring 2, making 2
    // mirror 3 leaves both 1 and 2 on 3.
    for (auto& [display, from] : layout.sources) {
        if (from == target) {
            from = *source;
        }
    }
    layout.sources[target] = *source;
}

}  // namespace brimvale
