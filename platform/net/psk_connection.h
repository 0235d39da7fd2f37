#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace brimvale {

class PskNetwork;

// Why a pre-shared-key TLS connection ended on its own. cancel() ends one without a failure.
enum class PskConnectionFailure {
    // The TLS handshake failed, or the peer closed the connection during it; with this suite
    // that is nearly always a different key.
    handshake,
    // No TCP connection came about: refused, unreachable, no such host.
    connect,
    // After the handshake: the peer ended the stream or reading failed.
    ended,
};

struct NetEndpoint {
    // A numeric address (IPv4-mapped IPv6 addresses in their IPv4 form) or a host name.
    QString host;
    quint16 port = 0;
};

// One TLS 1.2 connection over TCP whose only key is a pre-shared key. Made by a PskNetwork,
// not started; from start() on it belongs to the network thread (platform/dispatch), where
// every call below must be made and every handler runs.
class PskConnection {
public:
    // Receives hand over chunks of at most this size.
    static constexpr qsizetype kMaximumReceiveSize = 262144;

    struct Handlers {
        // The handshake completed; bytes may now be sent.
        std::function<void()> onReady;
        // The next received chunk, in stream order, only after onReady.
        std::function<void(const QByteArray& chunk)> onBytes;
        // Optional, for a reader that knows how many bytes it expects next: where they may be
        // decrypted straight into, saving a copy (empty when the reader has no such place), and
        // how many were. Every space handed out is answered by exactly one onReceivedInto, with
        // 0 when nothing went there; the space must stay valid until then. Bytes that went there
        // are not passed to onBytes; either way the stream's order holds.
        std::function<std::span<char>()> receiveSpace;
        std::function<void(qsizetype count)> onReceivedInto;
        // At most once, and never after cancel().
        std::function<void(PskConnectionFailure failure)> onFailure;
    };

    virtual ~PskConnection() = default;

    virtual void start(Handlers handlers) = 0;
    virtual bool isReady() const = 0;
    // Queues the bytes. `completion` runs exactly once, later, never inside this call: with
    // true once the bytes have been handed to the operating system, with false when they were
    // dropped (not ready, a write error, the connection ended or was cancelled first).
    virtual void send(const QByteArray& bytes, std::function<void(bool sent)> completion) = 0;
    // The same for two parts that go on the wire one after the other; a connection that can
    // write them apart saves copying a large body behind its small head.
    virtual void sendParts(const QByteArray& head, const QByteArray& body, std::function<void(bool sent)> completion) {
        send(head + body, std::move(completion));
    }
    // Closes the connection from this side; no handler runs afterwards.
    virtual void cancel() = 0;
    // The peer as this side reached it (numeric once connected); nothing when unknown. Any
    // thread.
    virtual std::optional<NetEndpoint> remoteEndpoint() const = 0;
    // The network that made this connection, for further connections to the same peer.
    virtual PskNetwork& network() const = 0;
};

// Destroys a connection on the network thread, always by a posted call (never inside the
// caller, which may be one of the connection's own handlers). A call still pending when that
// thread stops destroys its connection there as it stops; once it has stopped, the connection
// is destroyed at once on the caller's thread, as nothing can run on it any more.
struct NetworkThreadDeleter {
    void operator()(PskConnection* connection) const;
};

using PskConnectionPtr = std::unique_ptr<PskConnection, NetworkThreadDeleter>;

}  // namespace brimvale
