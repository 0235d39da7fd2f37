#include "platform/net/openssl_psk_connection.h"

#include "platform/dispatch/network_thread.h"
#include "platform/net/net_logging.h"
#include "platform/net/tls_record_layer.h"

#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <span>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brimvale {
namespace {

// A connection closed from this side gets this long to flush what was queued and say goodbye.
constexpr std::chrono::seconds kLingerTime{10};
// Read from the socket at a time once the link is up: many records per system call.
constexpr std::size_t kReadAheadLength = 256 * 1024;
// Received bytes handed on per wake-up before other work on the network thread gets a turn.
constexpr qsizetype kBytesPerTurn = 4 * PskConnection::kMaximumReceiveSize;

int connectionIndex() {
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

unsigned int clientKey(SSL* ssl, const char*, char* identity, unsigned int maxIdentity, unsigned char* key,
                       unsigned int maxKey) {
    const OpenSslPskConnection* connection = OpenSslPskConnection::fromSsl(ssl);
    if (connection == nullptr) {
        return 0;
    }
    const PskParameters& parameters = connection->parameters();
    if (static_cast<unsigned int>(parameters.identity.size()) >= maxIdentity ||
        static_cast<unsigned int>(parameters.key.size()) > maxKey) {
        return 0;
    }
    std::memcpy(identity, parameters.identity.constData(),
                static_cast<std::size_t>(parameters.identity.size()));
    identity[parameters.identity.size()] = '\0';
    std::memcpy(key, parameters.key.constData(), static_cast<std::size_t>(parameters.key.size()));
    return static_cast<unsigned int>(parameters.key.size());
}

unsigned int serverKey(SSL* ssl, const char* identity, unsigned char* key, unsigned int maxKey) {
    const OpenSslPskConnection* connection = OpenSslPskConnection::fromSsl(ssl);
    if (connection == nullptr || identity == nullptr) {
        return 0;
    }
    const PskParameters& parameters = connection->parameters();
    if (QByteArray(identity) != parameters.identity) {
        // No key for a stranger's identity: the handshake fails like a wrong key.
        qCInfo(lcNet) << "A peer offered an unknown pre-shared-key identity.";
        return 0;
    }
    if (static_cast<unsigned int>(parameters.key.size()) > maxKey) {
        return 0;
    }
    std::memcpy(key, parameters.key.constData(), static_cast<std::size_t>(parameters.key.size()));
    return static_cast<unsigned int>(parameters.key.size());
}

// The settings both ends use; made once for the process.
SSL_CTX* pskContext() {
    static SSL_CTX* const context = [] {
        SSL_CTX* made = SSL_CTX_new(TLS_method());
        SSL_CTX_set_min_proto_version(made, TLS1_2_VERSION);
        SSL_CTX_set_max_proto_version(made, TLS1_2_VERSION);
        if (SSL_CTX_set_cipher_list(made, "PSK-AES128-GCM-SHA256") != 1) {
            qCCritical(lcNet) << "The TLS library offers no PSK-AES128-GCM-SHA256; local links cannot work.";
        }
        SSL_CTX_set_options(made, SSL_OP_NO_TICKET | SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION);
        SSL_CTX_set_session_cache_mode(made, SSL_SESS_CACHE_OFF);
        SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
        // The record layer is taken over after the handshake; reading exactly one record at a
        // time until then leaves every later byte in the socket for it.
        SSL_CTX_set_read_ahead(made, 0);
        SSL_CTX_set_psk_client_callback(made, clientKey);
        SSL_CTX_set_psk_server_callback(made, serverKey);
        return made;
    }();
    return context;
}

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

// What TLS wrote, in one buffer that is reused: records pile up here and go to the socket in
// one call, and `total`/`sent` count bytes since the start, so a packet is known to be in the
// kernel once `sent` passes where its last record ended.
struct EncryptedOutput {
    std::vector<char> bytes;
    // bytes[offset, end) wait for the socket.
    std::size_t offset = 0;
    std::size_t end = 0;
    std::uint64_t total = 0;
    std::uint64_t sent = 0;

    std::size_t waiting() const { return end - offset; }
    // Room for `size` more bytes, left unset: sealing writes every one of them.
    char* room(std::size_t size) {
        if (offset == end) {
            offset = end = 0;
        }
        if (bytes.size() - end < size && offset > 0) {
            std::memmove(bytes.data(), bytes.data() + offset, waiting());
            end -= offset;
            offset = 0;
        }
        if (bytes.size() - end < size) {
            bytes.resize(std::max(end + size, 2 * bytes.size()));
        }
        return bytes.data() + end;
    }
    void commit(std::size_t size) {
        end += size;
        total += size;
    }
};

namespace {

int outputWrite(BIO* bio, const char* data, int length) {
    auto* output = static_cast<EncryptedOutput*>(BIO_get_data(bio));
    if (output == nullptr || length < 0) {
        return -1;
    }
    std::memcpy(output->room(static_cast<std::size_t>(length)), data, static_cast<std::size_t>(length));
    output->commit(static_cast<std::size_t>(length));
    return length;
}

long outputControl(BIO*, int command, long, void*) {
    // TLS flushes after each flight; the bytes go out when the connection sends them.
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

int outputCreate(BIO* bio) {
    BIO_set_init(bio, 1);
    return 1;
}

BIO_METHOD* outputMethod() {
    static BIO_METHOD* const method = [] {
        BIO_METHOD* made =
            BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "brimvale encrypted output");
        BIO_meth_set_write(made, outputWrite);
        BIO_meth_set_ctrl(made, outputControl);
        BIO_meth_set_create(made, outputCreate);
        return made;
    }();
    return method;
}

enum class Flush { done, blocked, failed };

// Hands what is waiting to the socket; MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
// `flags` may add MSG_MORE.
Flush flushTo(int descriptor, EncryptedOutput& output, int flags = 0) {
    while (output.waiting() > 0) {
        const ssize_t count =
            ::send(descriptor, output.bytes.data() + output.offset, output.waiting(), MSG_NOSIGNAL | flags);
        if (count > 0) {
            output.offset += static_cast<std::size_t>(count);
            output.sent += static_cast<std::uint64_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return Flush::blocked;
        }
        return Flush::failed;
    }
    output.offset = output.end = 0;
    return Flush::done;
}

// Seals the next record of `packet` into `output`: what is left of its head and as much of its
// body as one record holds.
void sealNext(TlsRecordSealer& sealer, EncryptedOutput& output, OpenSslPskConnection::Outgoing& packet) {
    const std::span<const char> plaintext = packet.recordAt(packet.written, tls_record::kMaximumPlaintext);
    const std::size_t size = plaintext.size();
    char* const out = output.room(size + tls_record::kOverhead);
    output.commit(sealer.seal(TlsContentType::applicationData, plaintext, {}, out));
    packet.written += static_cast<qsizetype>(size);
}

// An alert record: close_notify (warning, 0) or a fatal one.
void sealAlert(TlsRecordSealer& sealer, EncryptedOutput& output, unsigned char level,
               unsigned char description) {
    const char alert[2] = {static_cast<char>(level), static_cast<char>(description)};
    char* const out = output.room(sizeof alert + tls_record::kOverhead);
    output.commit(sealer.seal(TlsContentType::alert, alert, {}, out));
}

constexpr unsigned char kAlertWarning = 1;
constexpr unsigned char kAlertFatal = 2;
constexpr unsigned char kCloseNotify = 0;
constexpr unsigned char kUnexpectedMessage = 10;
constexpr unsigned char kBadRecordMac = 20;
constexpr unsigned char kRecordOverflow = 22;

// What is left of a connection closed from this side while it was up: it writes what was
// queued, sends TLS's close_notify, stops sending and reads until the peer closes too, so
// that unread bytes here never turn the close into a reset that would destroy what the peer
// has not read yet. A peer that never answers is cut off after kLingerTime. Parented to the
// network thread's context, it goes with the thread if that stops first.
class LingeringClose : public QObject {
public:
    LingeringClose(std::unique_ptr<TlsRecordSealer> sealer, int descriptor,
                   std::unique_ptr<EncryptedOutput> output,
                   std::deque<OpenSslPskConnection::Outgoing> outgoing)
        : QObject(NetworkThread::instance().context()),
          sealer_(std::move(sealer)),
          descriptor_(descriptor),
          output_(std::move(output)),
          outgoing_(std::move(outgoing)),
          readable_(descriptor, QSocketNotifier::Read, this),
          writable_(descriptor, QSocketNotifier::Write, this) {
        writable_.setEnabled(false);
        connect(&readable_, &QSocketNotifier::activated, this, [this] { step(); });
        connect(&writable_, &QSocketNotifier::activated, this, [this] { step(); });
        QTimer::singleShot(kLingerTime, this, [this] { end(); });
        step();
    }

    ~LingeringClose() override {
        readable_.setEnabled(false);
        writable_.setEnabled(false);
        ::close(descriptor_);
    }

private:
    void step() {
        if (ended_) {
            return;
        }
        if (!closeNotified_) {
            for (auto& packet : outgoing_) {
                while (!packet.done()) {
                    sealNext(*sealer_, *output_, packet);
                }
            }
            outgoing_.clear();
            sealAlert(*sealer_, *output_, kAlertWarning, kCloseNotify);
            closeNotified_ = true;
        }
        if (!writeShut_) {
            switch (flushTo(descriptor_, *output_)) {
                case Flush::blocked:
                    writable_.setEnabled(true);
                    return;
                case Flush::failed:
                    end();
                    return;
                case Flush::done:
                    writable_.setEnabled(false);
                    ::shutdown(descriptor_, SHUT_WR);
                    writeShut_ = true;
            }
        }
        char discard[16384];
        for (;;) {
            const ssize_t count = ::recv(descriptor_, discard, sizeof discard, 0);
            if (count > 0) {
                continue;
            }
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                return;
            }
            end();
            return;
        }
    }

    void end() {
        if (ended_) {
            return;
        }
        ended_ = true;
        readable_.setEnabled(false);
        writable_.setEnabled(false);
        deleteLater();
    }

    const std::unique_ptr<TlsRecordSealer> sealer_;
    const int descriptor_;
    std::unique_ptr<EncryptedOutput> output_;
    std::deque<OpenSslPskConnection::Outgoing> outgoing_;
    QSocketNotifier readable_;
    QSocketNotifier writable_;
    bool closeNotified_ = false;
    bool writeShut_ = false;
    bool ended_ = false;
};

// Encrypts ahead of the socket at most this much: enough for a few records per system call,
// little enough that a slow peer leaves packets unencrypted (and cancellable) here.
constexpr std::size_t kEncryptAhead = 256 * 1024;

}  // namespace

OpenSslPskConnection::OpenSslPskConnection(PskNetwork& network, QString host, quint16 port,
                                           PskParameters parameters)
    : network_(network), host_(std::move(host)), port_(port), parameters_(std::move(parameters)) {}

OpenSslPskConnection::OpenSslPskConnection(PskNetwork& network, int descriptor, PskParameters parameters,
                                           std::function<void()> onHandshakeFailure)
    : network_(network),
      parameters_(std::move(parameters)),
      onHandshakeFailure_(std::move(onHandshakeFailure)),
      server_(true),
      descriptor_(descriptor) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        const QHostAddress peer(reinterpret_cast<const sockaddr*>(&address));
        host_ = numericHost(peer);
        port_ = ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                                                    : reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
}

OpenSslPskConnection::~OpenSslPskConnection() {
    if (!finished_) {
        finished_ = true;
        dropPending();
        // Lingering needs the network thread's loop still turning.
        const bool canLinger = NetworkThread::isCurrentThread() && QThread::currentThread()->loopLevel() > 0;
        if (canLinger) {
            closeGracefully();
        }
    }
    releaseSocket();
    if (ssl_ != nullptr) {
        SSL_free(ssl_);
    }
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

OpenSslPskConnection* OpenSslPskConnection::fromSsl(SSL* ssl) {
    return static_cast<OpenSslPskConnection*>(SSL_get_ex_data(ssl, connectionIndex()));
}

void OpenSslPskConnection::start(Handlers handlers) {
    if (started_) {
        return;
    }
    started_ = true;
    handlers_ = std::move(handlers);
    context_ = std::make_unique<QObject>();
    if (server_) {
        const int descriptor = std::exchange(descriptor_, -1);
        beginTls(descriptor);
        return;
    }
    connectTcp();
}

void OpenSslPskConnection::connectTcp() {
    connector_ = new QTcpSocket(context_.get());
    QObject::connect(connector_, &QAbstractSocket::connected, context_.get(), [this] {
        QTcpSocket* const connector = std::exchange(connector_, nullptr);
        {
            std::scoped_lock lock(endpointLock_);
            host_ = numericHost(connector->peerAddress());
        }
        // Qt has set up TCP (names, address families, errors); from here OpenSSL works on the
        // socket itself, so the descriptor is taken over and Qt's socket let go without a word
        // on the wire.
        const int descriptor = ::fcntl(static_cast<int>(connector->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
        QObject::disconnect(connector, nullptr, context_.get(), nullptr);
        connector->abort();
        connector->deleteLater();
        if (descriptor < 0) {
            finish(PskConnectionFailure::connect);
            return;
        }
        beginTls(descriptor);
    });
    QObject::connect(connector_, &QAbstractSocket::errorOccurred, context_.get(),
                     [this] { finish(PskConnectionFailure::connect); });
    if (localAddress_ && !connector_->bind(*localAddress_)) {
        finish(PskConnectionFailure::connect);
        return;
    }
    connector_->connectToHost(host_, port_);
}

void OpenSslPskConnection::beginTls(int descriptor) {
    descriptor_ = descriptor;
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    const int on = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    output_ = std::make_unique<EncryptedOutput>();
    ssl_ = SSL_new(pskContext());
    BIO* const in = BIO_new_socket(descriptor, BIO_NOCLOSE);
    BIO* const out = BIO_new(outputMethod());
    if (ssl_ == nullptr || in == nullptr || out == nullptr) {
        BIO_free(in);
        BIO_free(out);
        finish(PskConnectionFailure::handshake);
        return;
    }
    BIO_set_data(out, output_.get());
    SSL_set_bio(ssl_, in, out);
    SSL_set_ex_data(ssl_, connectionIndex(), this);
    if (server_) {
        SSL_set_accept_state(ssl_);
    } else {
        SSL_set_connect_state(ssl_);
    }
    readable_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, context_.get());
    writable_ = new QSocketNotifier(descriptor, QSocketNotifier::Write, context_.get());
    writable_->setEnabled(false);
    QObject::connect(readable_, &QSocketNotifier::activated, context_.get(), [this] {
        if (ready_) {
            readRecords();
        } else {
            advanceHandshake();
        }
    });
    QObject::connect(writable_, &QSocketNotifier::activated, context_.get(), [this] {
        if (ready_) {
            writeRecords();
        } else if (flushEncrypted()) {
            // The handshake's last flight may have been what waited.
            advanceHandshake();
        }
    });
    continueReading_ = new QTimer(context_.get());
    continueReading_->setSingleShot(true);
    continueReading_->setInterval(0);
    QObject::connect(continueReading_, &QTimer::timeout, context_.get(), [this] {
        if (!finished_ && ready_) {
            readRecords();
        }
    });
    advanceHandshake();
}

void OpenSslPskConnection::advanceHandshake() {
    if (finished_) {
        return;
    }
    ERR_clear_error();
    const int result = SSL_do_handshake(ssl_);
    const int error = result == 1 ? SSL_ERROR_NONE : SSL_get_error(ssl_, result);
    if (error != SSL_ERROR_NONE && error != SSL_ERROR_WANT_READ) {
        qCInfo(lcNet) << "TLS handshake failed:" << ERR_reason_error_string(ERR_peek_last_error());
        // The alert that says why goes out if the socket takes it at once.
        flushTo(descriptor_, *output_);
        finish(PskConnectionFailure::handshake);
        return;
    }
    if (!flushEncrypted()) {
        return;
    }
    if (result != 1) {
        return;
    }
    if (!takeOverRecords()) {
        qCInfo(lcNet) << "The TLS handshake ended in a state this link does not speak.";
        finish(PskConnectionFailure::handshake);
        return;
    }
    ready_ = true;
    if (handlers_.onReady) {
        handlers_.onReady();
    }
    // Application data may have come with the handshake's last flight.
    if (!finished_) {
        readRecords();
    }
}

// From here on records are sealed and opened here; the TLS library's part is done.
bool OpenSslPskConnection::takeOverRecords() {
    if (SSL_has_pending(ssl_) == 1) {
        return false;
    }
    std::optional<TlsTrafficKeys> keys = takeTrafficKeys(ssl_, server_);
    if (!keys) {
        return false;
    }
    sealer_ = std::make_unique<TlsRecordSealer>(keys->write);
    opener_ = std::make_unique<TlsRecordOpener>(keys->read);
    // The cipher states hold what they need; no copy of the keys stays behind in memory.
    OPENSSL_cleanse(&*keys, sizeof *keys);
    SSL_free(std::exchange(ssl_, nullptr));
    input_.resize(kReadAheadLength + tls_record::kMaximumRecord);
    inputStart_ = inputEnd_ = 0;
    return true;
}

void OpenSslPskConnection::readRecords() {
    qsizetype budget = kBytesPerTurn;
    while (budget > 0) {
        if (!openRecords(budget) || finished_) {
            return;
        }
        if (budget <= 0) {
            break;
        }
        // Less than a whole record is left: read more behind it.
        if (inputStart_ == inputEnd_) {
            inputStart_ = inputEnd_ = 0;
        } else if (input_.size() - inputEnd_ < tls_record::kMaximumRecord) {
            std::memmove(input_.data(), input_.data() + inputStart_, inputEnd_ - inputStart_);
            inputEnd_ -= inputStart_;
            inputStart_ = 0;
        }
        const ssize_t count = ::recv(descriptor_, input_.data() + inputEnd_, input_.size() - inputEnd_, 0);
        if (count > 0) {
            inputEnd_ += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        deliverChunk();
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        // The peer ended the stream without close_notify, or a reset.
        finish(PskConnectionFailure::ended);
        return;
    }
    deliverChunk();
    // Whole records may wait in the buffer, where the socket's notifier cannot see them.
    if (!finished_) {
        continueReading_->start();
    }
}

// Opens the whole records the buffer holds, while the turn's budget lasts. False once the
// connection has ended.
bool OpenSslPskConnection::openRecords(qsizetype& budget) {
    const bool direct = handlers_.receiveSpace && handlers_.onReceivedInto;
    while (budget > 0) {
        TlsRecordOpener::Record record;
        const char* const at = input_.data() + inputStart_;
        switch (TlsRecordOpener::parse({at, inputEnd_ - inputStart_}, record)) {
            case TlsRecordOpener::Parse::needMore:
                return true;
            case TlsRecordOpener::Parse::invalid:
                deliverChunk();
                failWithAlert(kRecordOverflow);
                return false;
            case TlsRecordOpener::Parse::record:
                break;
        }
        if (record.type == TlsContentType::alert) {
            // close_notify or any other alert, even one that does not open: the peer is done.
            deliverChunk();
            finish(PskConnectionFailure::ended);
            return false;
        }
        if (record.type != TlsContentType::applicationData) {
            // No renegotiation, nor anything else after the handshake.
            deliverChunk();
            failWithAlert(kUnexpectedMessage);
            return false;
        }
        // A reader that awaits a large payload takes its bytes straight into it; what follows
        // that payload in the record, and everything for other readers, goes into the chunk.
        std::span<char> space;
        if (direct) {
            deliverChunk();
            if (finished_) {
                return false;
            }
            space = handlers_.receiveSpace();
        }
        const std::size_t intoSpace = std::min(space.size(), record.plaintextSize);
        const std::size_t intoChunk = record.plaintextSize - intoSpace;
        if (chunkFill_ + static_cast<qsizetype>(intoChunk) > kMaximumReceiveSize) {
            deliverChunk();
            if (finished_) {
                if (!space.empty()) {
                    handlers_.onReceivedInto(0);
                }
                return false;
            }
        }
        if (intoChunk > 0 && received_.size() < kMaximumReceiveSize) {
            received_.resize(kMaximumReceiveSize);
        }
        const bool opened = opener_->open(
            record, at, space.first(intoSpace),
            intoChunk > 0 ? std::span<char>(received_.data() + chunkFill_, intoChunk) : std::span<char>());
        inputStart_ += record.size;
        if (!space.empty()) {
            handlers_.onReceivedInto(opened ? static_cast<qsizetype>(intoSpace) : 0);
            if (finished_) {
                return false;
            }
        }
        if (!opened) {
            deliverChunk();
            failWithAlert(kBadRecordMac);
            return false;
        }
        chunkFill_ += static_cast<qsizetype>(intoChunk);
        budget -= static_cast<qsizetype>(record.plaintextSize);
        // Each record goes on at once to a reader that may want the next one in its own buffer.
        if (direct) {
            deliverChunk();
            if (finished_) {
                return false;
            }
        }
    }
    return true;
}

// Hands the bytes gathered in the chunk to the reader. One buffer serves every chunk; it is
// copied (by detaching) only when a handler kept the last one.
void OpenSslPskConnection::deliverChunk() {
    if (chunkFill_ == 0 || finished_) {
        chunkFill_ = 0;
        return;
    }
    received_.resize(std::exchange(chunkFill_, 0));
    if (handlers_.onBytes) {
        handlers_.onBytes(received_);
    }
}

// A record this side cannot take: the peer is told why, if the socket takes it at once.
void OpenSslPskConnection::failWithAlert(unsigned char description) {
    if (finished_) {
        return;
    }
    sealAlert(*sealer_, *output_, kAlertFatal, description);
    flushTo(descriptor_, *output_);
    finish(PskConnectionFailure::ended);
}

void OpenSslPskConnection::writeRecords() {
    for (;;) {
        while (!outgoing_.empty() && output_->waiting() < kEncryptAhead) {
            Outgoing& front = outgoing_.front();
            sealNext(*sealer_, *output_, front);
            if (front.done()) {
                unsent_.emplace_back(output_->total, std::move(front.completion));
                outgoing_.pop_front();
            }
        }
        const bool flushed = flushEncrypted(MSG_MORE);
        completeSent();
        if (!flushed || outgoing_.empty()) {
            return;
        }
    }
}

// False while the socket is full (the writable notifier is on) or once it failed.
bool OpenSslPskConnection::flushEncrypted(int flags) {
    const std::uint64_t sentBefore = output_->sent;
    const Flush flush = flushTo(descriptor_, *output_, flags);
    if ((flags & MSG_MORE) != 0 && output_->sent != sentBefore) {
        pushWhenIdle();
    }
    switch (flush) {
        case Flush::done:
            watchWritable(false);
            return true;
        case Flush::blocked:
            watchWritable(true);
            return false;
        case Flush::failed:
            finish(failureNow());
            return false;
    }
    return false;
}

// Bytes handed over with MSG_MORE wait in the kernel for more (up to a full segment): the
// packets sent while the network thread is busy leave together, in fewer and larger segments,
// which costs the stack (and, on one machine, the reader's wake-ups) much less than a segment
// per packet. Once the thread has nothing else to do, whatever is held goes out.
void OpenSslPskConnection::pushWhenIdle() {
    if (pushScheduled_) {
        return;
    }
    pushScheduled_ = true;
    NetworkThread::instance().runWhenIdle([this, alive = std::weak_ptr<const char>(lifeline_)] {
        if (alive.expired()) {
            return;
        }
        pushScheduled_ = false;
        if (descriptor_ >= 0 && !finished_) {
            // Setting no-delay (again) pushes what is held back.
            const int on = 1;
            ::setsockopt(descriptor_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        }
    });
}

// One posted call tells every packet that reached the socket since the last one.
void OpenSslPskConnection::completeSent() {
    if (finished_ || unsent_.empty() || unsent_.front().first > output_->sent) {
        return;
    }
    std::vector<std::function<void(bool)>> done;
    while (!unsent_.empty() && unsent_.front().first <= output_->sent) {
        if (unsent_.front().second) {
            done.push_back(std::move(unsent_.front().second));
        }
        unsent_.pop_front();
    }
    if (!done.empty()) {
        NetworkThread::instance().run([done = std::move(done)] {
            for (const auto& completion : done) {
                completion(true);
            }
        });
    }
}

void OpenSslPskConnection::watchWritable(bool on) {
    if (writable_ != nullptr && writable_->isEnabled() != on) {
        writable_->setEnabled(on);
    }
}

std::span<const char> OpenSslPskConnection::Outgoing::recordAt(qsizetype at, std::size_t limit) const {
    // A record never joins the head to the body: the peer opens the head's record, learns from
    // it where the body goes, and opens the body's records straight into place.
    if (at < head.size()) {
        return {head.constData() + at,
                std::min<std::size_t>(static_cast<std::size_t>(head.size() - at), limit)};
    }
    const qsizetype bodyAt = at - head.size();
    return {body.constData() + bodyAt,
            std::min<std::size_t>(static_cast<std::size_t>(body.size() - bodyAt), limit)};
}

void OpenSslPskConnection::send(const QByteArray& bytes, std::function<void(bool sent)> completion) {
    sendParts(bytes, QByteArray(), std::move(completion));
}

void OpenSslPskConnection::sendParts(const QByteArray& head, const QByteArray& body,
                                     std::function<void(bool sent)> completion) {
    if (!ready_ || finished_) {
        post(std::move(completion), false);
        return;
    }
    if (head.isEmpty() && body.isEmpty()) {
        post(std::move(completion), true);
        return;
    }
    outgoing_.push_back(Outgoing{head, body, 0, std::move(completion)});
    // Encrypt and hand the records to the kernel now, in this turn of the loop, unless the
    // socket is full: then the writable notifier goes on with it.
    if (writable_ == nullptr || !writable_->isEnabled()) {
        writeRecords();
    }
}

PskConnectionFailure OpenSslPskConnection::failureNow() const {
    if (ready_) {
        return PskConnectionFailure::ended;
    }
    return ssl_ != nullptr ? PskConnectionFailure::handshake : PskConnectionFailure::connect;
}

void OpenSslPskConnection::dropPending() {
    for (auto& [end, completion] : unsent_) {
        post(std::move(completion), false);
    }
    unsent_.clear();
    for (Outgoing& entry : outgoing_) {
        post(std::move(entry.completion), false);
        entry.completion = nullptr;
    }
}

void OpenSslPskConnection::cancel() {
    if (finished_) {
        return;
    }
    finished_ = true;
    dropPending();
    closeGracefully();
}

void OpenSslPskConnection::closeGracefully() {
    releaseSocket();
    if (ready_ && sealer_ && descriptor_ >= 0) {
        // What was queued still goes out, as it would from a socket closed after writing.
        new LingeringClose(std::move(sealer_), std::exchange(descriptor_, -1), std::move(output_),
                           std::move(outgoing_));
    }
    outgoing_.clear();
}

void OpenSslPskConnection::finish(std::optional<PskConnectionFailure> failure) {
    if (finished_) {
        return;
    }
    finished_ = true;
    dropPending();
    outgoing_.clear();
    releaseSocket();
    if (ssl_ != nullptr) {
        SSL_free(std::exchange(ssl_, nullptr));
    }
    if (descriptor_ >= 0) {
        ::close(std::exchange(descriptor_, -1));
    }
    if (failure == PskConnectionFailure::handshake && onHandshakeFailure_) {
        onHandshakeFailure_();
    }
    if (failure && handlers_.onFailure) {
        handlers_.onFailure(*failure);
    }
}

void OpenSslPskConnection::releaseSocket() {
    if (!context_) {
        return;
    }
    // This may run inside one of the notifiers' own signals: silence them now, delete them later.
    if (readable_ != nullptr) {
        readable_->setEnabled(false);
    }
    if (writable_ != nullptr) {
        writable_->setEnabled(false);
    }
    if (continueReading_ != nullptr) {
        continueReading_->stop();
    }
    if (connector_ != nullptr) {
        QObject::disconnect(connector_, nullptr, context_.get(), nullptr);
        connector_->abort();
    }
    readable_ = nullptr;
    writable_ = nullptr;
    continueReading_ = nullptr;
    connector_ = nullptr;
    QObject* const context = context_.release();
    for (QObject* child : context->children()) {
        QObject::disconnect(child, nullptr, context, nullptr);
    }
    if (NetworkThread::isCurrentThread() && QThread::currentThread()->loopLevel() > 0) {
        context->deleteLater();
    } else {
        delete context;  // no loop will turn here again to do it later
    }
}

std::optional<NetEndpoint> OpenSslPskConnection::remoteEndpoint() const {
    std::scoped_lock lock(endpointLock_);
    if (host_.isEmpty()) {
        return std::nullopt;
    }
    return NetEndpoint{host_, port_};
}

}  // namespace brimvale
