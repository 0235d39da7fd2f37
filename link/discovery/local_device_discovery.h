#pragma once

#include "link/discovery/discovered_mac.h"
#include "platform/bonjour/bonjour_client.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// Finds the computers that offer remote control on the local network ("_lattenmoor._tcp"),
// resolves each to its numeric addresses and hands the whole sorted list to `changed` after
// every change. Lives on the main thread; `changed` runs there.
class LocalDeviceDiscovery {
public:
    static inline const QString kServiceType = QStringLiteral("_lattenmoor._tcp");
    static inline const QString kDomain = QStringLiteral("local.");
    static constexpr std::chrono::seconds kResolveTimeout{8};

    using Changed = std::function<void(const std::vector<DiscoveredMac>&)>;

    // Does not search yet. `excludedName` is a service name never to report (this computer's
    // own advertisement).
    LocalDeviceDiscovery(std::shared_ptr<BonjourClient> bonjour, std::optional<QString> excludedName,
                         Changed changed);
    ~LocalDeviceDiscovery();
    LocalDeviceDiscovery(const LocalDeviceDiscovery&) = delete;
    LocalDeviceDiscovery& operator=(const LocalDeviceDiscovery&) = delete;

    // Starts browsing. To start over, stop this discovery and make a new one.
    void start();
    // Stops browsing and every resolve and forgets what was found, without calling `changed`.
    void stop();

    // The name a computer is shown under: its service name without our suffixes.
    static QString displayName(const QString& serviceName);

private:
    struct Entry {
        std::unique_ptr<BonjourOperation> resolve;
        std::uint64_t serial = 0;
    };

    void serviceFound(const BonjourService& service);
    void serviceRemoved(const BonjourService& service);
    void serviceResolved(const BonjourService& service, std::uint64_t serial,
                         const BonjourResolution& resolution);
    void report();

    std::shared_ptr<BonjourClient> bonjour_;
    std::optional<QString> excludedName_;
    Changed changed_;
    std::unique_ptr<BonjourOperation> browser_;
    std::map<QString, Entry> services_;
    std::map<QString, DiscoveredMac> resolved_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace brimvale
