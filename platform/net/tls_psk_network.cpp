/*
 * Opens listeners and makes pre-shared-key connections in both directions. An accepted descriptor
 * goes from AcceptingServer to TlsPskListener::accept, which finds the peer's address, turns it
 * away if the failure limiter refuses it, and otherwise wraps it in an OpenSslPskConnection for
 * the caller's callback. While the network thread runs, a listener's server is created, used and
 * destroyed there, and the calling thread waits for the first and last of these.
 */
#include "platform/net/tls_psk_network.h"

#include "platform/dispatch/network_thread.h"
#include "platform/net/net_error.h"
#include "platform/net/net_logging.h"
#include "platform/net/openssl_psk_connection.h"

#include <QHostAddress>
#include <QTcpServer>

#include <future>

#include <sys/socket.h>
#include <unistd.h>

namespace brimvale {
namespace {

// Runs fn on the network thread and waits for it: listeners bind and unbind before the caller
// goes on, so a port is free again once its listener is gone.
template <typename Fn>
auto callOnNetworkThread(Fn fn) -> decltype(fn()) {
    // A stopped network thread runs nothing any more: its objects can be handled from here.
    if (NetworkThread::isCurrentThread() || !NetworkThread::instance().thread()->isRunning()) {
        // Posting from the network thread and then waiting would block the one thread able to run
        // the task.
        return fn();
    }
    std::packaged_task<decltype(fn())()> task(std::move(fn));
    // An exception from fn, such as the NetError of a failed listen, is kept in the future and
    // rethrown by get() on the calling thread.
    auto result = task.get_future();
    NetworkThread::instance().run([&task] { task(); });
    return result.get();
}

class AcceptingServer : public QTcpServer {
public:
    std::function<void(qintptr)> onDescriptor;

protected:
    // Overriding this keeps QTcpServer from making a socket of its own, so the descriptor belongs
    // to whoever onDescriptor passes it to.
    void incomingConnection(qintptr descriptor) override { onDescriptor(descriptor); }
};

class TlsPskListener : public PskListener {
public:
    TlsPskListener(PskNetwork& network, const QHostAddress& address, quint16 port, PskParameters parameters,
                   std::function<void(PskConnectionPtr)> onConnection, HandshakeFailureLimiter::Clock clock)
        : network_(network),
          parameters_(std::move(parameters)),
          onConnection_(std::move(onConnection)),
          limiter_(std::make_shared<HandshakeFailureLimiter>(std::move(clock))) {
        server_ = std::make_unique<AcceptingServer>();
        server_->onDescriptor = [this](qintptr descriptor) { accept(descriptor); };
        if (!server_->listen(address, port)) {
            throw NetError(QStringLiteral("Could not listen on %1 port %2: %3")
                               .arg(address.toString())
                               .arg(port)
                               .arg(server_->errorString()),
                           server_->serverError() == QAbstractSocket::AddressInUseError);
        }
        // Port 0 lets the system choose, so the port is read back after binding.
        port_ = server_->serverPort();
    }

    ~TlsPskListener() override {
        // accept() runs on the same thread, so it cannot be halfway through when the server goes,
        // and cannot start afterwards with a dead listener.
        callOnNetworkThread([this] { server_.reset(); });
    }

    quint16 port() const override { return port_; }

private:
    void accept(qintptr descriptor) {
        const int socket = static_cast<int>(descriptor);
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        // Fails when, for instance, the peer has already gone. Until a connection takes the
        // descriptor, each early return has to close it.
        if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(socket);
            return;
        }
        const QHostAddress peer(reinterpret_cast<const sockaddr*>(&address));
        // Checked before any TLS work, so a refused peer costs no handshake and just sees its TCP
        // connection close.
        if (limiter_->isRefused(peer)) {
            qCInfo(lcNet) << "Refused a peer with too many failed handshakes.";
            ::close(socket);
            return;
        }
        // Held weakly, so a handshake that fails after the listener is gone records nothing.
        std::weak_ptr<HandshakeFailureLimiter> limiter = limiter_;
        PskConnectionPtr connection(new OpenSslPskConnection(network_, socket, parameters_, [limiter, peer] {
            if (auto alive = limiter.lock()) {
                alive->recordFailure(peer);
            }
        }));
        // Handed over without start(); the receiver sets its handlers and starts it.
        onConnection_(std::move(connection));
    }

    PskNetwork& network_;
    PskParameters parameters_;
    std::function<void(PskConnectionPtr)> onConnection_;
    // Shared with the connections handed out, which may outlive the listener.
    std::shared_ptr<HandshakeFailureLimiter> limiter_;
    std::unique_ptr<AcceptingServer> server_;
    quint16 port_ = 0;
};

}  // namespace

PskNetwork& PskNetwork::system() {
    // Made on the first call, with the default clock.
    static TlsPskNetwork network;
    return network;
}

TlsPskNetwork::TlsPskNetwork(HandshakeFailureLimiter::Clock clock) : clock_(std::move(clock)) {}

PskConnectionPtr TlsPskNetwork::connect(const QString& host, quint16 port, const PskParameters& parameters) {
    return PskConnectionPtr(new OpenSslPskConnection(*this, host, port, parameters));
}

std::unique_ptr<PskListener> TlsPskNetwork::listen(const QHostAddress& address, quint16 port,
                                                   const PskParameters& parameters,
                                                   std::function<void(PskConnectionPtr)> onConnection) {
    return callOnNetworkThread([&]() -> std::unique_ptr<PskListener> {
        return std::make_unique<TlsPskListener>(*this, address, port, parameters, std::move(onConnection),
                                                clock_);
    });
}

}  // namespace brimvale
