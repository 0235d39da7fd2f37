#pragma once

#include "sharing/input/protocol/input_sharing_cipher.h"
#include "sharing/input/protocol/input_sharing_code.h"
#include "sharing/input/protocol/input_sharing_key_exchange.h"
#include "sharing/input/protocol/input_sharing_message.h"
#include "sharing/input/protocol/input_sharing_stream.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// One authenticated, encrypted input-sharing channel over a byte stream: the pairing exchange,
// sealed 56-byte frames, heartbeats and the capability answer, time-outs and the reason it
// closed. Everything runs on the main thread; every entry point returns at once once closed, so
// closing from inside an action is safe (deleting is not: the owner uses deleteLater). Owned by
// the session, one per channel.
class InputSharingConnection : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kReadChunk = 4096;
    static constexpr double kPeerSilenceLimit = 5.0;
    static constexpr double kPairingLimit = 15.0;
    static constexpr qsizetype kBacklogLimit = 7167;

    struct Options {
        // Seconds of a monotonic clock.
        std::function<double()> uptime;
        // The liveness timer; tests turn it off and call checkHeartbeat themselves.
        bool livenessTimer = true;
        // The receiver's answer: whether this computer can post trackpad gestures.
        bool canInjectGestures = false;
    };

    InputSharingConnection(std::unique_ptr<InputSharingStream> stream, InputSharingCode code, bool controller,
                           Options options, QObject* parent = nullptr);
    ~InputSharingConnection() override;

    void start();
    // Seals and queues one message; nothing before the keys are derived or once closed.
    void send(const InputSharingMessage& message);
    // Closes without reporting.
    void close();
    // Closes without reporting after what is queued and then `reply` have been written: the
    // receiving side's last word to a pairing it turns away.
    void closeWithReply(const QByteArray& reply);
    // The liveness step the timer runs every second.
    void checkHeartbeat();

    bool isReady() const { return isReady_; }
    bool isClosed() const { return closed_; }
    bool supportsGestures() const { return supportsGestures_; }
    bool isController() const { return controller_; }
    // The other side's pairing value came (on the receiving side: the controller presented a code).
    bool peerPresentedCode() const { return peerPresentedCode_; }
    // The pairing failed its check: the other side's value or first frame did not fit our code.
    bool codeRefused() const { return codeRefused_; }
    qsizetype pendingBytes() const { return outgoing_.size(); }

    std::function<void()> onReady;
    std::function<void(const InputSharingMessage&)> onMessage;
    std::function<void(const QString&)> onClose;
    std::function<void()> onHeartbeat;

    static QString authenticationFailedText();
    static QString pairingFailedText();
    static QString disconnectedBeforeCheckText();
    static QString closedText();
    static QString unexpectedMessageText();
    static QString stoppedRespondingText();
    static QString pairingTimedOutText();
    static QString fellBehindText();
    static QString lockedOutText();
    static QString pairedElsewhereText();

    // What the receiving side writes, before it closes, to a channel it turns away because too
    // many pairings failed: shorter than a pairing value, so an older controller reads only a
    // closed channel and says so.
    static QByteArray lockoutReply();
    // What the receiving side writes, before it closes, to the pairings still under way when
    // another controller's pairing became ready first. The code was not refused, so the
    // controller keeps a remembered one.
    static QByteArray pairedElsewhereReply();

private:
    void readAvailable();
    void flush();
    void handle(const InputSharingMessage& message);
    void becomeReady();
    void fail(const QString& text);
    void finish(const QByteArray* reply);
    void failStreamEnded();
    QString streamEndedText() const;
    double now() const;

    std::unique_ptr<InputSharingStream> stream_;
    InputSharingCode code_;
    bool controller_;
    Options options_;
    std::optional<InputSharingKeyExchange> keyExchange_;
    std::optional<InputSharingCipher> cipher_;
    QByteArray incoming_;
    QByteArray outgoing_;
    QTimer timer_;
    double lastHeartbeat_ = 0;
    bool closed_ = false;
    bool isReady_ = false;
    bool supportsGestures_ = false;
    bool peerPresentedCode_ = false;
    bool codeRefused_ = false;
};

}  // namespace brimvale
