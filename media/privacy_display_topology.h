#pragma once

#include "platform/display/monitor_list.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace brimvale {

// Which of the host's monitors are real, which show the same picture (mirrors), and which are
// this program's own virtual monitors: the privacy screen puts one cover on every physical
// picture and must know whether it covered them all, and the session offers each physical
// picture once and never a virtual monitor. Computed afresh from the server on every call.
//
// On X a monitor is a RandR 1.5 monitor; two monitors over the same rectangle show one picture,
// so the one with the higher id mirrors the lowest-numbered one. The "screens" are the monitors
// that mirror nothing.
struct PrivacyDisplayTopology {
    // Every online monitor that mirrors another, with its source.
    std::map<std::uint32_t, std::uint32_t> mirrorSources;
    // The sources shown by at least one physical monitor.
    std::set<std::uint32_t> physicalSources;
    // For each of them, the one physical monitor chosen to stand for it.
    std::map<std::uint32_t, std::uint32_t> physicalDisplayBySource;
    // The online list was read and every physical source has a screen.
    bool complete = false;

    // `online` is absent when the online list could not be read. Own monitors never stand for
    // a source, also without an online list.
    static PrivacyDisplayTopology make(const std::set<std::uint32_t>& screens, const std::set<std::uint32_t>& own,
                                       const std::optional<std::set<std::uint32_t>>& online,
                                       const std::map<std::uint32_t, std::uint32_t>& mirrors);

    friend bool operator==(const PrivacyDisplayTopology&, const PrivacyDisplayTopology&) = default;
};

// The screens (one per distinct source, in the server's order, each with its source) and the
// topology.
struct DisplayLayout {
    std::vector<std::pair<std::uint32_t, Monitor>> screens;
    PrivacyDisplayTopology topology;
};

// Monitors over the same rectangle as a lower-numbered one mirror it.
std::map<std::uint32_t, std::uint32_t> monitorMirrors(const std::vector<Monitor>& monitors);

// Reads the monitors of `displayName` ($DISPLAY when empty); own monitors are those named as
// this program names them and those it has made (OwnedDisplays). Main thread.
DisplayLayout currentDisplayLayout(const QByteArray& displayName = {});

// For every screen whose source has a physical monitor: that monitor's id and the screen.
std::vector<std::pair<std::uint32_t, Monitor>> physicalDisplayScreens(const QByteArray& displayName = {});

// What a controller is shown for each of those screens, in their order, as Display Settings name
// displays: the monitor's own name from its EDID, else "Display" and its place in the list
// ("Display 1"), never the name of the output that shows it ("DUMMY0", "HDMI-1").
std::vector<QString> physicalDisplayNames(const std::vector<std::pair<std::uint32_t, Monitor>>& screens,
                                          const QByteArray& displayName = {});
// The same from the screens' EDID blocks (empty where there is none), for tests.
std::vector<QString> physicalDisplayNames(const std::vector<QByteArray>& edids);

}  // namespace brimvale
