#pragma once

#include <QString>

#include <cstdint>

#include <nlohmann/json.hpp>

namespace brimvale {

// One display of a host, as the host lists it for the controller.
struct RemoteDisplay {
    QString id;    // the display's number in decimal digits; SessionConfiguration::displayID names it
    QString name;  // as the host's desktop shows it
    std::int64_t width = 0;  // bounds in points, fraction dropped
    std::int64_t height = 0;

    friend bool operator==(const RemoteDisplay&, const RemoteDisplay&) = default;
};

// All four keys written and required; width and height as JSON integers.
void to_json(nlohmann::json& value, const RemoteDisplay& display);
void to_json(nlohmann::ordered_json& value, const RemoteDisplay& display);
void from_json(const nlohmann::json& value, RemoteDisplay& display);

}  // namespace brimvale
