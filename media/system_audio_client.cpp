/*
 * Plays the controlled computer's audio over a side link of its own and reports the progress as a
 * status text. A configure call stores a route and a token, start() opens the link, attaches with
 * the token once it is ready and passes valid audio packets to the player, and stop() undoes this.
 * The link's callbacks are moved to the main thread, where peer_ decides whether they still count.
 * A heartbeat runs beside the link and ends it after too long a silence. Paths that end a link
 * call stop() first and set their own text afterwards.
 */
#include "media/system_audio_client.h"

#include "core/error.h"
#include "core/launch.h"
#include "core/user_defaults.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/tolm_message.h"
#include "media/media_logging.h"
#include "media/media_task_count.h"
#include "media/side_link_handlers.h"
#include "media/system_audio_player.h"
#include "platform/dispatch/main_thread.h"

namespace brimvale {

namespace {

const QString kAudioOff = QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Audio off"));

void sendMessageOfType(const std::shared_ptr<TolmConnection>& link, QLatin1String type) {
    TolmMessage message;
    message.type = QString(type);
    link->send(message);
}

}  // namespace

SystemAudioClient::SystemAudioClient(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      dependencies_(std::move(dependencies)),
      status_(kAudioOff),
      lastMessage_(dependencies_.clock.now()) {}

// Does not call stop(), so no changed() is emitted and the player is left alone during
// destruction.
SystemAudioClient::~SystemAudioClient() {
    heartbeat_.cancel();
    if (peer_) {
        cancelSideLink(peer_);
    }
}

// Starts from a clean state, so a route of the other kind cannot remain. An empty or absent token
// leaves the client unavailable, and start() then does nothing.
void SystemAudioClient::configureFactory(Factory factory, const std::optional<QString>& token) {
    reset();
    internetFactory_ = std::move(factory);
    token_ = token.value_or(QString());
    available_ = !token_.isEmpty();
    Q_EMIT changed();
}

void SystemAudioClient::configureEndpoint(const SavedMacEndpoint& endpoint, const QString& code,
                                          const std::optional<QString>& token) {
    reset();
    endpoint_ = endpoint;
    code_ = code;
    token_ = token.value_or(QString());
    available_ = !token_.isEmpty();
    qCInfo(lcSystemAudioClient) << "Audio capability configured: available=" << available_;
    Q_EMIT changed();
}

void SystemAudioClient::markUnavailable(const QString& reason) {
    reset();
    // Set after reset(), which clears it. From here on stop() shows this reason instead of "Audio
    // off".
    unavailableReason_ = reason;
    setStatus(reason);
}

void SystemAudioClient::reset() {
    // Cleared before stop(), which would otherwise show the old reason again.
    unavailableReason_.reset();
    stop();
    available_ = false;
    endpoint_.reset();
    internetFactory_ = nullptr;
    code_.clear();
    token_.clear();
    Q_EMIT changed();
}

bool SystemAudioClient::playbackEnabled() const {
    // A missing value counts as on.
    return dependencies_.defaults == nullptr || !dependencies_.defaults->contains(QLatin1String(kPlaybackEnabledKey)) ||
           dependencies_.defaults->boolValue(QLatin1String(kPlaybackEnabledKey), true);
}

// Stopping first means that switching on while connected makes a new link; start() alone would
// return early because of peer_.
void SystemAudioClient::setPlaybackEnabled(bool on) {
    if (dependencies_.defaults != nullptr) {
        dependencies_.defaults->setBool(QLatin1String(kPlaybackEnabledKey), on);
    }
    stop();
    if (on) {
        start();
    }
}

void SystemAudioClient::start() {
    if (!playbackEnabled() || !available_ || peer_) {
        return;
    }
    std::shared_ptr<TolmConnection> link;
    if (internetFactory_) {
        link = internetFactory_();
    }
    // The endpoint is the second choice, tried when there is no factory or the factory returned no
    // link.
    if (!link && endpoint_ && dependencies_.makeConnection) {
        link = dependencies_.makeConnection(*endpoint_, code_);
    }
    if (!link) {
        return;
    }
    enabled_ = true;
    receivedAudio_ = false;
    qCInfo(lcSystemAudioClient) << "Connecting computer audio";
    // The silence is counted from this start. With the time of an earlier link, the first
    // heartbeat could end the new one at once.
    lastMessage_ = dependencies_.clock.now();
    peer_ = link;
    setStatus(QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Connecting audio…")));

    const std::weak_ptr<bool> alive = alive_;
    // The callbacks are stored in the link, so a strong pointer in them would keep the link alive
    // through itself.
    const std::weak_ptr<TolmConnection> weakLink = link;
    const QString token = token_;
    // Each callback acts only while its link is still the current one.
    auto onMain = [this, alive, weakLink](auto work) {
        runOnMain([this, alive, weakLink, work] {
            const auto current = weakLink.lock();
            // The alive check must come first, because reading peer_ touches this object.
            // Comparing with peer_ drops events of an earlier link that were still queued when it
            // was replaced.
            if (!alive.expired() && current && current == peer_) {
                work(current);
            }
        });
    };
    link->onReady = [onMain, token] {
        onMain([token](const std::shared_ptr<TolmConnection>& current) {
            TolmMessage attach{QString(tolm_types::kAudioAttach)};
            attach.audioToken = token;
            current->send(attach);
        });
    };
    link->onPacket = [this, onMain](const TolmPacket& packet) {
        onMain([this, packet](const std::shared_ptr<TolmConnection>&) { handlePacket(packet); });
    };
    link->onClose = [this, onMain](const std::optional<QString>&) {
        onMain([this](const std::shared_ptr<TolmConnection>&) { handleClose(); });
    };
    if (dependencies_.player) {
        dependencies_.player->onError = [this, alive](const QString& text) {
            runOnMain([this, alive, text] {
                if (!alive.expired()) {
                    // stop() sets the status itself, so the player's text has to follow it.
                    stop();
                    setStatus(text);
                }
            });
        };
    }
    heartbeat_.cancel();
    // A source of its own for this link, so that stopping it ends this heartbeat and not a later
    // one.
    heartbeat_ = CancellationSource();
    launch(runHeartbeat(heartbeat_.token()), [](std::exception_ptr) {});
    // Comes after the handlers are in place, so that an early ready or close is not lost.
    link->start();
    Q_EMIT changed();
}

void SystemAudioClient::handlePacket(const TolmPacket& packet) {
    // Whatever arrives counts as a sign of life, even a packet rejected below.
    lastMessage_ = dependencies_.clock.now();
    if (packet.kind == PacketKind::video) {
        if (!SystemAudioPlayer::isValidPacket(packet.payload)) {
            return;
        }
        // The log line and the status change happen once per link; later packets go straight to
        // the player.
        if (!receivedAudio_) {
            receivedAudio_ = true;
            qCInfo(lcSystemAudioClient) << "First audio packet received: bytes=" << packet.payload.size();
            setStatus(QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Playing computer audio")));
        }
        if (dependencies_.player) {
            dependencies_.player->enqueue(packet.payload);
        }
        return;
    }
    TolmMessage message;
    try {
        message = TolmMessage::decoded(packet.payload);
    } catch (const Error&) {
        return;
    }
    // Ignored once audio has arrived, so a late ready message cannot turn "Playing" back into
    // "Waiting".
    if (message.type == tolm_types::kAudioReady && !receivedAudio_) {
        qCInfo(lcSystemAudioClient) << "Audio channel authenticated";
        setStatus(QString::fromUtf8(
            QT_TRANSLATE_NOOP("Localizable", "Audio connected. Waiting for computer audio…")));
    } else if (message.type == tolm_types::kPing) {
        sendMessageOfType(peer_, tolm_types::kPong);
    }
}

void SystemAudioClient::handleClose() {
    qCInfo(lcSystemAudioClient) << "Audio channel closed";
    stop();
    setStatus(QString::fromUtf8(
        QT_TRANSLATE_NOOP("Localizable", "Audio connection interrupted. Turn it on to reconnect.")));
}

QCoro::Task<> SystemAudioClient::runHeartbeat(CancellationToken cancel) {
    const MediaTaskCount::Scope counted;
    // The object may be destroyed while this coroutine sleeps, so members are read after the sleep
    // only once this pointer and the token have been checked.
    const std::weak_ptr<bool> alive = alive_;
    for (;;) {
        try {
            co_await dependencies_.clock.sleep(kHeartbeatInterval, cancel);
        } catch (const CancellationError&) {
            co_return;
        }
        if (alive.expired() || cancel.isCancelled()) {
            co_return;
        }
        // The limit itself is still allowed: with 15 seconds, a check at 15 passes and one at 17
        // ends the link.
        if (dependencies_.clock.now() - lastMessage_ > kSilenceLimit) {
            stop();
            setStatus(QString::fromUtf8(
                QT_TRANSLATE_NOOP("Localizable", "Audio connection timed out. Turn it on to reconnect.")));
            co_return;
        }
        if (peer_) {
            sendMessageOfType(peer_, tolm_types::kPing);
        }
    }
}

// Can be called with no link open; it then still stops the player and restores the resting status.
void SystemAudioClient::stop() {
    if (peer_) {
        qCInfo(lcSystemAudioClient) << "Stopping audio transport";
        // peer_ is emptied before the link is cancelled, so a close event caused by the cancel no
        // longer matches it and cannot show an interruption.
        const auto link = std::move(peer_);
        peer_.reset();
        cancelSideLink(link);
    }
    heartbeat_.cancel();
    if (dependencies_.player) {
        dependencies_.player->stop();
    }
    enabled_ = false;
    setStatus(unavailableReason_.value_or(kAudioOff));
}

void SystemAudioClient::setStatus(const QString& status) {
    status_ = status;
    Q_EMIT changed();
}

}  // namespace brimvale
