#pragma once

#include "core/json_reader.h"
#include "foundation/connections/saved_mac_endpoint.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brimvale {

// A local-network connection that worked: where the computer was, the code it accepted and what
// it called itself. Stored as compact JSON with the members "endpoint", "code", "computerName"
// and, when known, "accountDeviceID", in that order.
struct SavedMacConnection {
    SavedMacEndpoint endpoint;
    QString code;
    QString computerName;
    std::optional<QString> accountDeviceID;

    bool operator==(const SavedMacConnection&) const = default;

    // Worth offering again: the endpoint is valid and the code is six ASCII digits.
    bool isUsable() const;

    nlohmann::ordered_json toJson() const;
    QByteArray encode() const;
    // Throws json::JsonError. A null "accountDeviceID" reads as absent.
    static SavedMacConnection fromJson(const nlohmann::json& value);
    static SavedMacConnection decode(const QByteArray& utf8);
};

namespace json {
template <>
struct Reader<SavedMacConnection> {
    static SavedMacConnection read(const nlohmann::json& value, std::string_view path);
};
}  // namespace json

}  // namespace brimvale
