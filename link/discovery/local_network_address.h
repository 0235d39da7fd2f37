#pragma once

#include "platform/interfaces/network_interfaces.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brimvale {

// The canonical numeric form of a typed or discovered IP address: trimmed, brackets around the
// whole text dropped, an IPv6 zone kept after "%" ("fe80::1%eth0"). None for host names, for an
// IPv4 address with a zone and for anything else that is not an address.
std::optional<QString> normalizedIPAddress(const QString& text);

// This computer's IPv4 addresses another device on the network could use: interfaces that are
// up, neither loopback nor bridges or virtual-machine networks, without link-local addresses;
// each once, in ascending text order. Empty when the interfaces cannot be listed.
QStringList localIPv4Addresses();
// The same choice made from a given listing.
QStringList localIPv4Addresses(const std::vector<NetworkInterfaceAddress>& interfaces);

}  // namespace brimvale
