#include "link/wire/session_configuration.h"

#include "core/json_reader.h"
#include "link/wire/tolm_error.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brimvale {
namespace {

constexpr std::array<std::int64_t, 5> kFrameRates{10, 15, 20, 30, 60};
constexpr double kSmallestCustomBitRate = 0.25;
constexpr double kLargestCustomBitRate = 24;

bool isAppSplitSize(const DesktopSize& size) {
    return size == DesktopSize{2400, 1280} || size == DesktopSize{2000, 1280};
}

template <typename Json>
Json encode(const SessionConfiguration& configuration) {
    Json value = Json::object();
    value["size"] = configuration.size;
    value["selection"] = configuration.selection;
    if (configuration.windowID) {
        value["windowID"] = *configuration.windowID;
    }
    if (configuration.displayID) {
        value["displayID"] = *configuration.displayID;
    }
    value["framesPerSecond"] = configuration.framesPerSecond;
    value["quality"] = configuration.quality;
    value["customBitRateMbps"] = configuration.customBitRateMbps;
    value["videoScale"] = configuration.videoScale;
    value["preferHEVC"] = configuration.preferHEVC;
    return value;
}

}  // namespace

SessionConfiguration SessionConfiguration::validated() const {
    validateDesktopSize(size.width, size.height);
    if (std::find(kFrameRates.begin(), kFrameRates.end(), framesPerSecond) == kFrameRates.end()) {
        throw TolmError(QStringLiteral("Frame rate must be 10, 15, 20, 30 or 60 fps."));
    }
    // Written so that NaN fails too; checked whatever the quality, as peers do.
    if (!(std::isfinite(customBitRateMbps) && customBitRateMbps >= kSmallestCustomBitRate &&
          customBitRateMbps <= kLargestCustomBitRate)) {
        throw TolmError(QStringLiteral("Custom bitrate must be 0.25–24 Mbps."));
    }
    if (selection == CaptureSelection::desktop || selection == CaptureSelection::display) {
        return *this;
    }
    if (!windowID) {
        throw TolmError(QStringLiteral("Choose an app or window first."));
    }
    if (selection == CaptureSelection::appPanels && !isAppSplitSize(size)) {
        throw TolmError(QStringLiteral("App Split supports only 2400 × 1280 or 2000 × 1280."));
    }
    return *this;
}

void to_json(nlohmann::json& value, const SessionConfiguration& configuration) {
    value = encode<nlohmann::json>(configuration);
}

void to_json(nlohmann::ordered_json& value, const SessionConfiguration& configuration) {
    value = encode<nlohmann::ordered_json>(configuration);
}

void from_json(const nlohmann::json& value, SessionConfiguration& configuration) {
    const SessionConfiguration defaults;
    configuration.size = json::required<DesktopSize>(value, "size");
    configuration.selection = json::required<CaptureSelection>(value, "selection");
    configuration.windowID = json::optional<std::uint32_t>(value, "windowID");
    configuration.displayID = json::optional<QString>(value, "displayID");
    configuration.framesPerSecond = json::required<std::int64_t>(value, "framesPerSecond");
    configuration.quality = json::optional<VideoQuality>(value, "quality").value_or(defaults.quality);
    configuration.customBitRateMbps =
        json::optional<double>(value, "customBitRateMbps").value_or(defaults.customBitRateMbps);
    configuration.videoScale = json::optional<VideoScale>(value, "videoScale").value_or(defaults.videoScale);
    configuration.preferHEVC = json::optional<bool>(value, "preferHEVC").value_or(defaults.preferHEVC);
}

}  // namespace brimvale
