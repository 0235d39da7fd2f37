#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace brimvale {

// A DNS-SD service instance as the network names it.
struct BonjourService {
    QString name;
    QString type;    // "_lattenmoor._tcp"
    QString domain;  // "local"

    friend bool operator==(const BonjourService&, const BonjourService&) = default;
};

// What resolving a service found so far: its port and its addresses as numeric host texts
// ("192.168.1.20", "fe80::1%eth0"), in the order they arrived.
struct BonjourResolution {
    std::uint16_t port = 0;
    QStringList addresses;
};

// A running browse, resolve or advertisement. Destroying it stops it; after that none of its
// callbacks runs.
class BonjourOperation {
public:
    virtual ~BonjourOperation() = default;
};

// Browsing, resolving and advertising DNS-SD services on the local network. Made and used on
// the main thread; every callback runs there, queued, never inside the call that started the
// operation.
class BonjourClient {
public:
    struct BrowseEvents {
        // A service appeared (first seen on any interface) or went away (gone from all).
        std::function<void(const BonjourService&)> found;
        std::function<void(const BonjourService&)> removed;
        // The browse cannot run; a reason for the log.
        std::function<void(const QString& reason)> failed;
    };

    struct AdvertiseEvents {
        // The service is on the network under `name` (another name than asked for when the
        // asked one was taken).
        std::function<void(const QString& name)> published;
        std::function<void(const QString& reason)> failed;
    };

    virtual ~BonjourClient() = default;

    virtual std::unique_ptr<BonjourOperation> browse(const QString& type, const QString& domain,
                                                     BrowseEvents events) = 0;
    // Calls `resolved` each time the known addresses of `service` change, until `timeout` has
    // passed since the call. A service that never resolves is never reported.
    virtual std::unique_ptr<BonjourOperation> resolve(
        const BonjourService& service, std::chrono::milliseconds timeout,
        std::function<void(const BonjourResolution&)> resolved) = 0;
    // Publishes `name` of `type` on `port` in the default domain, on every interface.
    virtual std::unique_ptr<BonjourOperation> advertise(const QString& name, const QString& type,
                                                        std::uint16_t port, AdvertiseEvents events) = 0;

    // The Avahi daemon's client of this process, made on first use on the main thread and
    // shared while anyone holds it. It waits for a daemon that is not (yet) running.
    static std::shared_ptr<BonjourClient> system();
};

}  // namespace brimvale
