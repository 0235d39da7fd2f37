#pragma once

#include "link/wire/desktop_size_limits.h"
#include "link/wire/resolution_preset.h"

#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// A titled group of the desktop sizes offered in size pickers.
struct ResolutionPresetGroup {
    QString title;
    std::vector<ResolutionPreset> presets;

    // The built-in groups, in the order pickers show them.
    static const std::vector<ResolutionPresetGroup>& all();
    // The groups cut down to the sizes a host with `limits` accepts; limits that are absent or
    // out of range leave the groups as they are. Groups left empty are dropped.
    static std::vector<ResolutionPresetGroup> filtered(const std::vector<ResolutionPresetGroup>& groups,
                                                       const std::optional<DesktopSizeLimits>& limits);

    friend bool operator==(const ResolutionPresetGroup&, const ResolutionPresetGroup&) = default;
};

}  // namespace brimvale
