#include "media/privacy_display_topology.h"

#include "media/desktop_virtual_monitor.h"
#include "media/owned_displays.h"

#include "foundation/localization/localizer.h"
#include "platform/display/display_services.h"
#include "platform/display/edid.h"

namespace brimvale {

PrivacyDisplayTopology PrivacyDisplayTopology::make(const std::set<std::uint32_t>& screens,
                                                    const std::set<std::uint32_t>& own,
                                                    const std::optional<std::set<std::uint32_t>>& online,
                                                    const std::map<std::uint32_t, std::uint32_t>& mirrors) {
    auto sourceOf = [&mirrors](std::uint32_t display) {
        const auto found = mirrors.find(display);
        return found != mirrors.end() ? found->second : display;
    };
    PrivacyDisplayTopology topology;
    if (!online) {
        for (const std::uint32_t screen : screens) {
            if (!own.contains(screen)) {
                topology.physicalSources.insert(screen);
                topology.physicalDisplayBySource[screen] = screen;
            }
        }
        return topology;
    }
    std::set<std::uint32_t> screenSources;
    for (const std::uint32_t screen : screens) {
        screenSources.insert(sourceOf(screen));
    }
    std::set<std::uint32_t> candidates = *online;  // ordered: increasing ids
    candidates.insert(screens.begin(), screens.end());
    for (const std::uint32_t display : candidates) {
        if (own.contains(display)) {
            continue;
        }
        const std::uint32_t source = sourceOf(display);
        // A source that is physical itself stands for itself; otherwise the lowest physical
        // mirror of it does.
        if (source != display && topology.physicalDisplayBySource.contains(source)) {
            continue;
        }
        topology.physicalDisplayBySource[source] = display;
    }
    topology.mirrorSources = mirrors;
    topology.complete = true;
    for (const auto& [source, display] : topology.physicalDisplayBySource) {
        topology.physicalSources.insert(source);
        topology.complete = topology.complete && screenSources.contains(source);
    }
    return topology;
}

std::map<std::uint32_t, std::uint32_t> monitorMirrors(const std::vector<Monitor>& monitors) {
    std::map<std::uint32_t, std::uint32_t> mirrors;
    for (const Monitor& monitor : monitors) {
        std::optional<std::uint32_t> source;
        for (const Monitor& other : monitors) {
            if (other.id < monitor.id && other.geometry == monitor.geometry && (!source || other.id < *source)) {
                source = other.id;
            }
        }
        if (source) {
            mirrors[monitor.id] = *source;
        }
    }
    return mirrors;
}

DisplayLayout currentDisplayLayout(const QByteArray& displayName) {
    const std::vector<Monitor> monitors = readMonitors(displayName);
    const std::map<std::uint32_t, std::uint32_t> mirrors = monitorMirrors(monitors);
    std::vector<std::pair<std::uint32_t, Monitor>> screenList;
    std::set<std::uint32_t> screens;
    std::set<std::uint32_t> online;
    std::set<std::uint32_t> own;
    for (const auto& [id, frame] : OwnedDisplays::shared().frames) {
        own.insert(id);
    }
    for (const Monitor& monitor : monitors) {
        online.insert(monitor.id);
        if (DesktopVirtualMonitor::isOwnMonitorName(monitor.name)) {
            own.insert(monitor.id);
        }
        if (!mirrors.contains(monitor.id)) {
            screens.insert(monitor.id);
            screenList.emplace_back(monitor.id, monitor);
        }
    }
    DisplayLayout layout;
    // No monitor at all means the server could not be read.
    const std::optional<std::set<std::uint32_t>> onlineList =
        monitors.empty() ? std::nullopt : std::optional<std::set<std::uint32_t>>(online);
    layout.topology = PrivacyDisplayTopology::make(screens, own, onlineList, mirrors);
    layout.screens = std::move(screenList);
    return layout;
}

std::vector<std::pair<std::uint32_t, Monitor>> physicalDisplayScreens(const QByteArray& displayName) {
    const DisplayLayout layout = currentDisplayLayout(displayName);
    std::vector<std::pair<std::uint32_t, Monitor>> result;
    for (const auto& [source, screen] : layout.screens) {
        const auto found = layout.topology.physicalDisplayBySource.find(source);
        if (found != layout.topology.physicalDisplayBySource.end()) {
            result.emplace_back(found->second, screen);
        }
    }
    return result;
}

std::vector<QString> physicalDisplayNames(const std::vector<QByteArray>& edids) {
    std::vector<QString> names;
    for (std::size_t index = 0; index < edids.size(); ++index) {
        std::optional<QString> own;
        if (Edid::isValid(edids[index])) {
            own = Edid::descriptorText(edids[index], Edid::kNameTag);
        }
        names.push_back(own ? *own : Localizer::tr("Display %u", static_cast<unsigned>(index + 1)));
    }
    return names;
}

std::vector<QString> physicalDisplayNames(const std::vector<std::pair<std::uint32_t, Monitor>>& screens,
                                          const QByteArray& displayName) {
    // A monitor the server made for an output carries the output's name, whose atom is the
    // output's id in the display services: its EDID is that output's.
    std::unique_ptr<DisplayServices> services;
    try {
        services = makeDisplayServices(displayName);
    } catch (const DisplayServicesError&) {
        services.reset();  // no RandR outputs to read: every display is named by its place
    }
    std::vector<QByteArray> edids;
    for (const auto& [physical, screen] : screens) {
        edids.push_back(services ? services->edid(screen.id) : QByteArray());
    }
    return physicalDisplayNames(edids);
}

}  // namespace brimvale
