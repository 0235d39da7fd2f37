#include "platform/net/tls_psk_connection.h"

#include "platform/dispatch/network_thread.h"
#include "platform/net/net_logging.h"

#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslPreSharedKeyAuthenticator>
#include <QSslSocket>
#include <QThread>
#include <QTimer>

namespace brimvale {
namespace {

// A socket left behind by a cancelled connection gets this long to flush and say goodbye.
constexpr std::chrono::seconds kLingerTime{10};

QString numericHost(const QHostAddress& address) {
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : address.toString();
}

// Runs a completion from the network thread's loop, never inside the call that settled it.
void post(std::function<void(bool)> completion, bool sent) {
    if (completion) {
        NetworkThread::instance().run([completion = std::move(completion), sent] { completion(sent); });
    }
}

}  // namespace

TlsPskConnection::TlsPskConnection(PskNetwork& network, QString host, quint16 port, PskParameters parameters)
    : network_(network), host_(std::move(host)), port_(port), parameters_(std::move(parameters)) {}

TlsPskConnection::TlsPskConnection(PskNetwork& network, QSslSocket* socket, PskParameters parameters,
                                   std::function<void()> onHandshakeFailure)
    : network_(network),
      parameters_(std::move(parameters)),
      onHandshakeFailure_(std::move(onHandshakeFailure)),
      server_(true),
      socket_(socket),
      tcpConnected_(true) {
    host_ = numericHost(socket->peerAddress());
    port_ = socket->peerPort();
}

TlsPskConnection::~TlsPskConnection() {
    receiver_.reset();
    dropPending();
    if (socket_ == nullptr) {
        return;
    }
    // Lingering needs the socket's own loop still turning; a connection destroyed as the network
    // thread stops (or after) would leave the socket waiting for events that never come.
    QThread* const current = QThread::currentThread();
    const bool canLinger =
        NetworkThread::isCurrentThread() && socket_->thread() == current && current->loopLevel() > 0;
    if (socket_->state() == QAbstractSocket::UnconnectedState || !canLinger) {
        delete socket_;
        return;
    }
    // Let the socket flush and close on its own, then go; a peer that never answers is cut off.
    // Parented to the thread's context, a socket still lingering when the thread stops goes
    // with it.
    QSslSocket* socket = socket_;
    socket->setParent(NetworkThread::instance().context());
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    auto* cutOff = new QTimer(socket);
    cutOff->setSingleShot(true);
    QObject::connect(cutOff, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    cutOff->start(kLingerTime);
    socket->disconnectFromHost();
}

void TlsPskConnection::configure(QSslSocket& socket) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2);
    const QSslCipher cipher(QStringLiteral("PSK-AES128-GCM-SHA256"), QSsl::TlsV1_2);
    if (cipher.isNull()) {
        qCCritical(lcNet) << "The TLS library offers no PSK-AES128-GCM-SHA256; local links cannot work.";
    }
    configuration.setCiphers({cipher});
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    configuration.setCaCertificates({});
    configuration.setSslOption(QSsl::SslOptionDisableSessionTickets, true);
    socket.setSslConfiguration(configuration);
}

void TlsPskConnection::connectSignals() {
    receiver_ = std::make_unique<QObject>();
    QObject* receiver = receiver_.get();
    QObject::connect(socket_, &QSslSocket::preSharedKeyAuthenticationRequired, receiver,
                     [this](QSslPreSharedKeyAuthenticator* authenticator) { onPreSharedKey(authenticator); });
    QObject::connect(socket_, &QSslSocket::encrypted, receiver, [this] { onEncrypted(); });
    QObject::connect(socket_, &QIODevice::readyRead, receiver, [this] { onReadyRead(); });
    QObject::connect(socket_, &QAbstractSocket::errorOccurred, receiver,
                     [this](QAbstractSocket::SocketError error) { onError(error); });
    QObject::connect(socket_, &QAbstractSocket::disconnected, receiver, [this] { finish(failureNow()); });
    QObject::connect(socket_, &QAbstractSocket::connected, receiver, [this] {
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The numeric address the name led to, for further links to this peer.
        std::scoped_lock lock(endpointLock_);
        host_ = numericHost(socket_->peerAddress());
    });
    QObject::connect(socket_, &QIODevice::bytesWritten, receiver,
                     [this](qint64 count) { onPlainBytesEncrypted(count); });
    QObject::connect(socket_, &QSslSocket::encryptedBytesWritten, receiver,
                     [this](qint64 count) { onEncryptedBytesWritten(count); });
    QObject::connect(socket_, &QAbstractSocket::stateChanged, receiver,
                     [this](QAbstractSocket::SocketState state) {
                         if (state == QAbstractSocket::ConnectedState) {
                             tcpConnected_ = true;
                         }
                     });
}

void TlsPskConnection::start(Handlers handlers) {
    if (started_) {
        return;
    }
    started_ = true;
    handlers_ = std::move(handlers);
    if (server_) {
        configure(*socket_);
        connectSignals();
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (socket_->state() != QAbstractSocket::ConnectedState) {
            finish(PskConnectionFailure::connect);
            return;
        }
        socket_->startServerEncryption();
        return;
    }
    socket_ = new QSslSocket();
    configure(*socket_);
    connectSignals();
    if (localAddress_ && !socket_->bind(*localAddress_)) {
        finish(PskConnectionFailure::connect);
        return;
    }
    socket_->connectToHostEncrypted(host_, port_);
}

void TlsPskConnection::onPreSharedKey(QSslPreSharedKeyAuthenticator* authenticator) {
    if (server_ && authenticator->identity() != parameters_.identity) {
        // No key for a stranger's identity: the handshake fails like a wrong key.
        qCInfo(lcNet) << "A peer offered an unknown pre-shared-key identity.";
        return;
    }
    authenticator->setIdentity(parameters_.identity);
    authenticator->setPreSharedKey(parameters_.key);
}

void TlsPskConnection::onEncrypted() {
    if (finished_ || ready_) {
        return;
    }
    ready_ = true;
    if (handlers_.onReady) {
        handlers_.onReady();
    }
    onReadyRead();
}

void TlsPskConnection::onReadyRead() {
    while (ready_ && !finished_ && socket_->bytesAvailable() > 0) {
        const QByteArray chunk = socket_->read(kMaximumReceiveSize);
        if (chunk.isEmpty()) {
            break;
        }
        if (handlers_.onBytes) {
            handlers_.onBytes(chunk);
        }
    }
}

void TlsPskConnection::onError(QAbstractSocket::SocketError error) {
    if (finished_) {
        return;
    }
    qCInfo(lcNet) << "TLS link error" << error << socket_->errorString();
    finish(failureNow());
}

PskConnectionFailure TlsPskConnection::failureNow() const {
    if (ready_) {
        return PskConnectionFailure::ended;
    }
    // Once TCP is up, a peer that drops the connection has refused the handshake: a Qt server
    // aborts on a failed handshake without sending its alert, so the client only sees the close.
    return tcpConnected_ ? PskConnectionFailure::handshake : PskConnectionFailure::connect;
}

void TlsPskConnection::send(const QByteArray& bytes, std::function<void(bool sent)> completion) {
    if (!ready_ || finished_) {
        post(std::move(completion), false);
        return;
    }
    const qint64 written = socket_->write(bytes);
    if (written != bytes.size()) {
        post(std::move(completion), false);
        return;
    }
    plainQueued_ += written;
    pending_.push_back(PendingSend{plainQueued_, std::nullopt, std::move(completion)});
    // Encrypt and hand the records to the kernel now rather than from a later turn of the loop
    // and, on a buffered TCP socket, another one after it waiting to be writable: a packet then
    // costs one wake-up of this thread instead of three.
    socket_->flush();
}

void TlsPskConnection::onPlainBytesEncrypted(qint64 count) {
    // TLS has turned this much more plaintext into records on the TCP socket; what is queued
    // there now ends where everything written so far plus what is still waiting ends.
    plainEncrypted_ += count;
    const qint64 encryptedEnd = encryptedWritten_ + socket_->encryptedBytesToWrite();
    for (auto& entry : pending_) {
        if (entry.plainEnd > plainEncrypted_) {
            break;
        }
        if (!entry.encryptedEnd) {
            entry.encryptedEnd = encryptedEnd;
        }
    }
    completeSent();
}

void TlsPskConnection::onEncryptedBytesWritten(qint64 count) {
    // The first bytes out are the client's hello: TCP is up and the handshake under way.
    tcpConnected_ = true;
    encryptedWritten_ += count;
    completeSent();
}

void TlsPskConnection::completeSent() {
    const bool allFlushed = socket_->bytesToWrite() == 0 && socket_->encryptedBytesToWrite() == 0;
    while (!pending_.empty()) {
        auto& front = pending_.front();
        const bool flushed = allFlushed || (front.encryptedEnd && *front.encryptedEnd <= encryptedWritten_);
        if (!flushed) {
            break;
        }
        post(std::move(front.completion), true);
        pending_.pop_front();
    }
}

void TlsPskConnection::dropPending() {
    while (!pending_.empty()) {
        post(std::move(pending_.front().completion), false);
        pending_.pop_front();
    }
}

void TlsPskConnection::cancel() {
    if (finished_) {
        return;
    }
    finished_ = true;
    if (receiver_ && socket_ != nullptr) {
        QObject::disconnect(socket_, nullptr, receiver_.get(), nullptr);
    }
    dropPending();
    if (socket_ != nullptr) {
        socket_->disconnectFromHost();
    }
}

void TlsPskConnection::finish(std::optional<PskConnectionFailure> failure) {
    if (finished_) {
        return;
    }
    finished_ = true;
    if (receiver_ && socket_ != nullptr) {
        QObject::disconnect(socket_, nullptr, receiver_.get(), nullptr);
    }
    dropPending();
    if (failure == PskConnectionFailure::handshake && onHandshakeFailure_) {
        onHandshakeFailure_();
    }
    if (socket_ != nullptr) {
        socket_->abort();
    }
    if (failure && handlers_.onFailure) {
        handlers_.onFailure(*failure);
    }
}

std::optional<NetEndpoint> TlsPskConnection::remoteEndpoint() const {
    std::scoped_lock lock(endpointLock_);
    if (host_.isEmpty()) {
        return std::nullopt;
    }
    return NetEndpoint{host_, port_};
}

}  // namespace brimvale
