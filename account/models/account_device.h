#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// A device on the account, as the service lists it. Read only.
struct AccountDevice {
    static constexpr int kMaxNameLength = 80;

    QString id;
    QString name;
    // "macos", "windows", "ios", "android", ... as the service sends it.
    QString platform;
    double lastSeenAt = 0;
    bool isCurrent = false;
    bool online = false;
    std::optional<QString> hostServiceName;
    // "ready" means it accepts connections.
    std::optional<QString> hostStatus;
    std::optional<QString> publicKey;
    std::optional<std::int64_t> authVersion;

    // Another device, online, a Mac or Windows computer offering remote control and ready for it.
    bool isConnectableHost() const;

    // The name to send for a device: the text trimmed of white space and line breaks at both
    // ends; nothing when the text holds a control character anywhere, or the trimmed text is
    // empty or longer than 80 UTF-16 units.
    static std::optional<QString> normalizedName(const QString& text);

    friend bool operator==(const AccountDevice&, const AccountDevice&) = default;
};

void from_json(const nlohmann::json& value, AccountDevice& device);

}  // namespace brimvale
