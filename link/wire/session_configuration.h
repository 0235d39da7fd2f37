#pragma once

#include "link/wire/capture_selection.h"
#include "link/wire/desktop_size.h"
#include "link/wire/video_quality.h"
#include "link/wire/video_scale.h"

#include <QString>

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// The stream settings a controller asks a host for. A default-made value is the configuration
// of a new session; decoding fills in the same defaults for the optional settings.
struct SessionConfiguration {
    DesktopSize size{800, 640};
    CaptureSelection selection = CaptureSelection::application;
    std::optional<std::uint32_t> windowID;  // the window, or the application's window, to capture
    std::optional<QString> displayID;       // the display to capture, as RemoteDisplay::id
    std::int64_t framesPerSecond = 30;
    VideoQuality quality = VideoQuality::balanced;
    double customBitRateMbps = 4.0;  // used by the custom quality, but always checked
    VideoScale videoScale = VideoScale::full;
    bool preferHEVC = true;

    // Returns the configuration unchanged, or throws TolmError with the sentence of the first
    // rule it breaks. Decoding does not check; receivers call this before acting.
    SessionConfiguration validated() const;

    friend bool operator==(const SessionConfiguration&, const SessionConfiguration&) = default;
};

// Keys in field order; windowID and displayID only when present. Decoding requires size,
// selection and framesPerSecond and fills in the defaults above for the other settings when
// they are missing or null.
void to_json(nlohmann::json& value, const SessionConfiguration& configuration);
void to_json(nlohmann::ordered_json& value, const SessionConfiguration& configuration);
void from_json(const nlohmann::json& value, SessionConfiguration& configuration);

}  // namespace brimvale
