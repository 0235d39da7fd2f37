#pragma once

#include "platform/net/handshake_failure_limiter.h"
#include "platform/net/psk_network.h"

namespace brimvale {

// Pre-shared-key TLS over TCP with OpenSSL on the socket; PskNetwork::system() is one of these.
// Its listeners refuse a peer address that failed the handshake too often
// (HandshakeFailureLimiter).
class TlsPskNetwork : public PskNetwork {
public:
    // The clock of the listeners' failure limits; an empty one means the steady clock.
    explicit TlsPskNetwork(HandshakeFailureLimiter::Clock clock = {});

    PskConnectionPtr connect(const QString& host, quint16 port, const PskParameters& parameters) override;
    std::unique_ptr<PskListener> listen(const QHostAddress& address, quint16 port,
                                        const PskParameters& parameters,
                                        std::function<void(PskConnectionPtr)> onConnection) override;

private:
    HandshakeFailureLimiter::Clock clock_;
};

}  // namespace brimvale
