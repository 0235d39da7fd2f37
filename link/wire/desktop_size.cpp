#include "link/wire/desktop_size.h"

#include "core/json_reader.h"
#include "link/wire/tolm_error.h"

#include <cmath>
#include <limits>

namespace brimvale {
namespace {

[[noreturn]] void throwOutsideRange() {
    throw TolmError(QStringLiteral("Desktop width and height must be 480–5120."));
}

// Rounds up to whole pixels. Values beyond the 64-bit range are pinned to its ends (they break
// the desktop rules either way); NaN has no size at all.
std::int64_t wholePixelsUp(double pixels) {
    const double whole = std::ceil(pixels);
    if (std::isnan(whole)) {
        throwOutsideRange();
    }
    // 2^63 is exactly representable; every double below it converts without overflow.
    constexpr double kTwoToThe63 = 9223372036854775808.0;
    if (whole >= kTwoToThe63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (whole < -kTwoToThe63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(whole);
}

template <typename Json>
Json encode(const DesktopSize& size) {
    Json value = Json::object();
    value["width"] = size.width;
    value["height"] = size.height;
    return value;
}

}  // namespace

DesktopSize validateDesktopSize(std::int64_t width, std::int64_t height) {
    if (width < DesktopSize::kSmallestSide || width > DesktopSize::kLargestSide ||
        height < DesktopSize::kSmallestSide || height > DesktopSize::kLargestSide) {
        throwOutsideRange();
    }
    // Both sides are at most 5120 here, so the product cannot overflow.
    if (width * height > DesktopSize::kLargestPixelCount) {
        throw TolmError(QStringLiteral("Desktop resolution cannot exceed 4480 × 2520 pixels."));
    }
    return DesktopSize{width, height};
}

DesktopSize DesktopSize::expanded(double contentWidth, double contentHeight, double marginWidth,
                                  double marginHeight) const {
    const std::int64_t neededWidth = wholePixelsUp(contentWidth + marginWidth);
    const std::int64_t neededHeight = wholePixelsUp(contentHeight + marginHeight);
    return validateDesktopSize(std::max(width, neededWidth), std::max(height, neededHeight));
}

void to_json(nlohmann::json& value, const DesktopSize& size) {
    value = encode<nlohmann::json>(size);
}

void to_json(nlohmann::ordered_json& value, const DesktopSize& size) {
    value = encode<nlohmann::ordered_json>(size);
}

void from_json(const nlohmann::json& value, DesktopSize& size) {
    size.width = json::required<std::int64_t>(value, "width");
    size.height = json::required<std::int64_t>(value, "height");
}

}  // namespace brimvale
