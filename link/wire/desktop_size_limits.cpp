/*
 * Decides whether a host's announced limits permit a desktop size, words those limits for the user
 * and carries them as JSON. Reading checks only presence and types; allows() judges the limits
 * themselves each time it is asked, before it looks at the size.
 */
#include "link/wire/desktop_size_limits.h"

#include "core/json_reader.h"
#include "link/wire/tolm_error.h"

namespace brimvale {
namespace {

// The area of the smallest desktop, 230400 pixels; a lower limit would rule out every size.
constexpr std::int64_t kSmallestPixelCount = 480 * 480;

// Limits must lie within the general desktop rules and agree with each other: the pixel limit may
// not exceed what the two sides can reach. With sides of 1920 and 1080, 2073600 is accepted and
// 2073601 is not.
bool isWellFormed(const DesktopSizeLimits& limits) {
    const auto sideInRange = [](std::int64_t side) {
        return side >= DesktopSize::kSmallestSide && side <= DesktopSize::kLargestSide;
    };
    if (!sideInRange(limits.maximumWidth) || !sideInRange(limits.maximumHeight)) {
        return false;
    }
    if (limits.maximumPixelCount < kSmallestPixelCount ||
        limits.maximumPixelCount > DesktopSize::kLargestPixelCount) {
        return false;
    }
    // Both sides are at most 5120 here, so the product cannot overflow.
    return limits.maximumWidth * limits.maximumHeight >= limits.maximumPixelCount;
}

template <typename Json>
Json encode(const DesktopSizeLimits& limits) {
    Json value = Json::object();
    value["maximumWidth"] = limits.maximumWidth;
    value["maximumHeight"] = limits.maximumHeight;
    value["maximumPixelCount"] = limits.maximumPixelCount;
    value["requiresEvenDimensions"] = limits.requiresEvenDimensions;
    return value;
}

}  // namespace

bool DesktopSizeLimits::allows(const DesktopSize& size) const {
    // Malformed limits permit nothing, however ordinary the size.
    if (!isWellFormed(*this)) {
        return false;
    }
    try {
        // Called for its throw alone. It also bounds both sides to 5120, which keeps the product
        // further down from overflowing.
        validateDesktopSize(size.width, size.height);
    } catch (const TolmError&) {
        return false;
    }
    if (size.width > maximumWidth || size.height > maximumHeight) {
        return false;
    }
    // Needed besides the side checks: with limits of 2560, 1600 and 3686400 pixels, 2560 × 1600
    // passes both sides but has 4096000 pixels.
    if (size.width * size.height > maximumPixelCount) {
        return false;
    }
    return !requiresEvenDimensions || (size.width % 2 == 0 && size.height % 2 == 0);
}

QString DesktopSizeLimits::summary() const {
    // The lower bound of 480 is written into the sentence and must stay equal to
    // DesktopSize::kSmallestSide.
    QString text =
        QStringLiteral("This computer supports widths of 480–%1, heights of 480–%2, and up to %3 pixels.")
            .arg(QString::number(maximumWidth), QString::number(maximumHeight),
                 QString::number(maximumPixelCount));
    if (requiresEvenDimensions) {
        text += QStringLiteral(" Width and height must be even numbers.");
    }
    return text;
}

void to_json(nlohmann::json& value, const DesktopSizeLimits& limits) {
    value = encode<nlohmann::json>(limits);
}

void to_json(nlohmann::ordered_json& value, const DesktopSizeLimits& limits) {
    value = encode<nlohmann::ordered_json>(limits);
}

void from_json(const nlohmann::json& value, DesktopSizeLimits& limits) {
    limits.maximumWidth = json::required<std::int64_t>(value, "maximumWidth");
    limits.maximumHeight = json::required<std::int64_t>(value, "maximumHeight");
    limits.maximumPixelCount = json::required<std::int64_t>(value, "maximumPixelCount");
    limits.requiresEvenDimensions = json::required<bool>(value, "requiresEvenDimensions");
}

}  // namespace brimvale
