#include "foundation/connections/saved_mac_connection.h"

#include "core/json.h"
#include "foundation/connections/six_digit_code.h"

namespace brimvale {

bool SavedMacConnection::isUsable() const {
    return endpoint.isValid() && isSixDigitCode(code);
}

nlohmann::ordered_json SavedMacConnection::toJson() const {
    nlohmann::ordered_json object;
    object["endpoint"] = endpoint.toJson();
    object["code"] = code;
    object["computerName"] = computerName;
    if (accountDeviceID) {
        object["accountDeviceID"] = *accountDeviceID;
    }
    return object;
}

QByteArray SavedMacConnection::encode() const {
    return json::dump(toJson());
}

SavedMacConnection SavedMacConnection::fromJson(const nlohmann::json& value) {
    SavedMacEndpoint endpoint = json::required<SavedMacEndpoint>(value, "endpoint");
    QString code = json::required<QString>(value, "code");
    QString computerName = json::required<QString>(value, "computerName");
    std::optional<QString> accountDeviceID = json::optional<QString>(value, "accountDeviceID");
    return {std::move(endpoint), std::move(code), std::move(computerName), std::move(accountDeviceID)};
}

SavedMacConnection SavedMacConnection::decode(const QByteArray& utf8) {
    return fromJson(json::parse(utf8));
}

SavedMacConnection json::Reader<SavedMacConnection>::read(const nlohmann::json& value,
                                                          std::string_view path) {
    try {
        return SavedMacConnection::fromJson(value);
    } catch (const json::JsonError& error) {
        throw error.within(path);
    }
}

}  // namespace brimvale
