#pragma once

#include "platform/net/psk_network.h"

#include <QHash>

#include <memory>
#include <mutex>

namespace brimvale {

// An in-memory PskNetwork for tests of the layers above: a connection reaches the listener
// that has its port, the handshake succeeds when both ends hold the same identity and key and
// fails as a handshake failure otherwise, and bytes arrive in order in chunks of at most
// PskConnection::kMaximumReceiveSize. Every event is posted to the network thread.
class FakePskNetwork : public PskNetwork {
public:
    FakePskNetwork();
    ~FakePskNetwork() override;

    PskConnectionPtr connect(const QString& host, quint16 port, const PskParameters& parameters) override;
    std::unique_ptr<PskListener> listen(const QHostAddress& address, quint16 port,
                                        const PskParameters& parameters,
                                        std::function<void(PskConnectionPtr)> onConnection) override;

    // While set, handshakes started from now on never finish (a peer that does not answer).
    void setHandshakesStall(bool stall);

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace brimvale
