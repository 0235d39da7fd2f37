#pragma once

#include "platform/net/psk_connection.h"
#include "platform/net/psk_parameters.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QObject>

#include <deque>
#include <memory>
#include <mutex>

class QSslSocket;
class QSslPreSharedKeyAuthenticator;

namespace brimvale {

// PskConnection over QSslSocket on OpenSSL: TLS 1.2 only, PSK-AES128-GCM-SHA256 only, no
// certificates, TCP no-delay. Lives on the network thread once started.
class TlsPskConnection : public PskConnection {
public:
    // An outgoing connection.
    TlsPskConnection(PskNetwork& network, QString host, quint16 port, PskParameters parameters);
    // An accepted connection: `socket` was made on the network thread from the accepted
    // descriptor; the TLS server handshake starts with start(). `onHandshakeFailure` lets the
    // listener count failures per peer.
    TlsPskConnection(PskNetwork& network, QSslSocket* socket, PskParameters parameters,
                     std::function<void()> onHandshakeFailure);
    ~TlsPskConnection() override;

    void start(Handlers handlers) override;
    bool isReady() const override { return ready_; }
    void send(const QByteArray& bytes, std::function<void(bool sent)> completion) override;
    void cancel() override;
    std::optional<NetEndpoint> remoteEndpoint() const override;
    PskNetwork& network() const override { return network_; }

    // Before start(): an outgoing connection leaves from this local address (tests give peers
    // loopback addresses of their own, 127.0.0.2 and up).
    void setLocalAddress(QHostAddress address) { localAddress_ = std::move(address); }

    // The TLS settings both ends use.
    static void configure(QSslSocket& socket);

private:
    struct PendingSend {
        // Plaintext handed to TLS up to and including these bytes.
        qint64 plainEnd = 0;
        // Encrypted bytes queued on the TCP socket up to and including these bytes; known once
        // TLS has taken the plaintext.
        std::optional<qint64> encryptedEnd;
        std::function<void(bool)> completion;
    };

    std::optional<QHostAddress> localAddress_;

    void connectSignals();
    void onPreSharedKey(QSslPreSharedKeyAuthenticator* authenticator);
    void onEncrypted();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError error);
    void onPlainBytesEncrypted(qint64 count);
    void onEncryptedBytesWritten(qint64 count);
    void completeSent();
    PskConnectionFailure failureNow() const;
    void finish(std::optional<PskConnectionFailure> failure);
    void dropPending();

    PskNetwork& network_;
    // The peer; read from any thread by remoteEndpoint().
    mutable std::mutex endpointLock_;
    QString host_;
    quint16 port_ = 0;
    PskParameters parameters_;
    std::function<void()> onHandshakeFailure_;
    bool server_ = false;

    QSslSocket* socket_ = nullptr;
    bool tcpConnected_ = false;
    // Receives the socket's signals; destroying it disconnects them all at once.
    std::unique_ptr<QObject> receiver_;
    Handlers handlers_;
    bool started_ = false;
    bool ready_ = false;
    bool finished_ = false;

    std::deque<PendingSend> pending_;
    qint64 plainQueued_ = 0;
    qint64 plainEncrypted_ = 0;
    qint64 encryptedWritten_ = 0;
};

}  // namespace brimvale
