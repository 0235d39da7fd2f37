#pragma once

#include "platform/bonjour/bonjour_client.h"

#include <memory>
#include <vector>

namespace brimvale {

// In-memory BonjourClient for tests of what a daemon cannot easily be made to do: fail, or
// resolve to addresses no interface would have. The test plays the network: it finds, loses
// and resolves services, and these reach the running operations at once.
class FakeBonjourClient : public BonjourClient {
public:
    FakeBonjourClient();
    ~FakeBonjourClient() override;

    std::unique_ptr<BonjourOperation> browse(const QString& type, const QString& domain,
                                             BrowseEvents events) override;
    std::unique_ptr<BonjourOperation> resolve(
        const BonjourService& service, std::chrono::milliseconds timeout,
        std::function<void(const BonjourResolution&)> resolved) override;
    std::unique_ptr<BonjourOperation> advertise(const QString& name, const QString& type, std::uint16_t port,
                                                AdvertiseEvents events) override;

    // From now on every new operation fails with `reason` (queued, as a daemon would).
    void setUnavailable(const QString& reason);

    // Events for the running browses.
    void find(const BonjourService& service);
    void lose(const BonjourService& service);
    void failBrowsing(const QString& reason);
    // Delivers `resolution` to every running resolve of `service`.
    void answerResolve(const BonjourService& service, const BonjourResolution& resolution);
    void failAdvertising(const QString& reason);

    // Every resolve ever started, in order, and the number still running for `service`.
    std::vector<BonjourService> resolveRequests() const;
    int runningResolves(const BonjourService& service) const;
    int runningBrowses() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace brimvale
