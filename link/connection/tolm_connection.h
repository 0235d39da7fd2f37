#pragma once

#include "link/connection/tolm_byte_transport.h"
#include "link/wire/packet_framing.h"
#include "link/wire/tolm_message.h"
#include "platform/net/psk_connection.h"
#include "platform/net/psk_parameters.h"

#include <QString>

class QTimer;

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace brimvale {

struct TolmConnectionOptions {
    // How long a local link may take to become ready.
    std::chrono::milliseconds connectDeadline{std::chrono::seconds(60)};
};

// One device-to-device link carrying framed packets both ways, over a local pre-shared-key TLS
// connection or over an internet byte transport. It holds no session logic.
//
// Threads: the link's state lives on the network thread (platform/dispatch), its "queue";
// every callback runs there, and owners move to their own thread themselves. start(), send*()
// and cancel() may be called from any thread. Owners hold it in a shared_ptr; what the link
// schedules holds it weakly and does nothing once it is gone.
class TolmConnection : public std::enable_shared_from_this<TolmConnection> {
public:
    static constexpr quint16 kDefaultPort = 9876;
    static constexpr std::chrono::milliseconds kDefaultConnectDeadline{std::chrono::seconds(60)};
    // The protocol label both peers share: the pre-shared key's identity and the salt of its
    // key. Changing it cuts this build off from every other.
    static constexpr const char* kPskLabel = "lattenmoorv1";

    // The reasons a link ends with, kept in English and said in the app's language where shown.
    static constexpr const char* kTlsFailedReason = QT_TRANSLATE_NOOP(
        "Localizable",
        "The authorization code is incorrect, or the encrypted connection could not be established.");
    static constexpr const char* kConnectFailedReason = QT_TRANSLATE_NOOP(
        "Localizable", "Could not connect. Check the authorization code, network, and computer.");
    static constexpr const char* kTimedOutReason = QT_TRANSLATE_NOOP(
        "Localizable",
        "Connection timed out. Check local network access, or connect using a VPN IP address.");
    static constexpr const char* kDisconnectedReason = QT_TRANSLATE_NOOP("Localizable", "Disconnected.");
    static constexpr const char* kInterruptedReason =
        QT_TRANSLATE_NOOP("Localizable", "The connection was interrupted.");

    using Options = TolmConnectionOptions;

    // Wraps a local connection that has not been started.
    static std::shared_ptr<TolmConnection> make(PskConnectionPtr connection, Options options = {});
    // Wraps an internet byte transport that has not been started.
    static std::shared_ptr<TolmConnection> make(std::shared_ptr<TolmByteTransport> transport);

    // The key and identity of a local link from a code: the key is SHA-256 of the label's bytes
    // followed by the code's UTF-8 bytes, the identity the label.
    static PskParameters makeParameters(const QString& code);

    ~TolmConnection();
    TolmConnection(const TolmConnection&) = delete;
    TolmConnection& operator=(const TolmConnection&) = delete;

    // Set before start(); run on the network thread.
    std::function<void()> onReady;
    std::function<void(const TolmPacket& packet)> onPacket;
    // Exactly once when the link closes: the user-facing reason, none for an orderly close.
    std::function<void(const std::optional<QString>& reason)> onClose;
    // After each video packet left pendingVideoCount(), sent or dropped: a sender that always
    // has a packet ready sends the next one from here instead of polling the count.
    std::function<void()> onVideoSent;

    // Kept for the link's owners, which bind authorization to the link; the link never reads
    // them. Owners set them before handing the link on and use them from one thread.
    std::optional<QString> authorizationScope;
    std::optional<QString> expectedRemoteNonce;
    std::optional<QString> expectedRemotePeerID;
    std::optional<QString> expectedRemoteSessionID;
    std::function<void()> didAuthorize;
    std::function<std::shared_ptr<TolmConnection>()> makeAudioConnection;

    // Called once, after the callbacks are set.
    void start();

    // Sends the message as one control packet, encoded here on the caller's thread. Never
    // blocks; a message that cannot be encoded is dropped without a report, and so is one sent
    // while the link is not ready or closed. Throws TolmError, and sends nothing, when the
    // encoded message is larger than any peer accepts (PacketFraming::kMaximumPayloadSize).
    void send(const TolmMessage& message);
    // The same for a control payload that is already JSON text.
    void sendControl(const QByteArray& json);

    // Video packets accepted by sendVideo() whose send has not completed. Media senders skip a
    // frame while this is 2 or more.
    int pendingVideoCount() const;
    // Counts the packet as pending before it returns, then sends it; `bufferLimit` only matters
    // to a byte transport. Throws TolmError like sendControl().
    void sendVideo(const QByteArray& payload, std::optional<std::uint64_t> bufferLimit = std::nullopt);

    // One audio block of a microphone side link, from the recording thread: dropped (false)
    // while two video-kind packets already wait, so the delay never grows; else sendVideo().
    bool sendMicrophoneFrame(const QByteArray& block);

    // Refuses, and closes on, any received frame longer than `bytes` from its length field on;
    // none lifts the limit. Any thread; applies to bytes received after it runs.
    void limitIncomingFrames(std::optional<std::uint32_t> bytes);

    // An orderly close from this side: onClose runs with no reason, unless the link had closed.
    void cancel();
    // Any thread, for a running link its owner hands on: onReady, onPacket and onClose are
    // replaced on the network thread, in order with what is sent after this call, so what the
    // peer answers to that reaches the new owner. A link that closed meanwhile calls the new
    // onClose at once, with no reason.
    void handOver(std::function<void()> ready, std::function<void(const TolmPacket& packet)> packet,
                  std::function<void(const std::optional<QString>& reason)> close);
    // Any thread: onReady, onPacket and onClose are let go on the network thread, so a callback
    // running there now finishes before its function is destroyed. One may still start until
    // then: owners check in their callbacks that they still want the link.
    void releaseCallbacks();

    // A local link, not started, to the same host as this one on `port`, keyed by `token` (32
    // bytes in base64url, padding optional). Nothing for port 0, a token of another length or
    // not base64, or a link over a byte transport.
    std::shared_ptr<TolmConnection> audioConnection(quint16 port, const QString& token) const;

    // Whether the peer takes adaptive desktop video over this link: only over a byte transport,
    // and only when its hello came from "macos" and announced "adaptiveDesktopVideoV1".
    void updateAdaptiveVideoSupport(const TolmMessage& hello);
    bool supportsAdaptiveDesktopVideo() const { return supportsAdaptiveDesktopVideo_.load(); }

    bool usesByteTransport() const { return transport_ != nullptr; }

private:
    struct Private {};

public:
    TolmConnection(Private, PskConnectionPtr connection, std::shared_ptr<TolmByteTransport> transport,
                   Options options);

private:
    // Posts fn to the network thread; it runs only while the link still exists.
    void onQueue(std::function<void(TolmConnection&)> fn);

    void startLocal();
    void startTransport();
    void connectDeadlinePassed();
    void dropDeadline();
    void receive(const QByteArray& bytes);
    // `count` more payload bytes were decrypted straight into the framing's buffer.
    void receiveInto(qsizetype count);
    void sendPacket(PacketKind kind, const QByteArray& payload, std::optional<std::uint64_t> bufferLimit);
    void finishSend(PacketKind kind);
    void close(const std::optional<QString>& reason);

    const PskConnectionPtr connection_;
    const std::shared_ptr<TolmByteTransport> transport_;
    const Options options_;

    // Network thread only.
    PacketFraming framing_;
    // Set while the network thread decrypts into the framing's buffer (network thread only).
    std::shared_ptr<TolmConnection> readingInto_;
    bool started_ = false;
    bool closed_ = false;
    QTimer* deadline_ = nullptr;  // the connect deadline; lives on the network thread

    mutable std::mutex lock_;
    int pendingVideo_ = 0;
    std::atomic<bool> supportsAdaptiveDesktopVideo_{false};
};

}  // namespace brimvale
