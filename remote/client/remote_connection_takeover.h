#pragma once

#include "foundation/connections/saved_mac_endpoint.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace brimvale {

// An offer to replace the session another controller runs on a busy host: made when the host
// answers "host_busy" with its session's id, accepted or dropped by the user.
struct RemoteConnectionTakeover {
    QUuid id;
    QString sessionID;
    std::optional<SavedMacEndpoint> endpoint;
    std::optional<QString> hostDeviceID;
    std::optional<QString> owner;
    std::optional<QString> controllerDeviceID;
    QString code;
    bool internet = false;
};

}  // namespace brimvale
