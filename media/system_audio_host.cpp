/*
 * Takes each audio link through stages on the main thread. A link comes from the local listener or
 * straight to accept(), waits in handshakes_ until it is ready, then in candidates_ until its
 * first usable control message, which makes it peer_, hands it to onOtherAttachment or cancels it.
 * Link callbacks reach the host through runOnMain and check alive_ and a weak link before they
 * touch it. sendAudio() runs apart from this on the capture thread and takes its link from
 * sendPeer_ under sendLock_, which setPeer() keeps in step with peer_.
 */
#include "media/system_audio_host.h"

#include "core/error.h"
#include "core/launch.h"
#include "link/connection/tolm_connection.h"
#include "media/media_logging.h"
#include "media/media_task_count.h"
#include "media/side_link_handlers.h"
#include "media/system_audio_player.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/constant_time.h"
#include "platform/crypto/secure_random.h"
#include "platform/dispatch/main_thread.h"
#include "platform/net/net_error.h"
#include "platform/net/psk_network.h"

#include <algorithm>
#include <array>

namespace brimvale {

namespace {

// Waits between tries to listen: the port is tried at most four times, at about 0, 100, 300 and
// 700 ms.
constexpr std::array<std::chrono::milliseconds, 3> kAddressInUseDelays{
    std::chrono::milliseconds(100), std::chrono::milliseconds(200), std::chrono::milliseconds(400)};

// Compares in constant time, so the time taken does not tell how many leading characters of an
// offered token were right.
bool sameToken(const QString& offered, const QString& token) {
    return constantTimeEquals(offered.toUtf8(), token.toUtf8());
}

// A token either side compares must never be empty.
bool tokenMatches(const std::optional<QString>& offered, const QString& token) {
    return offered.has_value() && !token.isEmpty() && sameToken(*offered, token);
}

void sendType(const std::shared_ptr<TolmConnection>& link, QLatin1String type) {
    TolmMessage message;
    message.type = QString(type);
    link->send(message);
}

bool hasSignal(const QByteArray& payload) {
    return std::any_of(payload.cbegin(), payload.cend(), [](char byte) { return byte != 0; });
}

}  // namespace

QString SystemAudioHost::makeToken() {
    return Base64::encodeUrl(SecureRandom::bytes(32));
}

SystemAudioHost::SystemAudioHost() : SystemAudioHost(Options{}) {}

// options_ is declared before network_ and lastMessage_, so both can be initialised from it.
SystemAudioHost::SystemAudioHost(Options options)
    : options_(std::move(options)),
      network_(options_.network != nullptr ? *options_.network : PskNetwork::system()),
      token_(makeToken()),
      lastMessage_(options_.clock.now()) {}

// Cancels the links of every stage and the pending waits but, unlike stop(), does not call
// onEnabled.
SystemAudioHost::~SystemAudioHost() {
    lifetime_.cancel();
    heartbeat_.cancel();
    for (Handshake& handshake : handshakes_) {
        handshake.timeout.cancel();
        cancelSideLink(handshake.link);
    }
    for (auto& [id, link] : candidates_) {
        cancelSideLink(link);
    }
    if (peer_) {
        cancelSideLink(peer_);
    }
    sessionListener_.reset();
}

// Keeps its own copy of the token and a weak alive_, because the token can be rotated or the host
// destroyed during a wait between tries.
QCoro::Task<quint16> SystemAudioHost::openSessionListener() {
    const std::weak_ptr<bool> alive = alive_;
    const QString token = token_;
    const CancellationToken lifetime = lifetime_.token();
    for (std::size_t attempt = 0;; ++attempt) {
        // alive is tested first: once it has expired, token_ must not be read.
        if (alive.expired() || token_ != token) {
            throw CancellationError();
        }
        if (sessionListener_ && sessionPort_) {
            const quint16 port = *sessionPort_;
            co_return port;
        }
        try {
            // Marks the links of this listener, so that acceptFromListener() can tell them from
            // those of an earlier one.
            const std::uint64_t serial = ++listenerSerial_;
            std::unique_ptr<PskListener> listener = network_.listen(
                options_.listeningAddress, options_.listeningPort, TolmConnection::makeParameters(token),
                [this, alive, serial, token](PskConnectionPtr connection) {
                    // The network thread: the link is made here, judged on the main thread.
                    auto link = TolmConnection::make(std::move(connection));
                    runOnMain([this, alive, serial, token, link] {
                        if (alive.expired()) {
                            cancelSideLink(link);
                            return;
                        }
                        acceptFromListener(serial, token, link);
                    });
                });
            sessionListener_ = std::move(listener);
            const quint16 port = sessionListener_->port();
            sessionPort_ = port;
            co_return port;
        } catch (const NetError& error) {
            // With attempt at 3 all delays are used up, so a fourth port in use goes to the
            // caller, as any other network error does at once.
            if (!error.addressInUse() || attempt >= kAddressInUseDelays.size()) {
                throw;
            }
        }
        // co_await is not allowed inside a catch handler, so the wait stands after it.
        co_await options_.clock.sleep(kAddressInUseDelays[attempt], lifetime);
    }
}

void SystemAudioHost::acceptFromListener(std::uint64_t listenerSerial, const QString& listenerToken,
                                         std::shared_ptr<TolmConnection> link) {
    // A link can still be queued for the main thread when stop(true) closes its listener. The
    // serial and token captured at listen time then no longer match, and the link is cancelled
    // instead of entering the new session.
    if (!sessionListener_ || listenerSerial != listenerSerial_ || listenerToken != token_) {
        cancelSideLink(link);
        return;
    }
    accept(std::move(link));
}

void SystemAudioHost::accept(std::shared_ptr<TolmConnection> link) {
    const QUuid id = QUuid::createUuid();
    // With 16 links waiting the oldest gives way, so stalled links cannot keep a new one out.
    if (handshakes_.size() >= kMaximumHandshakes) {
        Handshake oldest = std::move(handshakes_.front());
        handshakes_.erase(handshakes_.begin());
        oldest.timeout.cancel();
        cancelSideLink(oldest.link);
    }
    Handshake handshake{id, link, CancellationSource()};
    launch(runStageTimeout(id, link, false, handshake.timeout.token()), [](std::exception_ptr) {});
    handshakes_.push_back(std::move(handshake));

    const std::weak_ptr<bool> alive = alive_;
    // The link stores these handlers, so a strong pointer in them would make the link own itself.
    const std::weak_ptr<TolmConnection> weakLink = link;
    link->onReady = [this, alive, weakLink, id] {
        runOnMain([this, alive, weakLink, id] {
            const auto current = weakLink.lock();
            if (!alive.expired() && current) {
                promote(id, current);
            }
        });
    };
    link->onPacket = [this, alive, weakLink, id](const TolmPacket& packet) {
        runOnMain([this, alive, weakLink, id, packet] {
            const auto current = weakLink.lock();
            if (!alive.expired() && current) {
                handlePacket(id, current, packet);
            }
        });
    };
    link->onClose = [this, alive, weakLink, id](const std::optional<QString>&) {
        runOnMain([this, alive, weakLink, id] {
            const auto current = weakLink.lock();
            if (!alive.expired() && current) {
                handleClose(id, current);
            }
        });
    };
    // Comes last, when the timeout, the list entry and the three handlers are in place, so no
    // early event is missed.
    link->start();
}

// Ends a link that is still in the same stage after 5 seconds: candidates_ when candidate is true,
// handshakes_ otherwise. Each stage has its own wait, so a link that is ready after 4 seconds has
// until second 9 for its first message. The weak link keeps the wait from prolonging the link's
// life.
QCoro::Task<> SystemAudioHost::runStageTimeout(QUuid id, std::weak_ptr<TolmConnection> link, bool candidate,
                                               CancellationToken cancel) {
    const MediaTaskCount::Scope counted;
    const std::weak_ptr<bool> alive = alive_;
    const CancellationToken lifetime = lifetime_.token();
    try {
        co_await options_.clock.sleep(kStageTimeout, cancel);
    } catch (const CancellationError&) {
        co_return;
    }
    if (alive.expired() || lifetime.isCancelled()) {
        co_return;
    }
    const auto current = link.lock();
    if (!current) {
        co_return;
    }
    if (candidate) {
        const auto found = candidates_.find(id);
        if (found != candidates_.end() && found->second == current) {
            candidates_.erase(found);
            cancelSideLink(current);
        }
        co_return;
    }
    const auto found = std::find_if(handshakes_.begin(), handshakes_.end(),
                                     [&](const Handshake& handshake) { return handshake.id == id; });
    if (found != handshakes_.end() && found->link == current) {
        handshakes_.erase(found);
        cancelSideLink(current);
    }
}

// Moves a link from handshakes_ to candidates_. Both onReady and an arriving packet call this, in
// either order; the later call finds no handshake and does nothing.
void SystemAudioHost::promote(const QUuid& id, const std::shared_ptr<TolmConnection>& link) {
    const auto found = std::find_if(handshakes_.begin(), handshakes_.end(),
                                    [&](const Handshake& handshake) { return handshake.id == id; });
    if (found == handshakes_.end()) {
        return;
    }
    found->timeout.cancel();
    const bool same = found->link == link;
    handshakes_.erase(found);
    if (!same) {
        return;
    }
    // Here the newcomer is refused, unlike in accept(), so the two links already waiting keep
    // their time to attach.
    if (candidates_.size() >= kMaximumCandidates) {
        cancelSideLink(link);
        return;
    }
    candidates_[id] = link;
    // Never cancelled: it does nothing once the link has left the candidates.
    launch(runStageTimeout(id, link, true, lifetime_.token()), [](std::exception_ptr) {});
}

// The first control message that decodes settles what a candidate becomes. Packets that are
// oversized, of another kind or undecodable neither use up that chance nor count as a sign of life
// from the peer.
void SystemAudioHost::handlePacket(const QUuid& id, const std::shared_ptr<TolmConnection>& link,
                                   const TolmPacket& packet) {
    if (packet.kind != PacketKind::control || packet.payload.size() > kMaximumControlPayload) {
        return;
    }
    TolmMessage message;
    try {
        message = TolmMessage::decoded(packet.payload);
    } catch (const Error&) {
        return;
    }
    if (link == peer_) {
        // Every decoded message from the peer restarts the silence limit, not just a pong.
        lastMessage_ = options_.clock.now();
        if (message.type == tolm_types::kPing) {
            sendType(link, tolm_types::kPong);
        }
        return;
    }
    promote(id, link);
    const auto found = candidates_.find(id);
    // The link may have been refused by promote(), timed out or been handed over already; its
    // packet then has no effect.
    if (found == candidates_.end() || found->second != link) {
        return;
    }
    // A link taken over leaves the candidates without being cancelled. If no callback is set or it
    // declines, the link falls through and is cancelled below, as its type is not audioAttach.
    if (message.type == tolm_types::kMicrophoneAttach && onOtherAttachment && onOtherAttachment(link, message)) {
        candidates_.erase(found);
        return;
    }
    if (message.type == tolm_types::kAudioAttach && tokenMatches(message.audioToken, token_) && allowsPlayback()) {
        authenticate(id, link);
        return;
    }
    candidates_.erase(found);
    cancelSideLink(link);
}

void SystemAudioHost::authenticate(const QUuid& id, const std::shared_ptr<TolmConnection>& link) {
    if (peer_) {
        const auto previous = peer_;
        // Cleared before the old link is cancelled, so a close reported for that link no longer
        // matches peer_ in handleClose() and cannot report the channel as off while the new link
        // takes over.
        setPeer(nullptr);
        cancelSideLink(previous);
    }
    setPeer(link);
    candidates_.erase(id);
    qCInfo(lcSystemAudioHost) << "Audio channel authenticated; requesting capture";
    // Set before the heartbeat starts: a time left from construction or an earlier peer could
    // already exceed the silence limit at the first check.
    lastMessage_ = options_.clock.now();
    sendType(link, tolm_types::kAudioReady);
    if (onEnabled) {
        onEnabled(true);
    }
    startHeartbeat();
}

// peer_ belongs to the main thread and needs no lock; sendPeer_ is the capture thread's view of
// it. Clearing the flags lets the first-packet and first-signal log lines appear once for each
// peer.
void SystemAudioHost::setPeer(std::shared_ptr<TolmConnection> link) {
    peer_ = link;
    const std::scoped_lock guard(sendLock_);
    sendPeer_ = std::move(link);
    sentAudio_ = false;
    sentSignal_ = false;
}

// Serves a link in any stage. It has already closed, so its handshake is removed without
// cancelling it, and onEnabled hears false just when it was the peer.
void SystemAudioHost::handleClose(const QUuid& id, const std::shared_ptr<TolmConnection>& link) {
    candidates_.erase(id);
    removeHandshake(id, false);
    if (link == peer_) {
        setPeer(nullptr);
        stopHeartbeat();
        if (onEnabled) {
            onEnabled(false);
        }
    }
}

void SystemAudioHost::removeHandshake(const QUuid& id, bool closeLink) {
    const auto found = std::find_if(handshakes_.begin(), handshakes_.end(),
                                    [&](const Handshake& handshake) { return handshake.id == id; });
    if (found == handshakes_.end()) {
        return;
    }
    found->timeout.cancel();
    if (closeLink) {
        cancelSideLink(found->link);
    }
    handshakes_.erase(found);
}

// Ends the earlier heartbeat first, so a replaced peer does not leave a second loop running. The
// fresh source is needed because the old one stays cancelled.
void SystemAudioHost::startHeartbeat() {
    stopHeartbeat();
    heartbeat_ = CancellationSource();
    launch(runHeartbeat(heartbeat_.token()), [](std::exception_ptr) {});
}

void SystemAudioHost::stopHeartbeat() {
    heartbeat_.cancel();
}

QCoro::Task<> SystemAudioHost::runHeartbeat(CancellationToken cancel) {
    const MediaTaskCount::Scope counted;
    const std::weak_ptr<bool> alive = alive_;
    for (;;) {
        try {
            co_await options_.clock.sleep(kHeartbeatInterval, cancel);
        } catch (const CancellationError&) {
            co_return;
        }
        if (alive.expired() || cancel.isCancelled()) {
            co_return;
        }
        // Checked every 2 seconds: a peer silent since it attached passes at 14 seconds and is
        // stopped at about 16.
        if (options_.clock.now() - lastMessage_ > kSilenceLimit) {
            // Keeps the listener and token, so the controller can attach again with the same
            // token.
            stop(false);
            co_return;
        }
        if (peer_) {
            sendType(peer_, tolm_types::kPing);
        }
    }
}

void SystemAudioHost::sendAudio(const QByteArray& payload) {
    if (!SystemAudioPlayer::isValidPacket(payload) || !allowsPlayback()) {
        return;
    }
    std::shared_ptr<TolmConnection> peer;
    {
        const std::scoped_lock guard(sendLock_);
        peer = sendPeer_;
        // Dropping here bounds the delay: on a slow link sound is lost rather than played ever
        // later.
        if (!peer || peer->pendingVideoCount() > 1) {
            return;
        }
        if (!sentAudio_) {
            sentAudio_ = true;
            qCInfo(lcSystemAudioHost) << "First audio packet sent: bytes=" << payload.size();
        }
        if (!sentSignal_ && hasSignal(payload)) {
            sentSignal_ = true;
            qCInfo(lcSystemAudioHost) << "Non-silent computer audio sent";
        }
    }
    try {
        // Sent outside the lock, so setPeer() need not wait for it; the local pointer keeps the
        // link alive if the peer changes meanwhile.
        peer->sendVideo(payload);
    } catch (const Error&) {
        // Not reached for packets of at most 19,200 bytes; a refused packet is one lost.
    }
}

void SystemAudioHost::stop(bool rotateToken) {
    if (peer_) {
        qCInfo(lcSystemAudioHost) << "Audio channel stopped";
        const auto previous = peer_;
        setPeer(nullptr);
        cancelSideLink(previous);
    }
    // The lists are emptied before their links are cancelled, so a handler that runs during the
    // cancelling finds no entry left.
    std::vector<Handshake> handshakes = std::move(handshakes_);
    handshakes_.clear();
    for (Handshake& handshake : handshakes) {
        handshake.timeout.cancel();
        cancelSideLink(handshake.link);
    }
    std::map<QUuid, std::shared_ptr<TolmConnection>> candidates = std::move(candidates_);
    candidates_.clear();
    for (auto& [id, link] : candidates) {
        cancelSideLink(link);
    }
    stopHeartbeat();
    if (rotateToken) {
        sessionListener_.reset();
        sessionPort_.reset();
        ++listenerSerial_;
        // An openSessionListener() waiting between tries sees the changed token and throws
        // CancellationError.
        token_ = makeToken();
    }
    if (onEnabled) {
        onEnabled(false);
    }
}

}  // namespace brimvale
