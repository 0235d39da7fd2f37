#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <nlohmann/json.hpp>

namespace brimvale {

// A desktop size in pixels, as requested by a controller or reported by a host.
struct DesktopSize {
    std::int64_t width = 0;
    std::int64_t height = 0;

    // The smallest size at least as large as this one that holds the content plus the margin
    // (both rounded up to whole pixels). Throws TolmError when that size breaks the desktop
    // rules; content that is not a finite number breaks them too.
    DesktopSize expanded(double contentWidth, double contentHeight, double marginWidth,
                         double marginHeight) const;

    friend bool operator==(const DesktopSize&, const DesktopSize&) = default;

    // The desktop rules, shared with the limits a host announces.
    static constexpr std::int64_t kSmallestSide = 480;
    static constexpr std::int64_t kLargestSide = 5120;
    static constexpr std::int64_t kLargestPixelCount = 4480 * 2520;
};

// Returns DesktopSize{width, height} when a desktop of that size may be made; else throws
// TolmError with the sentence the user is shown.
DesktopSize validateDesktopSize(std::int64_t width, std::int64_t height);

// Both keys written and required, as JSON integers.
void to_json(nlohmann::json& value, const DesktopSize& size);
void to_json(nlohmann::ordered_json& value, const DesktopSize& size);
void from_json(const nlohmann::json& value, DesktopSize& size);

}  // namespace brimvale

template <>
struct std::hash<brimvale::DesktopSize> {
    std::size_t operator()(const brimvale::DesktopSize& size) const noexcept {
        const std::size_t width = std::hash<std::int64_t>{}(size.width);
        return width ^
               (std::hash<std::int64_t>{}(size.height) + 0x9e3779b97f4a7c15ULL + (width << 6) + (width >> 2));
    }
};
