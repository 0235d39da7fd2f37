#include "utilities/model/capture_target.h"

#include "core/json_reader.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace brimvale {

QString rawValueOf(CaptureMode mode) {
    switch (mode) {
        case CaptureMode::area:
            return QStringLiteral("area");
        case CaptureMode::window:
            return QStringLiteral("window");
        case CaptureMode::display:
            return QStringLiteral("display");
    }
    return {};
}

std::optional<CaptureMode> captureModeFromRawValue(const QString& raw) {
    for (const CaptureMode mode : {CaptureMode::area, CaptureMode::window, CaptureMode::display}) {
        if (rawValueOf(mode) == raw) {
            return mode;
        }
    }
    return std::nullopt;
}

void to_json(nlohmann::json& json, const CaptureTarget& target) {
    json = nlohmann::json{{"mode", rawValueOf(target.mode).toStdString()},
                          {"displayID", target.displayID},
                          {"rect",
                           nlohmann::json::array({nlohmann::json::array({target.rect.x(), target.rect.y()}),
                                                  nlohmann::json::array({target.rect.width(), target.rect.height()})})},
                          {"scale", target.scale}};
    if (target.windowID) {
        json["windowID"] = *target.windowID;
    }
}

void from_json(const nlohmann::json& json, CaptureTarget& target) {
    json::requireObject(json, "");
    const auto mode = captureModeFromRawValue(json::required<QString>(json, "mode"));
    if (!mode) {
        throw json::JsonError("mode", QStringLiteral("is not a capture mode."));
    }
    target.mode = *mode;
    target.displayID = json::required<std::uint32_t>(json, "displayID");
    target.windowID = json::optional<std::uint32_t>(json, "windowID");
    const auto rect = json::required<std::vector<std::vector<double>>>(json, "rect");
    if (rect.size() != 2 || rect[0].size() != 2 || rect[1].size() != 2) {
        throw json::JsonError("rect", QStringLiteral("must hold an origin and a size."));
    }
    target.rect = QRectF(rect[0][0], rect[0][1], rect[1][0], rect[1][1]);
    target.scale = json::required<double>(json, "scale");
}

}  // namespace brimvale
