#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace brimvale {

// What a capture or a recording covers.
enum class CaptureMode { area, window, display };

QString rawValueOf(CaptureMode mode);
std::optional<CaptureMode> captureModeFromRawValue(const QString& raw);

// The exact thing to capture, as the capture selection hands it on. A display is a RandR
// monitor, named by its name atom; `rect` is in global X coordinates (origin at the top left of
// the root window, y downwards), in logical pixels; `scale` is device pixels per logical pixel.
struct CaptureTarget {
    CaptureMode mode = CaptureMode::display;
    std::uint32_t displayID = 0;
    std::optional<std::uint32_t> windowID;  // set for window targets: the X window
    QRectF rect;
    double scale = 1.0;

    friend bool operator==(const CaptureTarget&, const CaptureTarget&) = default;
};

// "rect" is stored as [[x, y], [width, height]]; "windowID" is left out when absent.
void to_json(nlohmann::json& json, const CaptureTarget& target);
// Throws JsonError for a missing key, a wrong type or an unknown mode.
void from_json(const nlohmann::json& json, CaptureTarget& target);

}  // namespace brimvale
