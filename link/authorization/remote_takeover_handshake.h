#pragma once

#include "foundation/diagnostics/diagnostics_clock.h"
#include "link/wire/remote_authorization_wire.h"
#include "link/wire/remote_permit.h"
#include "link/wire/tolm_message.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

class TolmConnection;
struct TolmPacket;

// The largest control payload a host decodes from a peer that is not (yet) its session.
inline constexpr qsizetype kLargestPeerControlPayload = 131072;

// The message of a control packet from a peer: none for a video packet, a payload over
// kLargestPeerControlPayload, or one that does not decode.
std::optional<TolmMessage> peerControlMessage(const TolmPacket& packet);

// "accountDenied": the sentence of the account error as `text`, the code (and the session a
// busy host runs) in `remoteAuth`, nothing else.
TolmMessage accountDeniedMessage(const QString& code, std::optional<int> status = std::nullopt,
                                 std::optional<QString> replacingSessionID = std::nullopt);

// Runs fn on the application's main thread, later.
void postToMainThread(std::function<void()> fn);

// A newcomer's link to a host that already serves a controller: it may replace the running
// session only by naming it and proving its account authorization ("accountHello",
// "accountChallenge", "accountAuthorize"). The host supplies the hooks; this class decides when
// each runs. Main thread; link events are moved there.
class RemoteTakeoverHandshake : public std::enable_shared_from_this<RemoteTakeoverHandshake> {
public:
    static constexpr double kLinkDeadline = 120;
    static constexpr double kReadyDeadline = 60;
    static constexpr int kCloseDelayMilliseconds = 150;
    // How long the hello of the running session's own controller waits for that session to end
    // before it is told the host is busy.
    static constexpr double kGoodbyeGrace = 3;

    struct Hooks {
        // Each may throw AccountAPIError; other errors count as "service_unavailable".
        std::function<RemoteAuthorizationWire(const RemoteAuthorizationWire& request)> challenge;
        std::function<void(const RemoteAuthorizationWire& answer, const RemoteAuthorizationWire& challenge)>
            validate;
        std::function<QCoro::Task<RemotePermit>(RemoteAuthorizationWire answer)> redeem;
        std::function<QCoro::Task<bool>(RemotePermit permit)> accept;
        std::function<void(const RemotePermit& permit)> discard;
        std::function<void()> finished;
        // Closes the link after the given delay (the host's delayed close).
        std::function<void(std::shared_ptr<TolmConnection>, int milliseconds)> closeLater;
        // At the newcomer's hello: true once the host has taken the link over, hello and all,
        // as a controller arriving anew, since the session it would replace ended meanwhile
        // (its controller's goodbye came after this link); the handshake then ends and leaves
        // the link alone.
        std::function<bool(const TolmMessage& hello)> takeAsNewcomer;
        // Whether a hello that names no session comes from the device whose session runs: its
        // goodbye may still be on its way, so the answer waits up to kGoodbyeGrace for
        // sessionEnded().
        std::function<bool(const RemoteAuthorizationWire& request)> fromTheRunningController;
    };

    RemoteTakeoverHandshake(std::shared_ptr<TolmConnection> peer, QString sessionID, QSet<QString> replacementIDs,
                            Hooks hooks, std::shared_ptr<DiagnosticsClock> clock);
    ~RemoteTakeoverHandshake();

    // Installs the link's handlers, arms the 120-second deadline and starts the link.
    void start();

    // The host's session ended: a hello held for it is offered to takeAsNewcomer again.
    void sessionEnded();

    bool ended() const { return ended_; }
    bool holdsHello() const { return heldHello_.has_value() && !ended_; }
    const std::shared_ptr<TolmConnection>& peer() const { return peer_; }

private:
    void arm(double seconds);
    void end();
    // Ends once the host has taken the link: the link is left alone.
    void handedOver();
    void receive(const TolmPacket& packet);
    void handle(const TolmMessage& message);
    void refuse(const QString& code, std::optional<int> status, std::optional<QString> sessionID = std::nullopt);
    void refuse(std::exception_ptr error);
    QCoro::Task<> authorize(RemoteAuthorizationWire answer);

    std::shared_ptr<TolmConnection> peer_;
    QString sessionID_;
    QSet<QString> replacementIDs_;
    Hooks hooks_;
    std::shared_ptr<DiagnosticsClock> clock_;
    std::optional<RemoteAuthorizationWire> proof_;
    std::optional<TolmMessage> heldHello_;
    bool authorizing_ = false;
    bool ended_ = false;
    std::unique_ptr<DiagnosticsClock::Timer> timeout_;
};

}  // namespace brimvale
