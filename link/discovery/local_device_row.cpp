/*
 * Merges remembered and nearby computers into one list in two passes that share a set of used
 * keys. The saved pass fills the set first, so a saved row wins over a discovered one; the
 * discovered pass then both consults and extends it.
 */
#include "link/discovery/local_device_row.h"

#include "link/discovery/local_network_address.h"

#include <algorithm>
#include <set>

namespace brimvale {
namespace {

std::optional<QString> normalizedAddressOf(const SavedMacEndpoint& endpoint) {
    if (const auto* address = endpoint.asAddress()) {
        return normalizedIPAddress(address->host);
    }
    return std::nullopt;
}

}  // namespace

std::vector<LocalDeviceRow> LocalDeviceRow::rows(const std::vector<SavedComputer>& saved,
                                                 const std::vector<DiscoveredMac>& discovered) {
    std::vector<LocalDeviceRow> result;
    std::set<QString> used;

    for (const auto& computer : saved) {
        const QString key = normalizedAddressOf(computer.connection.endpoint).value_or(computer.id);
        if (!used.insert(key).second) {
            continue;
        }
        result.push_back({key, computer.connection.computerName, computer.connection.endpoint, computer});
    }

    for (const auto& mac : discovered) {
        std::vector<QString> addresses;
        const auto endpointAddress = normalizedAddressOf(mac.endpoint);
        if (endpointAddress) {
            addresses.push_back(*endpointAddress);
        }
        for (const auto& address : mac.addresses) {
            if (auto normalized = normalizedIPAddress(address)) {
                addresses.push_back(*normalized);
            }
        }
        const QString key = endpointAddress.value_or(mac.id);
        // The key is tested apart from the addresses because it may be mac.id, which is not in
        // that list.
        const bool known =
            used.contains(key) || std::any_of(addresses.begin(), addresses.end(),
                                              [&](const QString& address) { return used.contains(address); });
        if (known) {
            continue;
        }
        used.insert(key);
        // Claiming more than the key lets a later computer be hidden when it shares only a
        // secondary address.
        used.insert(addresses.begin(), addresses.end());
        result.push_back({key, mac.name, mac.endpoint, std::nullopt});
    }
    return result;
}

}  // namespace brimvale
