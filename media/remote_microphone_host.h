#pragma once

#include "core/cancellation_token.h"
#include "link/wire/packet_framing.h"
#include "remote/host/host_clock.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

class RemoteMicrophoneOutput;
class TaskCompletion;
class TolmConnection;

// The host's half of the remote microphone: while a controller works here, its microphone is
// the default input. It prepares the input route (RemoteMicrophoneOutput) when a session starts,
// takes the controller's microphone side link once the host controller has vetted its attach,
// answers "ready", tells the controller through "demand" whether any program records from the
// input, writes every audio block into it, pings once a second and lets go after 5 seconds
// without a packet, and refuses a link for another app, workspace or stream (another scope)
// while the previous one still records.
//
// The host controller owns one for the life of the process: prepareInput() when a session whose
// controller announced "remoteMicrophoneV1" starts or restarts a stream, attach() for each
// accepted "microphoneAttach" (the scope is the token, "/", the workspace id or "legacy", "/",
// the stream generation or 0), stopInput() when the stream ends or is replaced, and
// canStartVoice() for the session. Main thread.
class RemoteMicrophoneHost {
public:
    static constexpr std::chrono::milliseconds kTick{200};
    static constexpr std::chrono::seconds kSilenceLimit{5};
    // A block that waited this long for the main thread is dropped rather than played late.
    static constexpr std::chrono::milliseconds kLargestBlockDelay{200};

    // Sent to the controller in English, which shows them through its string tables.
    static constexpr const char* kNotPreparedText =
        QT_TRANSLATE_NOOP("Localizable", "Could not prepare the remote microphone input.");
    static constexpr const char* kStillRecordingText =
        QT_TRANSLATE_NOOP("Localizable",
                          "The previous remote app is still recording. End its dictation or voice chat "
                          "before starting new voice "
                          "input.");

    RemoteMicrophoneHost(std::unique_ptr<RemoteMicrophoneOutput> output,
                         HostClock clock = HostClock::system());
    ~RemoteMicrophoneHost();
    RemoteMicrophoneHost(const RemoteMicrophoneHost&) = delete;
    RemoteMicrophoneHost& operator=(const RemoteMicrophoneHost&) = delete;

    void prepareInput();
    void stopInput();
    // Called on the main thread with the sentence when a preparation fails: the microphone is
    // then unavailable until the next prepareInput().
    void setPreparationFailureHandler(std::function<void(const QString&)> handler) {
        onPreparationFailure_ = std::move(handler);
    }
    // Takes a side link that is open and past the channel's token check; `id` is the attach's
    // link id. Replaces the link's packet and close handlers.
    void attach(std::shared_ptr<TolmConnection> connection, const QString& id, const QString& scope);

    bool ready() const { return ready_; }
    // The session's voice test: the link is ready and the input is the default one.
    bool canStartVoice() const;

    // For the host controller's status and tests.
    bool inputPrepared() const { return inputPrepared_; }
    bool preparingInput() const { return preparingInput_; }
    // The last preparation failed and none is running: nothing is waiting for the input.
    bool inputUnavailable() const { return !inputPrepared_ && !preparingInput_ && inputError_.has_value(); }
    std::optional<QString> inputError() const { return inputError_; }
    bool hasLink() const { return peer_ != nullptr; }
    // The current link task has ended (or there is none).
    bool linkTaskFinished() const;

private:
    QCoro::Task<> runPreparation(QString epoch, std::shared_ptr<TaskCompletion> previous,
                                 std::shared_ptr<TaskCompletion> linkTask, CancellationToken cancel,
                                 std::shared_ptr<TaskCompletion> done);
    QCoro::Task<> runLink(std::shared_ptr<TaskCompletion> previousLink,
                          std::shared_ptr<TaskCompletion> preparation,
                          std::weak_ptr<TolmConnection> connection, QString scope, CancellationToken cancel,
                          std::shared_ptr<TaskCompletion> done);
    void handlePacket(const std::shared_ptr<TolmConnection>& connection, const TolmPacket& packet,
                      std::chrono::steady_clock::time_point arrival);
    void detach();
    void send(const std::shared_ptr<TolmConnection>& connection, const QString& op,
              std::optional<bool> needed = {}, std::optional<QString> text = {});
    void sendPing(const std::shared_ptr<TolmConnection>& connection);

    std::unique_ptr<RemoteMicrophoneOutput> output_;
    HostClock clock_;
    std::shared_ptr<TolmConnection> peer_;
    CancellationSource linkCancel_;
    std::shared_ptr<TaskCompletion> linkTask_;
    HostClock::TimePoint lastMessage_;
    bool ready_ = false;
    bool inputPrepared_ = false;
    std::optional<QString> inputError_;
    bool preparingInput_ = false;
    CancellationSource preparationCancel_;
    std::shared_ptr<TaskCompletion> inputPreparation_;
    QString inputEpoch_;
    QString id_;
    std::optional<QString> previousScope_;
    std::function<void(const QString&)> onPreparationFailure_;
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
