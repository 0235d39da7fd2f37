#pragma once

#include "foundation/connections/saved_mac_endpoint.h"

#include <QString>
#include <QStringList>

namespace brimvale {

// A computer found on the local network: `id` is its service's key, `endpoint` the address of
// its first usable address, `addresses` all of them, IPv4 before IPv6.
struct DiscoveredMac {
    QString id;
    QString name;
    SavedMacEndpoint endpoint;
    QStringList addresses;

    bool operator==(const DiscoveredMac&) const = default;
};

}  // namespace brimvale
