/*
 * Walks the list from getifaddrs once and copies each usable entry into a value that owns its
 * strings, so the result outlives the system's list. An interface with several addresses yields
 * several entries with the same name.
 */
#include "platform/interfaces/network_interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

#include <array>
#include <memory>

namespace brimvale {

std::optional<std::vector<NetworkInterfaceAddress>> listNetworkInterfaceAddresses() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) {
        return std::nullopt;
    }
    // Frees the whole list through its head on every way out; the loop's entry pointers only
    // borrow from it.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(first, &freeifaddrs);

    std::vector<NetworkInterfaceAddress> result;
    for (const ifaddrs* entry = first; entry != nullptr; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so this must come before sa_family
        // is read.
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) {
            continue;
        }
        const socklen_t length = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        std::array<char, NI_MAXHOST> host{};
        // NI_NUMERICHOST asks for the address as digits, so no name lookup takes place.
        if (getnameinfo(entry->ifa_addr, length, host.data(), host.size(), nullptr, 0, NI_NUMERICHOST) != 0) {
            continue;
        }
        NetworkInterfaceAddress address;
        address.interfaceName = QString::fromLocal8Bit(entry->ifa_name);
        address.isUp = (entry->ifa_flags & IFF_UP) != 0;
        address.isLoopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        address.family =
            family == AF_INET ? NetworkInterfaceAddress::Family::IPv4 : NetworkInterfaceAddress::Family::IPv6;
        address.address = QString::fromLatin1(host.data());
        result.push_back(std::move(address));
    }
    return result;
}

}  // namespace brimvale
