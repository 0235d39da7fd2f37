#pragma once

#include "core/json_reader.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace brimvale {

// Where a computer on the local network was reached: an address the user typed, or a service
// found by browsing. Stored inside saved connections, so its JSON form is fixed:
//   {"address":{"_0":"192.168.1.20"}}
//   {"service":{"name":"Studio","type":"_lattenmoor._tcp","domain":"local."}}
class SavedMacEndpoint {
public:
    struct Address {
        QString host;
        bool operator==(const Address&) const = default;
    };
    struct Service {
        QString name;
        QString type;
        QString domain;
        bool operator==(const Service&) const = default;
    };

    // A typed address is always contacted on this TCP port.
    static constexpr std::uint16_t kPort = 9876;
    static inline const QString kServiceType = QStringLiteral("_lattenmoor._tcp");

    static SavedMacEndpoint address(QString host) { return SavedMacEndpoint(Address{std::move(host)}); }
    static SavedMacEndpoint service(QString name, QString type, QString domain) {
        return SavedMacEndpoint(Service{std::move(name), std::move(type), std::move(domain)});
    }

    // Exactly one of these is set.
    const Address* asAddress() const { return std::get_if<Address>(&value_); }
    const Service* asService() const { return std::get_if<Service>(&value_); }

    // An address must be non-empty without white space at either end; a service needs a name, a
    // domain and our service type.
    bool isValid() const;

    bool operator==(const SavedMacEndpoint&) const = default;

    nlohmann::ordered_json toJson() const;
    // Throws json::JsonError; an object with none or both of the two cases reads
    // "Invalid number of keys found, expected one.".
    static SavedMacEndpoint fromJson(const nlohmann::json& value);

private:
    explicit SavedMacEndpoint(std::variant<Address, Service> value) : value_(std::move(value)) {}

    std::variant<Address, Service> value_;
};

namespace json {
template <>
struct Reader<SavedMacEndpoint> {
    static SavedMacEndpoint read(const nlohmann::json& value, std::string_view path);
};
}  // namespace json

}  // namespace brimvale
