#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// One address of one network interface, as the system lists them (getifaddrs).
struct NetworkInterfaceAddress {
    enum class Family { IPv4, IPv6 };

    QString interfaceName;
    bool isUp = false;
    bool isLoopback = false;
    Family family = Family::IPv4;
    // Numeric host text; a link-local IPv6 address carries its zone ("fe80::1%eth0").
    QString address;
};

// The IPv4 and IPv6 addresses of this computer's interfaces, in the system's order; entries of
// other families and addresses that do not convert are left out. None when listing fails.
std::optional<std::vector<NetworkInterfaceAddress>> listNetworkInterfaceAddresses();

}  // namespace brimvale
