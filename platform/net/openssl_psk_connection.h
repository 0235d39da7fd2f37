#pragma once

#include "platform/net/psk_connection.h"
#include "platform/net/psk_parameters.h"

#include <QByteArray>
#include <QHostAddress>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

class QObject;
class QSocketNotifier;
class QTcpSocket;
class QTimer;
typedef struct ssl_st SSL;

namespace brimvale {

class TlsRecordOpener;
class TlsRecordSealer;

// The encrypted bytes on their way to the socket (defined with the connection).
struct EncryptedOutput;

// PskConnection with OpenSSL's handshake on the TCP socket: TLS 1.2 only, PSK-AES128-GCM-SHA256
// only, no certificates, TCP no-delay. Once the handshake is done the record layer is ours
// (tls_record_layer.h): records are opened straight out of the bytes read from the socket (many
// per system call) into the reader's buffer, and sealed from the packet into one reused buffer
// that goes to the socket in one call for several records, so a packet costs neither Qt's nor
// OpenSSL's extra buffers and copies, nor their wake-ups. Lives on the network thread once
// started.
class OpenSslPskConnection : public PskConnection {
public:
    // An outgoing connection; TCP is set up by QTcpSocket (it resolves names), then its
    // descriptor is taken over.
    OpenSslPskConnection(PskNetwork& network, QString host, quint16 port, PskParameters parameters);
    // An accepted connection: `descriptor` was accepted on the network thread and is owned from
    // here on. `onHandshakeFailure` lets the listener count failures per peer.
    OpenSslPskConnection(PskNetwork& network, int descriptor, PskParameters parameters,
                         std::function<void()> onHandshakeFailure);
    ~OpenSslPskConnection() override;

    void start(Handlers handlers) override;
    bool isReady() const override { return ready_; }
    void send(const QByteArray& bytes, std::function<void(bool sent)> completion) override;
    void sendParts(const QByteArray& head, const QByteArray& body,
                   std::function<void(bool sent)> completion) override;
    void cancel() override;
    std::optional<NetEndpoint> remoteEndpoint() const override;
    PskNetwork& network() const override { return network_; }

    // Before start(): an outgoing connection leaves from this local address (tests give peers
    // loopback addresses of their own, 127.0.0.2 and up).
    void setLocalAddress(QHostAddress address) { localAddress_ = std::move(address); }

    // The key for `identity` on a server, the identity and key to offer on a client.
    const PskParameters& parameters() const { return parameters_; }
    // Asked by OpenSSL during the handshake, with this connection's SSL.
    static OpenSslPskConnection* fromSsl(SSL* ssl);

    struct Outgoing {
        QByteArray head;
        QByteArray body;
        // Of the head, then of the body.
        qsizetype written = 0;
        std::function<void(bool)> completion;

        bool done() const { return written == head.size() + body.size(); }
        // The plaintext of the record that starts `at` bytes in: at most `limit` bytes of the
        // head or of the body.
        std::span<const char> recordAt(qsizetype at, std::size_t limit) const;
    };

private:
    void connectTcp();
    void beginTls(int descriptor);
    void advanceHandshake();
    bool takeOverRecords();
    void readRecords();
    bool openRecords(qsizetype& budget);
    void deliverChunk();
    void failWithAlert(unsigned char description);
    void writeRecords();
    bool flushEncrypted(int flags = 0);
    void pushWhenIdle();
    void completeSent();
    void watchWritable(bool on);
    PskConnectionFailure failureNow() const;
    void finish(std::optional<PskConnectionFailure> failure);
    void closeGracefully();
    void dropPending();
    void releaseSocket();

    PskNetwork& network_;
    // The peer; read from any thread by remoteEndpoint().
    mutable std::mutex endpointLock_;
    QString host_;
    quint16 port_ = 0;
    PskParameters parameters_;
    std::optional<QHostAddress> localAddress_;
    std::function<void()> onHandshakeFailure_;
    bool server_ = false;

    // Parent of the notifiers and the TCP connector; destroying it silences them all at once.
    std::unique_ptr<QObject> context_;
    QTcpSocket* connector_ = nullptr;
    int descriptor_ = -1;
    SSL* ssl_ = nullptr;
    QSocketNotifier* readable_ = nullptr;
    QSocketNotifier* writable_ = nullptr;
    std::unique_ptr<EncryptedOutput> output_;
    // Once the link is up: the records both ways, the bytes read off the socket
    // (input_[inputStart_, inputEnd_) not yet opened), and the chunk being filled for onBytes.
    std::unique_ptr<TlsRecordSealer> sealer_;
    std::unique_ptr<TlsRecordOpener> opener_;
    std::vector<char> input_;
    std::size_t inputStart_ = 0;
    std::size_t inputEnd_ = 0;
    QByteArray received_;
    qsizetype chunkFill_ = 0;
    // Goes on reading in a later turn when one turn's share was not all there was.
    QTimer* continueReading_ = nullptr;

    Handlers handlers_;
    bool started_ = false;
    bool ready_ = false;
    bool finished_ = false;
    // Packets not yet (wholly) encrypted, then those encrypted but not yet all in the socket.
    std::deque<Outgoing> outgoing_;
    std::deque<std::pair<std::uint64_t, std::function<void(bool)>>> unsent_;
    // A push of held-back bytes waits for the network thread to be idle; it checks this is
    // still alive.
    bool pushScheduled_ = false;
    const std::shared_ptr<const char> lifeline_ = std::make_shared<const char>();
};

}  // namespace brimvale
