#pragma once

#include "core/cancellation_token.h"
#include "link/wire/packet_framing.h"
#include "remote/host/host_clock.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

class ControllerMicrophoneRecording;
class TaskCompletion;
class TolmConnection;

// The controlling side's half of the remote microphone: keeps a microphone side link to the
// host for the stream the controller shows (its scope), attaches it with the audio token, keeps
// it alive (a ping a second, a new link after 10 seconds without a message from the host),
// reconnects after 0.25, 0.5, 1, 2 and 3 seconds, and records while the host demands audio or a
// voice action holds the microphone open (prepareForVoice(), 8 seconds).
//
// The remote client controller owns one for its whole life: configure() on a welcome that lists
// "remoteMicrophoneV1" (with the link factory: the session link's makeAudioConnection, or a
// local side link to audioPort keyed by audioToken), markUnavailable() on a welcome with an
// audioUnavailableReason, updateScope() while streaming, clearScope() when the stream ends or is
// replaced, prepareForVoice() before a host action that starts dictation or voice chat and
// endVoiceHold() after it, reset() when the session ends. Main thread.
class RemoteMicrophoneClient : public QObject {
    Q_OBJECT

public:
    using Factory = std::function<std::shared_ptr<TolmConnection>()>;

    static constexpr std::chrono::seconds kWatchdogInterval{1};
    static constexpr std::chrono::seconds kSilenceLimit{10};
    static constexpr std::chrono::seconds kVoiceWait{12};
    static constexpr std::chrono::seconds kVoiceHold{8};
    static constexpr std::chrono::milliseconds kVoicePoll{20};

    static const std::vector<std::chrono::milliseconds>& controllerRetryDelays();

    struct Scope {
        std::optional<QString> workspaceID;
        std::optional<std::uint32_t> generation;
        friend bool operator==(const Scope&, const Scope&) = default;
    };

    RemoteMicrophoneClient(std::shared_ptr<ControllerMicrophoneRecording> recorder,
                           std::vector<std::chrono::milliseconds> retryDelays = controllerRetryDelays(),
                           HostClock clock = HostClock::system(), QObject* parent = nullptr);
    ~RemoteMicrophoneClient() override;

    // The five published values.
    bool available() const { return available_; }
    std::optional<QString> unavailableReason() const { return unavailableReason_; }
    bool ready() const { return ready_; }
    bool recording() const { return recording_; }
    QString status() const { return status_; }

    // Receives failure sentences for the controller's notice.
    std::function<void(const QString&)> onNotice;
    ControllerMicrophoneRecording& recorder() { return *recorder_; }

    void configure(const std::optional<QString>& token, Factory makeConnection);
    void markUnavailable(const QString& reason);
    void reset();
    void clearScope();
    void updateScope(const std::optional<QString>& workspaceID, std::optional<std::uint32_t> generation);
    // Throws TolmError with a sentence for the user, or CancellationError when the scope changed.
    QCoro::Task<> prepareForVoice();
    void endVoiceHold();

    // For tests: the link id of the current side link (empty without one).
    QString linkID() const { return id_; }

Q_SIGNALS:
    void changed();

private:
    struct CaptureRun;

    void connect();
    void scheduleRetry();
    void fail(const QString& text);
    void teardown();
    void startCapture();
    void stopCapture();
    void handleReady(const std::shared_ptr<TolmConnection>& link, const QString& id, const Scope& scope);
    void handlePacket(const std::shared_ptr<TolmConnection>& link, const TolmPacket& packet);
    void handleClose(const std::shared_ptr<TolmConnection>& link, const std::optional<QString>& reason);
    QCoro::Task<> runWatchdog(std::weak_ptr<TolmConnection> link, CancellationToken cancel);
    QCoro::Task<> runCapture(std::shared_ptr<CaptureRun> run, std::weak_ptr<TolmConnection> link, QString id);
    QCoro::Task<> runRetry(std::chrono::milliseconds delay, QString epoch, CancellationToken cancel);
    void setStatus(const QString& status);
    bool retryPending() const { return retryPending_; }

    const std::shared_ptr<ControllerMicrophoneRecording> recorder_;
    const std::vector<std::chrono::milliseconds> retryDelays_;
    HostClock clock_;

    bool available_ = false;
    std::optional<QString> unavailableReason_;
    bool ready_ = false;
    bool recording_ = false;
    QString status_;
    Factory makeConnection_;
    QString token_;
    QString id_;
    std::shared_ptr<TolmConnection> peer_;
    bool wanted_ = false;
    bool requested_ = false;
    std::shared_ptr<CaptureRun> capture_;
    CancellationSource watchdog_;
    std::optional<Scope> scope_;
    QString scopeEpoch_;
    CancellationSource retry_;
    bool retryPending_ = false;
    std::size_t retryCount_ = 0;
    HostClock::TimePoint lastMessage_;
    std::optional<HostClock::TimePoint> forcedUntil_;  // none: the distant past
    bool forcedForever_ = false;                      // the distant future
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
