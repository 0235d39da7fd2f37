#include "foundation/connections/saved_mac_endpoint.h"

namespace brimvale {

namespace {

bool hasOuterWhiteSpace(const QString& text) {
    return text.front().isSpace() || text.back().isSpace();
}

}  // namespace

bool SavedMacEndpoint::isValid() const {
    if (const Address* address = asAddress()) {
        return !address->host.isEmpty() && !hasOuterWhiteSpace(address->host);
    }
    const Service& service = *asService();
    return !service.name.isEmpty() && service.type == kServiceType && !service.domain.isEmpty();
}

nlohmann::ordered_json SavedMacEndpoint::toJson() const {
    nlohmann::ordered_json object;
    if (const Address* address = asAddress()) {
        object["address"]["_0"] = address->host;
    } else {
        const Service& service = *asService();
        auto& members = object["service"];
        members["name"] = service.name;
        members["type"] = service.type;
        members["domain"] = service.domain;
    }
    return object;
}

SavedMacEndpoint SavedMacEndpoint::fromJson(const nlohmann::json& value) {
    json::requireObject(value, {});
    // A member holding null still counts as one of the two keys.
    const auto address = value.find("address");
    const auto service = value.find("service");
    const bool isAddress = address != value.end();
    if (isAddress == (service != value.end())) {
        throw json::JsonError(QStringLiteral("Invalid number of keys found, expected one."));
    }
    try {
        if (isAddress) {
            return SavedMacEndpoint::address(
                json::required<QString>(json::requireObject(*address, {}), "_0"));
        }
        const nlohmann::json& members = json::requireObject(*service, {});
        QString name = json::required<QString>(members, "name");
        QString type = json::required<QString>(members, "type");
        QString domain = json::required<QString>(members, "domain");
        return SavedMacEndpoint::service(std::move(name), std::move(type), std::move(domain));
    } catch (const json::JsonError& error) {
        throw error.within(isAddress ? "address" : "service");
    }
}

SavedMacEndpoint json::Reader<SavedMacEndpoint>::read(const nlohmann::json& value, std::string_view path) {
    try {
        return SavedMacEndpoint::fromJson(value);
    } catch (const json::JsonError& error) {
        throw error.within(path);
    }
}

}  // namespace brimvale
