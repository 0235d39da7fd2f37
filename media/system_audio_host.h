#pragma once

#include "core/cancellation_token.h"
#include "link/wire/tolm_message.h"
#include "remote/host/host_clock.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QUuid>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

class PskListener;
class PskNetwork;
class TolmConnection;
struct TolmPacket;

// The host's end of the audio side channel: a listener for local links keyed by the channel
// token, the internet "brimvale-audio" links handed to accept(), one authenticated controller
// link ("audioAttach" with the token) that receives the computer audio, a 2-second heartbeat
// with a 15-second silence limit, and the hand-over of microphone side links
// ("microphoneAttach") to onOtherAttachment.
//
// The host controller owns one for the life of the process. Main thread, except sendAudio(),
// which the computer-audio capture thread calls.
class SystemAudioHost {
public:
    static constexpr quint16 kListeningPort = 9879;
    // Control payloads longer than this are ignored.
    static constexpr qsizetype kMaximumControlPayload = 4095;
    static constexpr std::size_t kMaximumHandshakes = 16;
    static constexpr std::size_t kMaximumCandidates = 2;
    static constexpr std::chrono::seconds kStageTimeout{5};
    static constexpr std::chrono::seconds kHeartbeatInterval{2};
    static constexpr std::chrono::seconds kSilenceLimit{15};

    struct Options {
        quint16 listeningPort = kListeningPort;
        // Any address: controllers on the local network reach it. Tests listen on loopback.
        QHostAddress listeningAddress = QHostAddress::Any;
        PskNetwork* network = nullptr;  // none: PskNetwork::system()
        HostClock clock = HostClock::system();
    };

    SystemAudioHost();
    explicit SystemAudioHost(Options options);
    ~SystemAudioHost();
    SystemAudioHost(const SystemAudioHost&) = delete;
    SystemAudioHost& operator=(const SystemAudioHost&) = delete;

    // 32 random bytes in base64url without padding (43 characters); the "audioToken" of the
    // welcome. Never logged.
    QString token() const { return token_; }

    // Opens the local listener for the current token, or returns the port of the open one. A
    // port in use is tried again after 100, 200 and 400 ms. Throws NetError when it cannot
    // listen, CancellationError when the token changed meanwhile. Local sessions only: over the
    // internet the welcome carries the token without a port.
    QCoro::Task<quint16> openSessionListener();
    std::optional<quint16> sessionPort() const { return sessionPort_; }

    // Takes a new link that has not been started (from the listener, or an internet
    // "brimvale-audio" channel) and starts it. It must send its first message within 5 seconds
    // of becoming ready, and become ready within 5 seconds.
    void accept(std::shared_ptr<TolmConnection> link);

    // One audio packet of computer audio (16-bit little-endian stereo at 48 kHz, 4 to 19,200
    // bytes, whole frames) for the attached controller. Dropped when playback is not allowed,
    // there is no controller, or two packets already wait on its link. Capture thread.
    void sendAudio(const QByteArray& payload);

    // Ends every link of the channel and tells onEnabled false. With rotateToken the listener
    // closes too and a new token is made.
    void stop(bool rotateToken);

    // Asked before a link is authenticated (main thread) and before every audio packet (capture
    // thread), so it must be safe to call from any thread. Answers true until replaced.
    std::function<bool()> allowsPlayback = [] { return true; };
    // True when a controller's link is attached, false when the channel loses it or stops.
    std::function<void(bool)> onEnabled;
    // Offered every link whose first message is "microphoneAttach"; true when the callee took
    // the link over (it replaces the link's handlers, see replaceSideLinkHandlers).
    std::function<bool(std::shared_ptr<TolmConnection>, const TolmMessage&)> onOtherAttachment;

    // For tests and diagnostics.
    bool hasPeer() const { return peer_ != nullptr; }
    std::size_t pendingHandshakes() const { return handshakes_.size(); }
    std::size_t pendingCandidates() const { return candidates_.size(); }
    HostClock::TimePoint lastPeerMessage() const { return lastMessage_; }

    // The token form: base64url of 32 random bytes, no padding.
    static QString makeToken();

private:
    struct Handshake {
        QUuid id;
        std::shared_ptr<TolmConnection> link;
        CancellationSource timeout;
    };

    void acceptFromListener(std::uint64_t listenerSerial, const QString& listenerToken,
                            std::shared_ptr<TolmConnection> link);
    void promote(const QUuid& id, const std::shared_ptr<TolmConnection>& link);
    void handlePacket(const QUuid& id, const std::shared_ptr<TolmConnection>& link, const TolmPacket& packet);
    void handleClose(const QUuid& id, const std::shared_ptr<TolmConnection>& link);
    void authenticate(const QUuid& id, const std::shared_ptr<TolmConnection>& link);
    void dropCandidate(const QUuid& id);
    void removeHandshake(const QUuid& id, bool closeLink);
    void startHeartbeat();
    void stopHeartbeat();
    void setPeer(std::shared_ptr<TolmConnection> link);
    QCoro::Task<> runStageTimeout(QUuid id, std::weak_ptr<TolmConnection> link, bool candidate,
                                  CancellationToken cancel);
    QCoro::Task<> runHeartbeat(CancellationToken cancel);

    Options options_;
    PskNetwork& network_;
    QString token_;
    std::unique_ptr<PskListener> sessionListener_;
    std::optional<quint16> sessionPort_;
    std::uint64_t listenerSerial_ = 0;

    std::shared_ptr<TolmConnection> peer_;
    std::map<QUuid, std::shared_ptr<TolmConnection>> candidates_;
    std::vector<Handshake> handshakes_;  // oldest first
    CancellationSource heartbeat_;
    HostClock::TimePoint lastMessage_;

    // What the capture thread reads: the peer and whether audio and signal went to it yet.
    std::mutex sendLock_;
    std::shared_ptr<TolmConnection> sendPeer_;
    bool sentAudio_ = false;
    bool sentSignal_ = false;

    // Cancelled at destruction: ends every wait of this host.
    CancellationSource lifetime_;
    // Posted work runs only while this lives.
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
