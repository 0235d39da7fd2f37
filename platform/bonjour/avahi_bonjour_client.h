#pragma once

#include "platform/bonjour/bonjour_client.h"

#include <memory>

namespace brimvale {

class AvahiClientCore;

// BonjourClient over the Avahi daemon's client library, driven by the Qt event loop of the
// main thread. The daemon may start, stop and restart while the client lives: operations wait
// for it, and are set up again on the new daemon (a browse first reports its services removed).
class AvahiBonjourClient : public BonjourClient {
public:
    AvahiBonjourClient();
    ~AvahiBonjourClient() override;

    std::unique_ptr<BonjourOperation> browse(const QString& type, const QString& domain,
                                             BrowseEvents events) override;
    std::unique_ptr<BonjourOperation> resolve(
        const BonjourService& service, std::chrono::milliseconds timeout,
        std::function<void(const BonjourResolution&)> resolved) override;
    std::unique_ptr<BonjourOperation> advertise(const QString& name, const QString& type, std::uint16_t port,
                                                AdvertiseEvents events) override;

private:
    // Shared with the operations, so the daemon connection outlives the last of them.
    std::shared_ptr<AvahiClientCore> core_;
};

}  // namespace brimvale
