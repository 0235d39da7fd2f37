/*
 * Holds the fixed table of desktop sizes that pickers offer and cuts it down to what a host can
 * take. The table is built once and shared by reference, while filtering works on copies and never
 * changes its input. Limits are first checked for being plausible; if they are not, the whole list
 * comes back, so bad limits can't empty a picker.
 */
#include "media/resolution_preset_group.h"

#include <QtGlobal>

namespace brimvale {
namespace {

constexpr std::int64_t kSmallestSide = 480;
constexpr std::int64_t kLargestSide = 5120;
// 480 × 480, the pixel count of the smallest square allowed.
constexpr std::int64_t kSmallestPixelLimit = 230'400;
constexpr std::int64_t kLargestPixelCount = 11'289'600;

ResolutionPreset preset(std::int64_t width, std::int64_t height, const char* name = nullptr) {
    // Without a name the preset carries nullopt, not an empty string.
    return ResolutionPreset{DesktopSize{width, height},
                            name ? std::optional<QString>(QString::fromUtf8(name)) : std::nullopt};
}

bool limitsInRange(const DesktopSizeLimits& limits) {
    const auto sideInRange = [](std::int64_t side) { return side >= kSmallestSide && side <= kLargestSide; };
    // The sides are checked before they are multiplied, so the product is at most 5120 × 5120 and
    // can't overflow. A pixel limit above that product is refused: 1920 × 1080 holds 2,073,600, so
    // 2,073,601 is out of range.
    return sideInRange(limits.maximumWidth) && sideInRange(limits.maximumHeight) &&
           limits.maximumPixelCount >= kSmallestPixelLimit && limits.maximumPixelCount <= kLargestPixelCount &&
           limits.maximumWidth * limits.maximumHeight >= limits.maximumPixelCount;
}

bool fits(const DesktopSize& size, const DesktopSizeLimits& limits) {
    const auto sideInRange = [](std::int64_t side) { return side >= kSmallestSide && side <= kLargestSide; };
    const std::int64_t pixels = size.width * size.height;
    // A size equal to a limit still fits. For 2560 × 1600 with 4,096,000 pixels, 2560x1600 stays
    // and 2560x1664 goes because it is too tall.
    return sideInRange(size.width) && sideInRange(size.height) && pixels <= kLargestPixelCount &&
           size.width <= limits.maximumWidth && size.height <= limits.maximumHeight &&
           pixels <= limits.maximumPixelCount &&
           (!limits.requiresEvenDimensions || (size.width % 2 == 0 && size.height % 2 == 0));
}

}  // namespace

const std::vector<ResolutionPresetGroup>& ResolutionPresetGroup::all() {
    // Titles and names are English keys of the string tables; the picker says them in the app
    // language.
    static const std::vector<ResolutionPresetGroup> groups = {
        {QStringLiteral("16:9"), {preset(1920, 1080), preset(2560, 1440), preset(3840, 2160)}},
        {QStringLiteral("16:10"),
         {preset(1920, 1200), preset(2560, 1600), preset(2880, 1800), preset(3200, 2000), preset(3840, 2400)}},
        {QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Ultrawide")),
         {preset(2560, 1080), preset(3440, 1440), preset(3840, 1600), preset(5120, 2160)}},
        {QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Mac displays")),
         {preset(2560, 1664, QT_TRANSLATE_NOOP("Localizable", "13-inch MacBook Air")),
          preset(2880, 1864, QT_TRANSLATE_NOOP("Localizable", "15-inch MacBook Air")),
          preset(3024, 1964, QT_TRANSLATE_NOOP("Localizable", "14-inch MacBook Pro")),
          preset(3456, 2234, QT_TRANSLATE_NOOP("Localizable", "16-inch MacBook Pro")),
          preset(4480, 2520, QT_TRANSLATE_NOOP("Localizable", "24-inch iMac"))}},
    };
    return groups;
}

std::vector<ResolutionPresetGroup> ResolutionPresetGroup::filtered(const std::vector<ResolutionPresetGroup>& groups,
                                                                   const std::optional<DesktopSizeLimits>& limits) {
    if (!limits || !limitsInRange(*limits)) {
        return groups;
    }
    std::vector<ResolutionPresetGroup> kept;
    for (const auto& group : groups) {
        // Presets are added in their old order, so the picker's order survives the cut.
        ResolutionPresetGroup cut{group.title, {}};
        for (const auto& p : group.presets) {
            if (fits(p.size, *limits)) {
                cut.presets.push_back(p);
            }
        }
        if (!cut.presets.empty()) {
            kept.push_back(std::move(cut));
        }
    }
    return kept;
}

}  // namespace brimvale
