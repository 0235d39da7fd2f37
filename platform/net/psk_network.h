#pragma once

#include "platform/net/psk_connection.h"
#include "platform/net/psk_parameters.h"

#include <QHostAddress>
#include <QString>

#include <functional>
#include <memory>

namespace brimvale {

// A listening TCP port for pre-shared-key TLS connections. Listening stops when it is
// destroyed, from any thread; by then no further connection is handed out.
class PskListener {
public:
    virtual ~PskListener() = default;
    // The port it listens on (the one picked when 0 was asked for).
    virtual quint16 port() const = 0;
};

// Makes pre-shared-key TLS connections and listeners: system() is TLS over TCP (OpenSSL on the
// socket); FakePskNetwork connects in memory, for tests of the layers above.
class PskNetwork {
public:
    virtual ~PskNetwork() = default;

    static PskNetwork& system();

    // An outgoing connection to host:port (numeric or a name), not started. Any thread.
    virtual PskConnectionPtr connect(const QString& host, quint16 port, const PskParameters& parameters) = 0;

    // Listens on address:port (0 picks a free port). Each accepted connection is handed, not
    // started, to onConnection on the network thread, which must start or drop it. Throws
    // NetError when it cannot listen. Any thread.
    virtual std::unique_ptr<PskListener> listen(const QHostAddress& address, quint16 port,
                                                const PskParameters& parameters,
                                                std::function<void(PskConnectionPtr)> onConnection) = 0;
};

}  // namespace brimvale
