#pragma once

#include "utilities/model/recording_types.h"
#include "utilities/recording/recording_microphone.h"
#include "utilities/recording/recording_stream.h"
#include "utilities/recording/recording_writer.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Records the screen: one display, one window or an area of one display, with the system audio
// and a microphone if asked. Only the control layer: the streams and the microphone deliver
// straight into the recording writer. One recording at a time; main thread only. The raw movie
// "Capture.mov" is written into a folder of its own, which a kept recording leaves holding
// "Recording.mp4" alone.
class RecordingService : public QObject {
    Q_OBJECT

public:
    // The platform under the service, replaceable in tests.
    struct Dependencies {
        std::function<bool()> screenAccess;                 // X11 has no screen permission: true
        std::function<QCoro::Task<bool>()> microphoneAccess;  // nor a microphone one: true
        std::function<QCoro::Task<RecordingContent>()> content;
        std::function<std::shared_ptr<RecordingWriter>(RecordingWriter::Options)> makeWriter;
        std::function<std::unique_ptr<RecordingStream>(const ScreenStreamSetup&, std::shared_ptr<RecordingWriter>)>
            makeScreenStream;
        std::function<std::unique_ptr<RecordingStream>(std::uint32_t displayID, std::shared_ptr<RecordingWriter>)>
            makeAudioStream;
        std::function<std::unique_ptr<RecordingMicrophone>(std::shared_ptr<RecordingWriter>,
                                                           std::function<void(const QString&)> onInterruption)>
            makeMicrophone;
        std::function<QCoro::Task<>(QString rawPath, QString outputPath)> exportMovie;
        // Why the system audio cannot be recorded now (the audio layer's sentence), or nothing
        // when it can; none: it always can.
        std::function<QCoro::Task<std::optional<QString>>()> systemAudioProblem;
        std::chrono::milliseconds elapsedInterval{200};
        std::chrono::milliseconds monitorInterval{750};
    };

    explicit RecordingService(Dependencies dependencies, QObject* parent = nullptr);
    ~RecordingService() override;

    RecordingPhase phase() const { return phase_; }
    double elapsed() const { return elapsed_; }
    const std::optional<QString>& microphoneIssue() const { return microphoneIssue_; }

    // Called with a localised sentence when the running recording cannot go on as recorded.
    // Without one, such a recording is finished and kept.
    std::function<void(const QString&)> onInterruption;
    // Called with a localised sentence when the microphone stops; the recording goes on.
    std::function<void(const QString&)> onMicrophoneInterruption;

    // Returns once the recording runs. Throws RecordingError, a platform error from making the
    // folder, the writer or a capture, or CancellationError when a finish overtook it.
    QCoro::Task<> start(RecordingRequest request, QString directory, std::vector<std::uint32_t> excludedWindowIDs);
    void pause();
    void resume();
    // The kept recording, or nothing when discarded, still preparing or not recording. Concurrent
    // calls share one stop and its outcome. Throws RecordingError.
    QCoro::Task<std::optional<RecordingOutput>> finish(bool discard);
    // Why the system audio cannot be recorded now, or nothing: asked before a countdown that
    // would end in a failed start. Never throws.
    QCoro::Task<std::optional<QString>> systemAudioProblem() const;
    // Never throws; a failure to apply the list interrupts the recording.
    QCoro::Task<> updateExcludedWindows(std::vector<std::uint32_t> windowIDs);

Q_SIGNALS:
    void phaseChanged(RecordingPhase phase);
    void elapsedChanged(double seconds);
    void microphoneIssueChanged();
    void stopEnded();

private:
    struct StopRun {
        bool done = false;
        std::optional<RecordingOutput> output;
        std::exception_ptr error;
    };

    void setPhase(RecordingPhase phase);
    void setElapsed(double seconds);
    void checkpoint(const QUuid& startEpoch) const;
    QCoro::Task<> prepareIn(QUuid startEpoch, QString parent);
    QCoro::Task<> stopCaptures();
    QCoro::Task<std::optional<RecordingOutput>> stopSequence(bool discard, bool wasPreparing);
    void clearRecordingState();
    void handleInterruption(const QString& message);
    void handleMicrophoneInterruption(const QString& message);
    void refreshElapsed();
    void scheduleTargetCheck();
    QCoro::Task<> checkTarget(QUuid monitorEpoch);

    Dependencies dependencies_;
    RecordingPhase phase_ = RecordingPhase::idle;
    double elapsed_ = 0;
    std::optional<QString> microphoneIssue_;
    std::shared_ptr<RecordingWriter> writer_;
    std::unique_ptr<RecordingStream> screenStream_;
    std::unique_ptr<RecordingStream> audioStream_;
    std::unique_ptr<RecordingMicrophone> microphone_;
    std::optional<RecordingRequest> request_;
    std::optional<QString> rawPath_;
    std::optional<QString> directory_;
    std::vector<std::uint32_t> excludedWindowIDs_;
    QSize size_;
    QUuid epoch_;
    bool interruptionReported_ = false;
    std::optional<QString> preparationInterruption_;
    std::unique_ptr<QTimer> elapsedTimer_;
    std::unique_ptr<QTimer> targetTimer_;
    std::shared_ptr<StopRun> stopRun_;
    bool checkingTarget_ = false;
};

}  // namespace brimvale
