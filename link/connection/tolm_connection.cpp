/*
 * Carries framed packets over either a pre-shared-key connection or a byte transport, whichever
 * make() was given, and funnels the work of both onto the network thread. Incoming bytes pass
 * through the framing and leave as packets through onPacket, while outgoing payloads are
 * size-checked on the caller's thread, then posted and framed there. Because started_, closed_,
 * the framing and the callbacks are touched only in posted or network-thread code, they need no
 * lock; the pending video count has one, since senders raise and read it on their own threads.
 * Both an orderly cancel and a failure end in close(), which acts once.
 */
#include "link/connection/tolm_connection.h"

#include "core/json_error.h"
#include "link/wire/tolm_error.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/sha256.h"
#include "platform/dispatch/network_thread.h"
#include "platform/net/psk_network.h"

#include <QTimer>

#include <QLoggingCategory>

#include <algorithm>

namespace brimvale {

Q_LOGGING_CATEGORY(lcLink, "brimvale.Link")

namespace {

constexpr qsizetype kAudioTokenSize = 32;
// Payloads from this size on are written behind their header without being copied into one frame.
constexpr qsizetype kSeparateHeaderSize = 8192;

// Must run before the payload is posted: thrown here the error reaches the sender, whereas thrown
// inside the posted function it would surface on the network thread, where no sender can catch it.
void checkPayloadSize(const QByteArray& payload) {
    if (payload.size() > PacketFraming::kMaximumPayloadSize) {
        // The same refusal the framing gives, said before anything is queued.
        PacketFraming::encode(payload, PacketKind::video);
    }
}

QString reasonFor(PskConnectionFailure failure) {
    switch (failure) {
        case PskConnectionFailure::handshake:
            return QString::fromUtf8(TolmConnection::kTlsFailedReason);
        case PskConnectionFailure::connect:
            return QString::fromUtf8(TolmConnection::kConnectFailedReason);
        case PskConnectionFailure::ended:
            return QString::fromUtf8(TolmConnection::kDisconnectedReason);
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can still warn when a new failure kind is left out.
    return QString::fromUtf8(TolmConnection::kConnectFailedReason);
}

// Turns base64url into padded standard base64 before decoding. A 32-byte token without padding has
// 43 characters, and 43 % 4 is 3, so one '=' brings it to 44; a token that already has its padding
// is left at 44.
std::optional<QByteArray> decodeToken(const QString& token) {
    QString text = token;
    text.replace(QLatin1Char('-'), QLatin1Char('+')).replace(QLatin1Char('_'), QLatin1Char('/'));
    while (text.size() % 4 != 0) {
        text.append(QLatin1Char('='));
    }
    return Base64::decode(QStringView(text));
}

}  // namespace

// make() fills exactly one of connection and transport and leaves the other null; later code picks
// its path by testing which one is set.
TolmConnection::TolmConnection(Private, PskConnectionPtr connection,
                               std::shared_ptr<TolmByteTransport> transport, Options options)
    : connection_(std::move(connection)), transport_(std::move(transport)), options_(options) {}

TolmConnection::~TolmConnection() {
    dropDeadline();
}

void TolmConnection::dropDeadline() {
    // The exchange clears the member first, so repeated calls, such as ready, then close, then the
    // destructor, find null and do nothing.
    if (QTimer* const deadline = std::exchange(deadline_, nullptr)) {
        // Any thread: the timer belongs to the network thread, which deletes it.
        deadline->deleteLater();
    }
}

std::shared_ptr<TolmConnection> TolmConnection::make(PskConnectionPtr connection, Options options) {
    return std::make_shared<TolmConnection>(Private{}, std::move(connection), nullptr, options);
}

std::shared_ptr<TolmConnection> TolmConnection::make(std::shared_ptr<TolmByteTransport> transport) {
    return std::make_shared<TolmConnection>(Private{}, nullptr, std::move(transport), Options{});
}

PskParameters TolmConnection::makeParameters(const QString& code) {
    const QByteArray label(kPskLabel);
    return PskParameters{label, Sha256::hash(label + code.toUtf8())};
}

// The locked pointer is held until fn returns, so a callback that drops the owner's last reference
// cannot destroy the link while fn still uses it.
void TolmConnection::onQueue(std::function<void(TolmConnection&)> fn) {
    NetworkThread::instance().run([weak = weak_from_this(), fn = std::move(fn)] {
        if (auto self = weak.lock()) {
            fn(*self);
        }
    });
}

void TolmConnection::start() {
    onQueue([](TolmConnection& self) {
        // Makes a second start() harmless, and a link cancelled before its start ran is never
        // opened.
        if (self.started_ || self.closed_) {
            return;
        }
        self.started_ = true;
        if (self.connection_) {
            self.startLocal();
        } else {
            self.startTransport();
        }
    });
}

void TolmConnection::startLocal() {
    const std::weak_ptr<TolmConnection> weak = weak_from_this();
    // The handlers hold the link weakly because the link owns the connection that stores them; a
    // strong capture would form a cycle and keep both alive.
    PskConnection::Handlers handlers;
    handlers.onReady = [weak] {
        if (auto self = weak.lock()) {
            self->dropDeadline();
            if (!self->closed_ && self->onReady) {
                self->onReady();
            }
        }
    };
    handlers.onBytes = [weak](const QByteArray& chunk) {
        if (auto self = weak.lock()) {
            self->receive(chunk);
        }
    };
    // Only the network thread touches the framing, and these run there.
    // The link keeps itself alive while the space it handed out is being read into: its owner
    // may drop it on another thread meanwhile.
    handlers.receiveSpace = [weak]() -> std::span<char> {
        auto self = weak.lock();
        if (!self || self->closed_) {
            return {};
        }
        const std::span<char> space = self->framing_.payloadSpace();
        if (!space.empty()) {
            // This is a deliberate reference from the link to itself. onReceivedInto has to follow
            // each non-empty span, even when nothing was read, or the link would never be freed.
            self->readingInto_ = self;
        }
        return space;
    };
    handlers.onReceivedInto = [weak](qsizetype count) {
        if (auto self = weak.lock()) {
            // Moving the reference out empties readingInto_ and so breaks the cycle, while the
            // local copy keeps the link alive until the handler is done. A count of zero or less
            // only releases it.
            const std::shared_ptr<TolmConnection> pinned = std::move(self->readingInto_);
            if (count > 0) {
                self->receiveInto(count);
            }
        }
    };
    handlers.onFailure = [weak](PskConnectionFailure failure) {
        if (auto self = weak.lock()) {
            self->close(reasonFor(failure));
        }
    };
    connection_->start(std::move(handlers));
    // The link's own timer, gone with the link once it is ready or closed, rather than one
    // that outlives it by up to a minute.
    deadline_ = new QTimer(NetworkThread::instance().context());
    deadline_->setSingleShot(true);
    // The timer is also the context object, so deleting it removes this connection too.
    QObject::connect(deadline_, &QTimer::timeout, deadline_, [weak] {
        if (auto self = weak.lock()) {
            self->connectDeadlinePassed();
        }
    });
    deadline_->start(options_.connectDeadline);
}

// All three callbacks are installed before the transport starts, so no event finds them unset.
// Unlike a local link, this path arms no connect deadline.
void TolmConnection::startTransport() {
    const std::weak_ptr<TolmConnection> weak = weak_from_this();
    // The transport calls from its own thread; everything moves to the link's.
    transport_->setOnReady([weak] {
        if (auto self = weak.lock()) {
            self->onQueue([](TolmConnection& link) {
                if (!link.closed_ && link.onReady) {
                    link.onReady();
                }
            });
        }
    });
    transport_->setOnBytes([weak](const QByteArray& bytes) {
        if (auto self = weak.lock()) {
            self->onQueue([bytes](TolmConnection& link) { link.receive(bytes); });
        }
    });
    transport_->setOnClose([weak](const std::optional<QString>& reason) {
        if (auto self = weak.lock()) {
            self->onQueue([reason](TolmConnection& link) { link.close(reason); });
        }
    });
    transport_->start();
}

void TolmConnection::connectDeadlinePassed() {
    dropDeadline();
    // The timeout may already have been queued when the link became ready or closed, so the state
    // is checked again before the link is ended.
    if (closed_ || connection_->isReady()) {
        return;
    }
    close(QString::fromUtf8(kTimedOutReason));
}

void TolmConnection::receive(const QByteArray& bytes) {
    if (closed_) {
        return;
    }
    std::vector<TolmPacket> packets;
    try {
        // One chunk may complete several packets or none. If the framing throws, packets is still
        // empty, so nothing from that chunk is delivered before the link closes.
        packets = framing_.append(bytes);
    } catch (const TolmError& error) {
        close(error.message());
        return;
    }
    for (const TolmPacket& packet : packets) {
        // Checked again for each packet, so that once the link is closed the rest of the chunk is
        // discarded.
        if (closed_) {
            return;
        }
        if (onPacket) {
            onPacket(packet);
        }
    }
}

void TolmConnection::receiveInto(qsizetype count) {
    if (closed_) {
        return;
    }
    std::optional<TolmPacket> packet;
    try {
        // The space handed out belongs to a single payload, so at most one packet results, and
        // none while that payload is still incomplete.
        packet = framing_.payloadReceived(count);
    } catch (const TolmError& error) {
        close(error.message());
        return;
    }
    if (packet && onPacket) {
        onPacket(*packet);
    }
}

void TolmConnection::send(const TolmMessage& message) {
    QByteArray json;
    try {
        json = message.encoded();
    } catch (const json::JsonError& error) {
        qCDebug(lcLink) << "A message that cannot be encoded was not sent:" << error.what();
        return;
    }
    sendControl(json);
}

void TolmConnection::sendControl(const QByteArray& json) {
    checkPayloadSize(json);
    onQueue([json](TolmConnection& self) { self.sendPacket(PacketKind::control, json, std::nullopt); });
}

int TolmConnection::pendingVideoCount() const {
    std::scoped_lock lock(lock_);
    return pendingVideo_;
}

void TolmConnection::sendVideo(const QByteArray& payload, std::optional<std::uint64_t> bufferLimit) {
    checkPayloadSize(payload);
    {
        // The count rises before posting, so a sender that asks right afterwards already sees its
        // own packet. The lock is released before onQueue() because finishSend() takes the same
        // non-recursive mutex.
        std::scoped_lock lock(lock_);
        ++pendingVideo_;
    }
    // A link that is gone before the send runs has nobody left to read the count.
    onQueue([payload, bufferLimit](TolmConnection& self) {
        self.sendPacket(PacketKind::video, payload, bufferLimit);
    });
}

bool TolmConnection::sendMicrophoneFrame(const QByteArray& block) {
    // With nothing pending, two blocks are accepted and the third is refused until finishSend()
    // lowers the count to 1. The check and the later increment lock separately, so the bound
    // relies on one sending thread.
    if (pendingVideoCount() >= 2) {
        return false;
    }
    sendVideo(block);
    return true;
}

// Each way out must lead to one finishSend(), directly or through the completion. A missed one
// would leave the video count too high, and two of them would make sendMicrophoneFrame() refuse
// every block from then on.
void TolmConnection::sendPacket(PacketKind kind, const QByteArray& payload,
                                std::optional<std::uint64_t> bufferLimit) {
    if (closed_) {
        finishSend(kind);
        return;
    }
    const std::weak_ptr<TolmConnection> weak = weak_from_this();
    if (transport_) {
        transport_->send(PacketFraming::encode(payload, kind), bufferLimit, [weak, kind] {
            if (auto self = weak.lock()) {
                self->finishSend(kind);
            }
        });
        return;
    }
    if (connection_ && connection_->isReady()) {
        auto completion = [weak, kind](bool sent) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            // The count is settled before a failed send closes the link, so onVideoSent runs ahead
            // of onClose.
            self->finishSend(kind);
            if (!sent) {
                self->close(QString::fromUtf8(kInterruptedReason));
            }
        };
        // A large payload goes behind its header as it is; a small one is cheaper to copy
        // than to give a TLS record of its own.
        if (payload.size() >= kSeparateHeaderSize) {
            connection_->sendParts(PacketFraming::header(payload.size(), kind), payload, std::move(completion));
        } else {
            connection_->send(PacketFraming::encode(payload, kind), std::move(completion));
        }
        return;
    }
    finishSend(kind);
}

void TolmConnection::finishSend(PacketKind kind) {
    if (kind != PacketKind::video) {
        return;
    }
    {
        std::scoped_lock lock(lock_);
        pendingVideo_ = std::max(0, pendingVideo_ - 1);
    }
    // Called after the lock is released, since the callback may call sendVideo(), which locks the
    // same mutex.
    if (onVideoSent) {
        onVideoSent();
    }
}

void TolmConnection::limitIncomingFrames(std::optional<std::uint32_t> bytes) {
    onQueue([bytes](TolmConnection& self) {
        self.framing_.setFrameLimit(bytes.value_or(PacketFraming::kMaximumFrameLength));
    });
}

void TolmConnection::cancel() {
    onQueue([](TolmConnection& self) { self.close(std::nullopt); });
}

void TolmConnection::handOver(std::function<void()> ready, std::function<void(const TolmPacket& packet)> packet,
                              std::function<void(const std::optional<QString>& reason)> close) {
    // All three callbacks change within one posted step, so no event is split between the old
    // owner and the new one.
    onQueue([ready = std::move(ready), packet = std::move(packet), close = std::move(close)](
                TolmConnection& self) mutable {
        self.onReady = std::move(ready);
        self.onPacket = std::move(packet);
        self.onClose = std::move(close);
        // The close has already been reported to the previous callback, if there was one, and will
        // not be repeated; without this call the new owner would wait for an end that never comes.
        if (self.closed_ && self.onClose) {
            self.onClose(std::nullopt);
        }
    });
}

void TolmConnection::releaseCallbacks() {
    onQueue([](TolmConnection& self) {
        self.onReady = nullptr;
        self.onPacket = nullptr;
        self.onClose = nullptr;
    });
}

void TolmConnection::close(const std::optional<QString>& reason) {
    if (closed_) {
        return;
    }
    // Set before anything is torn down, so a failure or close event caused by the teardown returns
    // at the top and onClose cannot run twice.
    closed_ = true;
    dropDeadline();
    if (connection_) {
        connection_->cancel();
    }
    if (transport_) {
        transport_->close();
    }
    if (onClose) {
        onClose(reason);
    }
}

std::shared_ptr<TolmConnection> TolmConnection::audioConnection(quint16 port, const QString& token) const {
    if (port == 0 || !connection_) {
        return nullptr;
    }
    // The decoded bytes serve only to validate the token. The key is derived from the token's
    // text, so the host must use the same spelling: with and without padding, the same bytes give
    // different keys.
    const auto key = decodeToken(token);
    if (!key || key->size() != kAudioTokenSize) {
        return nullptr;
    }
    const auto endpoint = connection_->remoteEndpoint();
    if (!endpoint || endpoint->host.isEmpty()) {
        return nullptr;
    }
    return make(connection_->network().connect(endpoint->host, port, makeParameters(token)), options_);
}

// Each call replaces the earlier answer, so a later hello without the capability turns support off
// again. The result is atomic because it can be read from other threads.
void TolmConnection::updateAdaptiveVideoSupport(const TolmMessage& hello) {
    const bool supported = usesByteTransport() && hello.platform == QStringLiteral("macos") &&
                           hello.capabilities &&
                           hello.capabilities->contains(QStringLiteral("adaptiveDesktopVideoV1"));
    supportsAdaptiveDesktopVideo_.store(supported);
}

}  // namespace brimvale
