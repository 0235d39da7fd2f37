#pragma once

#include "link/wire/desktop_size.h"

#include <QString>

#include <cstdint>

#include <nlohmann/json.hpp>

namespace brimvale {

// The desktop sizes a host accepts, announced in its "welcome".
struct DesktopSizeLimits {
    std::int64_t maximumWidth = 0;
    std::int64_t maximumHeight = 0;
    std::int64_t maximumPixelCount = 0;
    bool requiresEvenDimensions = false;

    // What this system's own host announces; controllers describe only limits that differ.
    static DesktopSizeLimits thisSystemsHost() { return {5120, 5120, 4480 * 2520, false}; }

    // Whether a desktop of `size` may be asked of this host. Limits that are not well formed (a
    // maximum outside the desktop rules, or a pixel count the maximum sides cannot reach) allow
    // nothing. Never throws.
    bool allows(const DesktopSize& size) const;

    // The sentences that describe the limits to the user.
    QString summary() const;

    friend bool operator==(const DesktopSizeLimits&, const DesktopSizeLimits&) = default;
};

// All four keys written and required; the maximums as JSON integers.
void to_json(nlohmann::json& value, const DesktopSizeLimits& limits);
void to_json(nlohmann::ordered_json& value, const DesktopSizeLimits& limits);
void from_json(const nlohmann::json& value, DesktopSizeLimits& limits);

}  // namespace brimvale
