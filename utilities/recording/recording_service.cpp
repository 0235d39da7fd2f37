/*
 * Runs one screen recording at a time through its phases: preparing, recording or paused,
 * stopping, then idle or failed. start() checks permissions and target, creates a folder and a
 * writer, and starts the sources that feed it; finish() stops the sources, closes the writer and
 * exports the movie. Coroutines can be overtaken while they wait, so start() and finish() each set
 * a new `epoch_`, and waiting code compares it before going on. Callbacks from the writer and the
 * microphone are passed to the main thread before they touch any state.
 */
#include "utilities/recording/recording_service.h"

#include "core/error.h"
#include "core/launch.h"
#include "core/signal_or_gone.h"
#include "foundation/localization/localized_string.h"
#include "platform/dispatch/main_thread.h"
#include "utilities/recording/recording_error.h"
#include "utilities/recording/recording_geometry.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <algorithm>

namespace brimvale {

namespace {

// Stays English here; checkTarget translates it when it is reported, so it follows the app
// language of that moment.
const char* const kTargetGone =
    QT_TRANSLATE_NOOP("Localizable", "The recorded window or display is no longer available. Saving the recording.");

// The result points into `content` and is valid only as long as that object is; null when the
// display is not listed.
const RecordingContent::Display* displayOf(const RecordingContent& content, std::uint32_t displayID) {
    const auto found = std::find_if(content.displays.begin(), content.displays.end(),
                                    [displayID](const RecordingContent::Display& display) {
                                        return display.id == displayID;
                                    });
    return found == content.displays.end() ? nullptr : &*found;
}

// A missing window ID counts as not on screen, as does a window that is listed but hidden.
bool windowOnScreen(const RecordingContent& content, std::optional<std::uint32_t> windowID) {
    return windowID && std::any_of(content.windows.begin(), content.windows.end(),
                                   [id = *windowID](const RecordingContent::Window& window) {
                                       return window.id == id && window.onScreen;
                                   });
}

// Rethrows the error to find its type, so `error` must not be null. The handlers' order decides
// which text is used.
QString localizedMessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const RecordingError& failure) {
        return failure.localizedDescription();
    } catch (const Error& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    }
}

}  // namespace

RecordingService::RecordingService(Dependencies dependencies, QObject* parent)
    : QObject(parent), dependencies_(std::move(dependencies)) {}

RecordingService::~RecordingService() = default;

void RecordingService::setPhase(RecordingPhase phase) {
    if (phase_ != phase) {
        // Stored before the signal, so a slot that reads the phase sees the new one.
        phase_ = phase;
        Q_EMIT phaseChanged(phase);
    }
}

void RecordingService::setElapsed(double seconds) {
    if (elapsed_ != seconds) {
        elapsed_ = seconds;
        Q_EMIT elapsedChanged(seconds);
    }
}

// Called after the waits in prepareIn. The epoch is compared first, so a start that finish() has
// overtaken ends as cancelled even if an interruption was noted as well.
void RecordingService::checkpoint(const QUuid& startEpoch) const {
    if (epoch_ != startEpoch) {
        throw CancellationError();
    }
    if (preparationInterruption_) {
        throw RecordingError::media(*preparationInterruption_);
    }
}

QCoro::Task<> RecordingService::start(RecordingRequest request, QString directory,
                                      std::vector<std::uint32_t> excludedWindowIDs) {
    // The phase alone is not enough: stopSequence sets idle or failed while finish() still holds
    // `stopRun_`, and a slot on phaseChanged could otherwise start a recording inside the old
    // stop.
    if (isActive(phase_) || stopRun_) {
        throw RecordingError(RecordingError::Kind::alreadyRecording);
    }
    if (dependencies_.screenAccess && !dependencies_.screenAccess()) {
        throw RecordingError(RecordingError::Kind::screenPermissionDenied);
    }
    const QUuid startEpoch = QUuid::createUuid();
    // Set before the first signal and the first wait, so everything that follows can be matched to
    // this start.
    epoch_ = startEpoch;
    setPhase(RecordingPhase::preparing);
    setElapsed(0);
    if (microphoneIssue_) {
        microphoneIssue_.reset();
        Q_EMIT microphoneIssueChanged();
    }
    interruptionReported_ = false;
    preparationInterruption_.reset();
    request_ = std::move(request);
    excludedWindowIDs_ = std::move(excludedWindowIDs);
    directory_.reset();
    rawPath_.reset();
    const QString parent = std::move(directory);

    std::exception_ptr failure;
    try {
        co_await prepareIn(startEpoch, parent);
    } catch (...) {
        // Carried out of the handler because the cleanup has to co_await, which a catch block does
        // not allow.
        failure = std::current_exception();
    }
    if (!failure) {
        co_return;
    }
    // A different epoch means finish() took over during preparation and does the cleanup itself;
    // this call then only passes the error on.
    if (epoch_ == startEpoch) {
        co_await stopCaptures();
        if (writer_) {
            const std::shared_ptr<RecordingWriter> writer = writer_;
            try {
                // Closes the writer before its folder is removed. An error here is dropped so that
                // the caller gets the one that made the start fail.
                co_await writer->finish(true);
            } catch (...) {
            }
        }
        if (directory_) {
            QDir(*directory_).removeRecursively();
        }
        clearRecordingState();
        bool cancelled = false;
        try {
            std::rethrow_exception(failure);
        } catch (const CancellationError&) {
            cancelled = true;
        } catch (...) {
        }
        // A cancelled start is not a failure to show, so it goes back to idle.
        setPhase(cancelled ? RecordingPhase::idle : RecordingPhase::failed);
    }
    std::rethrow_exception(failure);
}

QCoro::Task<> RecordingService::prepareIn(QUuid startEpoch, QString parent) {
    // A copy, since finish() can clear `request_` while this coroutine waits.
    const RecordingRequest request = *request_;
    if (request.capturesMicrophone && dependencies_.microphoneAccess) {
        const bool allowed = co_await dependencies_.microphoneAccess();
        checkpoint(startEpoch);
        if (!allowed) {
            throw RecordingError(RecordingError::Kind::microphonePermissionDenied);
        }
    }
    const RecordingContent content = co_await dependencies_.content();
    checkpoint(startEpoch);

    const CaptureTarget& target = request.target;
    const RecordingContent::Display* display = displayOf(content, target.displayID);
    if (!display) {
        throw RecordingError(RecordingError::Kind::targetUnavailable);
    }
    // Checked on top of the display, because a window may have closed or been hidden since it was
    // chosen.
    if (target.mode == CaptureMode::window && !windowOnScreen(content, target.windowID)) {
        throw RecordingError(RecordingError::Kind::targetUnavailable);
    }
    // For example, a 1440 × 900 rectangle at scale 2 is 2880 × 1800 device pixels, which fullHD
    // turns into 1728 × 1080.
    const QSize source = recordingSourceSize(target.rect, target.scale);
    size_ = recordingOutputSize(request.resolution, source.width(), source.height());
    ScreenStreamSetup setup;
    setup.target = target;
    setup.outputSize = size_;
    setup.framesPerSecond = recordingFrameRate(request.framesPerSecond);
    setup.showsCursor = request.showsCursor;
    if (target.mode != CaptureMode::window) {
        // All of them, listed or not: the utilities' own windows bypass the window manager, so its
        // list never holds them.
        setup.excludedWindowIDs = excludedWindowIDs_;
    }
    const QDir parentFolder(parent);
    // A new folder for each recording lets cleanup delete it recursively without touching other
    // recordings.
    const QString folder = parentFolder.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(folder)) {
        throw Error(QStringLiteral("The folder \"%1\" could not be created.").arg(folder));
    }
    // Set only once the folder exists; from here on a failed start removes it.
    directory_ = folder;
    rawPath_ = QDir(folder).filePath(QStringLiteral("Capture.mov"));

    RecordingWriter::Options options;
    options.path = *rawPath_;
    options.size = size_;
    options.framesPerSecond = setup.framesPerSecond;
    options.systemAudio = request.capturesSystemAudio;
    options.microphone = request.capturesMicrophone;
    // The callbacks below can run after the service is gone. The pointer is therefore tested
    // inside the main-thread call, right before use, and not when the message arrives.
    const QPointer<RecordingService> service(this);
    options.onFailure = [service](const QString& message) {
        runOnMain([service, message] {
            if (service) {
                service->handleInterruption(localizedStringForAppLanguage(message));
            }
        });
    };
    writer_ = dependencies_.makeWriter(options);

    if (target.mode == CaptureMode::area) {
        // May still throw for an area off the display; start() then discards the writer and the
        // folder made above.
        setup.sourceRect = recordingSourceRect(display->bounds, target.rect);
    }
    screenStream_ = dependencies_.makeScreenStream(setup, writer_);

    if (request.capturesSystemAudio) {
        audioStream_ = dependencies_.makeAudioStream(target.displayID, writer_);
        RecordingStream* audio = audioStream_.get();
        co_await audio->startCapture();
        checkpoint(startEpoch);
    }
    if (request.capturesMicrophone) {
        microphone_ = dependencies_.makeMicrophone(writer_, [service](const QString& message) {
            runOnMain([service, message] {
                if (service) {
                    service->handleMicrophoneInterruption(localizedStringForAppLanguage(message));
                }
            });
        });
        RecordingMicrophone* microphone = microphone_.get();
        co_await microphone->start(request.microphoneID);
        checkpoint(startEpoch);
    }
    RecordingStream* screen = screenStream_.get();
    // The screen starts last, so the phase turns to recording only when all requested sources have
    // started.
    co_await screen->startCapture();
    checkpoint(startEpoch);

    setPhase(RecordingPhase::recording);
    elapsedTimer_ = std::make_unique<QTimer>();
    elapsedTimer_->setInterval(dependencies_.elapsedInterval);
    connect(elapsedTimer_.get(), &QTimer::timeout, this, &RecordingService::refreshElapsed);
    elapsedTimer_->start();
    targetTimer_ = std::make_unique<QTimer>();
    // Single shot: checkTarget starts it again after its answer has come, so slow content queries
    // cannot overlap.
    targetTimer_->setSingleShot(true);
    targetTimer_->setInterval(dependencies_.monitorInterval);
    // Captures this recording's epoch, by which a check that outlives the recording recognises
    // that it is stale.
    connect(targetTimer_.get(), &QTimer::timeout, this, [this, monitorEpoch = epoch_] {
        launch(checkTarget(monitorEpoch), [](std::exception_ptr) {});
    });
    targetTimer_->start();
}

// Does nothing outside the recording phase. Both timers keep running, so a target that disappears
// during a pause is still noticed.
void RecordingService::pause() {
    if (phase_ != RecordingPhase::recording) {
        return;
    }
    if (writer_) {
        writer_->pause();
    }
    setPhase(RecordingPhase::paused);
}

void RecordingService::resume() {
    if (phase_ != RecordingPhase::paused) {
        return;
    }
    if (writer_) {
        writer_->resume();
    }
    setPhase(RecordingPhase::recording);
}

void RecordingService::refreshElapsed() {
    if (!writer_) {
        setElapsed(0);
        return;
    }
    const std::shared_ptr<RecordingWriter> writer = writer_;
    // The writer is read on its own queue, so this blocks until that queue has run the call. The
    // local pointer keeps the writer alive meanwhile.
    const double seconds = writer->queue().sync([writer] { return writer->elapsedSeconds(); });
    setElapsed(std::max(seconds, 0.0));
}

// The first caller performs the stop; callers that arrive during it wait for the same run and get
// the same output or error. Their own `discard` has no effect, because the first caller's choice
// is already in use. Without an active recording the result is nullopt.
QCoro::Task<std::optional<RecordingOutput>> RecordingService::finish(bool discard) {
    if (stopRun_) {
        // Held locally because `stopRun_` is reset before stopEnded is emitted.
        const std::shared_ptr<StopRun> run = stopRun_;
        while (!run->done) {
            const bool came = co_await signalOrGone(this, &RecordingService::stopEnded);
            if (!came) {
                throw CancellationError();
            }
        }
        if (run->error) {
            std::rethrow_exception(run->error);
        }
        // A copy: QCoro's co_return moves even from a member, and other callers share the run.
        std::optional<RecordingOutput> output = run->output;
        co_return output;
    }
    if (!isActive(phase_)) {
        co_return std::nullopt;
    }
    // Read before the phase changes, as a recording stopped during preparation is discarded
    // whatever was asked.
    const bool wasPreparing = phase_ == RecordingPhase::preparing;
    // Makes a waiting prepareIn throw at its next checkpoint and a waiting checkTarget return
    // without reporting.
    epoch_ = QUuid::createUuid();
    setPhase(RecordingPhase::stopping);
    elapsedTimer_.reset();
    targetTimer_.reset();
    if (writer_) {
        writer_->pause();
    }
    const std::shared_ptr<StopRun> run = std::make_shared<StopRun>();
    stopRun_ = run;
    try {
        run->output = co_await stopSequence(discard, wasPreparing);
    } catch (...) {
        run->error = std::current_exception();
    }
    // The order matters: waiters look at `done` when the signal wakes them, and with `stopRun_`
    // already empty a slot on stopEnded can start the next recording.
    run->done = true;
    stopRun_.reset();
    Q_EMIT stopEnded();
    if (run->error) {
        std::rethrow_exception(run->error);
    }
    std::optional<RecordingOutput> output = run->output;
    co_return output;
}

// Takes the sources out of the members before the first wait, so an overlapping call finds nothing
// to stop twice. An error from one stream is dropped so that the remaining sources are still
// stopped.
QCoro::Task<> RecordingService::stopCaptures() {
    std::unique_ptr<RecordingStream> screen = std::move(screenStream_);
    std::unique_ptr<RecordingStream> audio = std::move(audioStream_);
    std::unique_ptr<RecordingMicrophone> microphone = std::move(microphone_);
    if (screen) {
        try {
            co_await screen->stopCapture();
        } catch (...) {
        }
    }
    if (audio) {
        try {
            co_await audio->stopCapture();
        } catch (...) {
        }
    }
    if (microphone) {
        co_await microphone->stop();
    }
}

QCoro::Task<std::optional<RecordingOutput>> RecordingService::stopSequence(bool discard, bool wasPreparing) {
    co_await stopCaptures();
    // Reached when the stop came before prepareIn had made the folder and the writer, for instance
    // while a permission question was open.
    if (!writer_ || !rawPath_ || !directory_) {
        clearRecordingState();
        setPhase(RecordingPhase::idle);
        co_return std::nullopt;
    }
    // Local copies outlive clearRecordingState, and the error path needs the raw path.
    const std::shared_ptr<RecordingWriter> writer = writer_;
    const QString rawPath = *rawPath_;
    const QString folder = *directory_;
    const bool discarding = discard || wasPreparing;
    std::exception_ptr failure;
    try {
        // Must complete before the export, which reads the file the writer produces.
        const double duration = co_await writer->finish(discarding);
        setElapsed(duration);
        if (discarding) {
            QDir(folder).removeRecursively();
            clearRecordingState();
            setPhase(RecordingPhase::idle);
            co_return std::nullopt;
        }
        const QString outputPath = QDir(folder).filePath(QStringLiteral("Recording.mp4"));
        co_await dependencies_.exportMovie(rawPath, outputPath);
        // The raw movie is deleted only after a successful export. If the export throws, the file
        // stays on disk.
        QFile::remove(rawPath);
        RecordingOutput output;
        output.path = outputPath;
        output.duration = duration;
        output.pixelSize = QSizeF(size_);
        output.pictures = writer->pictures();
        clearRecordingState();
        setPhase(RecordingPhase::idle);
        co_return output;
    } catch (const RecordingError&) {
        failure = std::current_exception();
    } catch (...) {
        // Errors of other types are wrapped together with the raw path, so the caller can still
        // find the captured movie. A RecordingError passes through unchanged.
        failure = std::make_exception_ptr(RecordingError::media(localizedMessageOf(std::current_exception()), rawPath));
    }
    // Forgets the folder without deleting it, unlike the discarding path, so what was captured is
    // not lost.
    clearRecordingState();
    setPhase(RecordingPhase::failed);
    std::rethrow_exception(failure);
}

// Drops the sources without waiting for them to stop, so callers run stopCaptures first. The epoch
// and the microphone issue are left as they are.
void RecordingService::clearRecordingState() {
    elapsedTimer_.reset();
    targetTimer_.reset();
    writer_.reset();
    request_.reset();
    rawPath_.reset();
    directory_.reset();
    preparationInterruption_.reset();
    screenStream_.reset();
    audioStream_.reset();
    microphone_.reset();
}

void RecordingService::handleInterruption(const QString& message) {
    if (!isActive(phase_) || phase_ == RecordingPhase::stopping || interruptionReported_) {
        return;
    }
    if (phase_ == RecordingPhase::preparing) {
        if (!preparationInterruption_) {
            // While preparing, the first message is only noted, and the next checkpoint turns it
            // into the error that start() throws.
            preparationInterruption_ = message;
        }
        return;
    }
    // Later interruptions of the same recording are ignored until start() clears this.
    interruptionReported_ = true;
    if (onInterruption) {
        // With a handler set, ending the recording is left to it; otherwise the service stops and
        // saves by itself.
        onInterruption(message);
        return;
    }
    launch(finish(false), [](std::exception_ptr) {});
}

// Unlike handleInterruption, this lets the recording go on without the microphone. The issue stays
// readable until the next start.
void RecordingService::handleMicrophoneInterruption(const QString& message) {
    if (!isActive(phase_) || phase_ == RecordingPhase::stopping) {
        return;
    }
    microphoneIssue_ = message;
    Q_EMIT microphoneIssueChanged();
    if (onMicrophoneInterruption) {
        onMicrophoneInterruption(message);
    }
}

QCoro::Task<> RecordingService::checkTarget(QUuid monitorEpoch) {
    const QPointer<RecordingService> service(this);
    if (epoch_ != monitorEpoch || !request_) {
        co_return;
    }
    const CaptureTarget target = request_->target;
    std::optional<RecordingContent> content;
    std::exception_ptr failure;
    try {
        content = co_await dependencies_.content();
    } catch (...) {
        failure = std::current_exception();
    }
    // The service is tested first: it may have been destroyed during the wait, and reading
    // `epoch_` would then be invalid.
    if (!service || epoch_ != monitorEpoch) {
        co_return;
    }
    if (failure) {
        // A content query that fails is treated like a lost target, since the target can no longer
        // be confirmed.
        handleInterruption(localizedMessageOf(failure));
        co_return;
    }
    const bool available = displayOf(*content, target.displayID) &&
                           (target.mode != CaptureMode::window || windowOnScreen(*content, target.windowID));
    if (!available) {
        handleInterruption(localizedStringForAppLanguage(QString::fromUtf8(kTargetGone)));
        co_return;
    }
    if (targetTimer_) {
        // Plans the next check; the paths that return earlier end the monitoring.
        targetTimer_->start();
    }
}

QCoro::Task<std::optional<QString>> RecordingService::systemAudioProblem() const {
    if (!dependencies_.systemAudioProblem) {
        co_return std::nullopt;
    }
    // Copied so that the callable outlives the wait even if the service does not.
    const std::function<QCoro::Task<std::optional<QString>>()> ask = dependencies_.systemAudioProblem;
    std::optional<QString> problem = co_await ask();
    co_return problem;
}

QCoro::Task<> RecordingService::updateExcludedWindows(std::vector<std::uint32_t> windowIDs) {
    // Stored in any phase: a list that arrives early in preparation is still picked up when
    // prepareIn fills its setup.
    excludedWindowIDs_ = std::move(windowIDs);
    const bool running = phase_ == RecordingPhase::recording || phase_ == RecordingPhase::paused;
    if (!running || !request_ || !screenStream_ || request_->target.mode == CaptureMode::window) {
        co_return;
    }
    const QPointer<RecordingService> service(this);
    RecordingStream* stream = screenStream_.get();
    const std::uint32_t displayID = request_->target.displayID;
    // Compares the stream's address without using it, so it also works after the stream was
    // destroyed. False once the service is gone, the stream was replaced or the recording is
    // stopping.
    const auto stillCurrent = [service, stream] {
        return service && service->screenStream_.get() == stream &&
               (service->phase_ == RecordingPhase::recording || service->phase_ == RecordingPhase::paused);
    };
    std::exception_ptr failure;
    try {
        const RecordingContent content = co_await dependencies_.content();
        if (!stillCurrent() || !displayOf(content, displayID)) {
            co_return;
        }
        // Read again after the wait, so if another call changed the list meanwhile, the newer one
        // is sent.
        const std::vector<std::uint32_t> excluded = excludedWindowIDs_;
        co_await stream->updateExcludedWindows(excluded);
    } catch (...) {
        failure = std::current_exception();
    }
    // An error from a recording that has since ended is dropped, so it cannot interrupt the next
    // one.
    if (failure && stillCurrent()) {
        handleInterruption(localizedMessageOf(failure));
    }
}

}  // namespace brimvale
