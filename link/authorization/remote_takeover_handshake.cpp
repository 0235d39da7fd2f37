#include "link/authorization/remote_takeover_handshake.h"

#include "account/api/account_api_error.h"
#include "core/launch.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/packet_framing.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>
#include <utility>

namespace brimvale {

std::optional<TolmMessage> peerControlMessage(const TolmPacket& packet) {
    if (packet.kind != PacketKind::control || packet.payload.size() > kLargestPeerControlPayload) {
        return std::nullopt;
    }
    try {
        return TolmMessage::decoded(packet.payload);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

TolmMessage accountDeniedMessage(const QString& code, std::optional<int> status,
                                 std::optional<QString> replacingSessionID) {
    TolmMessage message{QString(tolm_types::kAccountDenied)};
    message.text = AccountAPIError(code, status).message();
    RemoteAuthorizationWire auth;
    auth.errorCode = code;
    auth.replacingSessionID = std::move(replacingSessionID);
    message.remoteAuth = auth;
    return message;
}

void postToMainThread(std::function<void()> fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

RemoteTakeoverHandshake::RemoteTakeoverHandshake(std::shared_ptr<TolmConnection> peer, QString sessionID,
                                                 QSet<QString> replacementIDs, Hooks hooks,
                                                 std::shared_ptr<DiagnosticsClock> clock)
    : peer_(std::move(peer)),
      sessionID_(std::move(sessionID)),
      replacementIDs_(std::move(replacementIDs)),
      hooks_(std::move(hooks)),
      clock_(std::move(clock)) {}

RemoteTakeoverHandshake::~RemoteTakeoverHandshake() = default;

void RemoteTakeoverHandshake::start() {
    const std::weak_ptr<RemoteTakeoverHandshake> weak = weak_from_this();
    peer_->onReady = [weak] {
        postToMainThread([weak] {
            if (const auto self = weak.lock(); self && !self->ended_) {
                self->arm(kReadyDeadline);
            }
        });
    };
    peer_->onPacket = [weak](const TolmPacket& packet) {
        std::optional<TolmMessage> message = peerControlMessage(packet);
        if (!message) {
            return;
        }
        postToMainThread([weak, message = std::move(*message)] {
            if (const auto self = weak.lock()) {
                self->handle(message);
            }
        });
    };
    peer_->onClose = [weak](const std::optional<QString>&) {
        postToMainThread([weak] {
            if (const auto self = weak.lock(); self && !self->ended_) {
                self->end();
            }
        });
    };
    arm(kLinkDeadline);
    peer_->limitIncomingFrames(static_cast<std::uint32_t>(kLargestPeerControlPayload + 1));
    peer_->start();
}

void RemoteTakeoverHandshake::arm(double seconds) {
    if (ended_) {
        return;
    }
    const std::weak_ptr<RemoteTakeoverHandshake> weak = weak_from_this();
    timeout_ = clock_->schedule(seconds, [weak] {
        if (const auto self = weak.lock(); self && !self->ended_) {
            self->end();
        }
    });
}

// Ends without a message: the link closes and the host forgets the handshake.
void RemoteTakeoverHandshake::end() {
    ended_ = true;
    timeout_.reset();
    peer_->cancel();
    if (hooks_.finished) {
        hooks_.finished();
    }
}

void RemoteTakeoverHandshake::handedOver() {
    ended_ = true;
    timeout_.reset();
    if (hooks_.finished) {
        hooks_.finished();
    }
}

void RemoteTakeoverHandshake::sessionEnded() {
    if (ended_ || !heldHello_ || !hooks_.takeAsNewcomer) {
        return;
    }
    const TolmMessage hello = *heldHello_;
    if (hooks_.takeAsNewcomer(hello)) {
        handedOver();
    }
}

void RemoteTakeoverHandshake::handle(const TolmMessage& message) {
    if (ended_) {
        return;
    }
    if (message.type == tolm_types::kDisconnect) {
        end();
        return;
    }
    if (authorizing_) {
        return;
    }
    if (message.type == tolm_types::kAccountHello) {
        if (proof_ || heldHello_ || !message.remoteAuth) {
            return;
        }
        if (hooks_.takeAsNewcomer && hooks_.takeAsNewcomer(message)) {
            handedOver();
            return;
        }
        const RemoteAuthorizationWire& request = *message.remoteAuth;
        if (!request.replacingSessionID || !replacementIDs_.contains(*request.replacingSessionID)) {
            if (hooks_.fromTheRunningController && hooks_.fromTheRunningController(request)) {
                heldHello_ = message;
                const std::weak_ptr<RemoteTakeoverHandshake> weak = weak_from_this();
                timeout_ = clock_->schedule(kGoodbyeGrace, [weak] {
                    if (const auto self = weak.lock(); self && !self->ended_) {
                        self->refuse(QStringLiteral("host_busy"), std::nullopt, self->sessionID_);
                    }
                });
                return;
            }
            refuse(QStringLiteral("host_busy"), std::nullopt, sessionID_);
            return;
        }
        try {
            proof_ = hooks_.challenge(request);
        } catch (...) {
            refuse(std::current_exception());
            return;
        }
        TolmMessage challenge{QString(tolm_types::kAccountChallenge)};
        challenge.remoteAuth = proof_;
        try {
            peer_->send(challenge);
        } catch (const std::exception&) {
        }
        return;
    }
    if (message.type == tolm_types::kAccountAuthorize) {
        if (!message.remoteAuth || !proof_) {
            return;
        }
        try {
            hooks_.validate(*message.remoteAuth, *proof_);
        } catch (...) {
            refuse(std::current_exception());
            return;
        }
        authorizing_ = true;
        launch(authorize(*message.remoteAuth), [](std::exception_ptr) {});
    }
}

QCoro::Task<> RemoteTakeoverHandshake::authorize(RemoteAuthorizationWire answer) {
    const std::weak_ptr<RemoteTakeoverHandshake> weak = weak_from_this();
    // The hooks outlive this frame's owner only through their captures, so keep copies.
    const Hooks hooks = hooks_;
    std::optional<RemotePermit> permit;
    std::exception_ptr failure;
    try {
        permit = co_await hooks.redeem(std::move(answer));
    } catch (...) {
        failure = std::current_exception();
    }
    const auto self = weak.lock();
    if (!permit) {
        if (self) {
            self->refuse(failure);
        }
        co_return;
    }
    if (!self || self->ended_) {
        if (hooks.discard) {
            hooks.discard(*permit);
        }
        co_return;
    }
    self->ended_ = true;
    self->timeout_.reset();
    const std::shared_ptr<TolmConnection> peer = self->peer_;
    const bool accepted = co_await hooks.accept(*permit);
    if (!accepted) {
        if (hooks.discard) {
            hooks.discard(*permit);
        }
        peer->cancel();
    }
    if (hooks.finished) {
        hooks.finished();
    }
}

void RemoteTakeoverHandshake::refuse(std::exception_ptr error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
        refuse(QStringLiteral("service_unavailable"), std::nullopt);
    } catch (const AccountAPIError& accountError) {
        refuse(accountError.code(), accountError.status());
    } catch (...) {
        refuse(QStringLiteral("service_unavailable"), std::nullopt);
    }
}

void RemoteTakeoverHandshake::refuse(const QString& code, std::optional<int> status,
                                     std::optional<QString> sessionID) {
    if (ended_) {
        return;
    }
    ended_ = true;
    timeout_.reset();
    try {
        peer_->send(accountDeniedMessage(code, status, std::move(sessionID)));
    } catch (const std::exception&) {
    }
    if (hooks_.closeLater) {
        hooks_.closeLater(peer_, kCloseDelayMilliseconds);
    } else {
        peer_->cancel();
    }
    if (hooks_.finished) {
        hooks_.finished();
    }
}

}  // namespace brimvale
