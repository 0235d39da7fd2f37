// The life of one recording: preparation, countdown, start with the microphone fall-back, pause
// and resume, finish, and filing of the movie (or of the kept raw movie after a failure).
#include "utilities/coordinator/utilities_coordinator.h"

#include "core/error.h"
#include "core/launch.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/files/safe_placement.h"
#include "platform/video/movie_info.h"
#include "utilities/coordinator/capture_failure_text.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/panels/utility_capture_windows.h"
#include "utilities/recording/recording_error.h"
#include "utilities/recording/recording_service.h"
#include "utilities/selection/capture_selection_controller.h"
#include "utilities/settings/utilities_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcRecordingFlow, "brimvale.Utilities")

bool isMicrophoneFailure(const std::exception_ptr& failure) {
    // An exception_ptr shows its type only when rethrown, so the handlers do the sorting. The
    // pointer must not be null, which rethrow_exception doesn't allow.
    try {
        std::rethrow_exception(failure);
    } catch (const RecordingError& error) {
        return error.kind() == RecordingError::Kind::microphonePermissionDenied ||
               error.kind() == RecordingError::Kind::microphoneUnavailable;
    } catch (...) {
        return false;
    }
}

// Gives the path of a raw movie that outlived the failure. Only a RecordingError of kind media can
// carry one; other kinds and other exceptions fall through to nullopt.
std::optional<QString> recoveryPathOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const RecordingError& error) {
        if (error.kind() == RecordingError::Kind::media) {
            return error.recoveryPath();
        }
    } catch (...) {
    }
    return std::nullopt;
}

// A working folder that a failed or cancelled start left empty goes; one holding a file stays.
void removeIfEmpty(const std::optional<QString>& folder) {
    // Hidden and System entries are counted too, so a folder holding just a dot file is not taken
    // for empty.
    if (folder &&
        QDir(*folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        QDir().rmdir(*folder);
    }
}

// Turns the recording folder back into the storage root it was made from: "/a/ScreenRecording"
// gives "/a". The flow passes the folder noted at the start, so a root changed in the settings
// during the recording doesn't mix with it.
std::optional<QString> parentOf(const std::optional<QString>& folder) {
    if (!folder) {
        return std::nullopt;
    }
    return QFileInfo(*folder).absolutePath();
}

// The movie is read off the main thread, like every other media file.
QCoro::Task<std::optional<MovieInfo>> loadMovieInfo(QString path) {
    // The queue is static, so all calls share it and the reads run one after another. The hop back
    // to the main thread comes before the return, because the caller goes on to use the
    // coordinator, the history and the panels.
    static SerialQueue queue(QStringLiteral("com.brimvale.utilities.recording.recovery"));
    co_await queue.schedule();
    std::optional<MovieInfo> info = readMovieInfo(path);
    co_await onMain();
    co_return info;
}

}  // namespace

// Runs in the background without a result for the caller. When the look fails, the setting keeps
// the value it had.
void UtilitiesCoordinator::lookForSoundServer() {
    launch(runSoundServerLook(),
           [](std::exception_ptr) { qCDebug(lcRecordingFlow) << "no answer about the sound server"; });
}

QCoro::Task<> UtilitiesCoordinator::runSoundServerLook() {
    // The coordinator may be destroyed while a coroutine is suspended. The QPointer then turns
    // null, and it has to be tested after a co_await before a member is touched; the coroutines
    // below follow the same pattern.
    const QPointer<UtilitiesCoordinator> self(this);
    const std::optional<QString> problem = co_await d_.recorder->systemAudioProblem();
    if (self) {
        d_.settings->setSoundServerAnswers(!problem);
    }
}

// Refuses without a message of its own when nobody is signed in, another operation runs, the
// recorder is active, or the last movie is still being filed. The finishing_ test is needed
// besides the phase, since filing goes on after the recorder has delivered its movie.
void UtilitiesCoordinator::startRecording(std::optional<CaptureMode> mode) {
    const std::optional<QString> owner = requireSignedInOwner();
    if (!owner || isBusy_ || isActive(d_.recorder->phase()) || finishing_) {
        return;
    }
    const CaptureMode chosen = mode.value_or(mode_);
    const QString ownerID = *owner;
    startOperation(chosen, [this, ownerID, chosen](CancellationToken token) {
        return runRecordingPreparation(ownerID, chosen, std::move(token));
    });
}

// Leads from the selection to a running recorder. Failures and refusals are thrown to one handler
// at the end, which closes the controls, shows a message unless it was a cancellation, and clears
// the recording fields. The owner is passed by value, so later checks compare with the account
// that began the recording.
QCoro::Task<> UtilitiesCoordinator::runRecordingPreparation(QString owner, CaptureMode mode,
                                                            CancellationToken token) {
    const QPointer<UtilitiesCoordinator> self(this);
    std::exception_ptr failure;
    try {
        const CaptureTarget target =
            co_await d_.selection->select(mode, false, token, SelectionPurpose::recording);
        if (!self) {
            co_return;
        }
        const bool confirmed = co_await d_.panels->confirmRecording(target);
        if (!self) {
            co_return;
        }
        // A "no" takes the road of a cancellation: cleaned up like a failure, but without a
        // message.
        if (!confirmed) {
            throw CancellationError();
        }
        // Found out now rather than after the countdown, in words that say what to change.
        if (d_.settings->recordingSystemAudio()) {
            const std::optional<QString> problem = co_await d_.recorder->systemAudioProblem();
            if (!self) {
                co_return;
            }
            if (problem) {
                throw Error(Localizer::tr("%@ Turn off System audio to record without sound.",
                                          localizedStringForAppLanguage(*problem)));
            }
        }
        d_.panels->showRecordingControls(target);
        co_await runCountdown(d_.settings->recordingDelay(), token);
        if (!self) {
            co_return;
        }
        // The selection, the confirmation and the countdown all took time, so account and token
        // are checked again before a folder is made on disk.
        ensureOwner(owner, token);
        // These four fields are what finishRecordingTask later files the movie with, so they are
        // filled before the recorder starts. The destination is settled here too: changing the
        // storage root during the recording doesn't move it.
        processingDirectory_ = d_.history->makeProcessingFolder();
        recordingOwner_ = owner;
        recordingDirectory_ = QDir(d_.settings->storageRoot()).filePath(QStringLiteral("ScreenRecording"));
        recordingDisplayID_ = target.displayID;

        RecordingRequest request;
        request.target = target;
        request.showsCursor = d_.settings->recordingShowsCursor();
        request.capturesSystemAudio = d_.settings->recordingSystemAudio();
        request.capturesMicrophone = d_.settings->recordingMicrophone();
        // An empty setting leaves the request without a microphone ID instead of asking for a
        // device with an empty name.
        if (!d_.settings->microphoneID().isEmpty()) {
            request.microphoneID = d_.settings->microphoneID();
        }
        request.resolution = d_.settings->recordingResolution();
        request.framesPerSecond = 30;
        const QString directory = *processingDirectory_;

        // C++ allows no co_await inside a catch handler. The failure is therefore kept and dealt
        // with after the block, where the second start can be awaited.
        std::exception_ptr startFailure;
        try {
            co_await d_.recorder->start(request, directory, d_.captureWindows->windowNumbers());
        } catch (...) {
            startFailure = std::current_exception();
        }
        if (!self) {
            co_return;
        }
        if (startFailure) {
            if (!isMicrophoneFailure(startFailure)) {
                std::rethrow_exception(startFailure);
            }
            const UtilitiesDesktop::MicrophoneChoice choice = d_.desktop->askToContinueWithoutMicrophone();
            if (choice == UtilitiesDesktop::MicrophoneChoice::openSettings) {
                d_.desktop->openSoundSettings();
            }
            // Opening the sound settings also ends this attempt: only continueWithout goes on to
            // the second start, so the user has to start again after changing the settings.
            if (choice != UtilitiesDesktop::MicrophoneChoice::continueWithout) {
                throw CancellationError();
            }
            // The question may have stood open for a while, so the owner and the token are checked
            // once more. A failure of the second start is not asked about again; it goes to the
            // outer handler.
            ensureOwner(owner, token);
            request.capturesMicrophone = false;
            co_await d_.recorder->start(request, directory, d_.captureWindows->windowNumbers());
            if (!self) {
                co_return;
            }
        }
        // The cancellation or the change of account came while the recorder was starting, so there
        // is a recording to end. It is finished with discard false, which files what was recorded;
        // finishRecordingTask shows the preview only if the owner is still the same.
        if (token.isCancelled() || d_.account->ownerID() != owner) {
            co_await finishRecordingTask(false);
            if (!self) {
                co_return;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        d_.panels->closeRecordingControls();
        if (!isCancellation(failure)) {
            setMessage(describeCaptureFailure(failure));
        }
        // While the recorder is still active the fields must stay, because finishRecordingTask
        // needs them to file that movie. Otherwise nothing will be filed, and the working folder
        // goes if it is empty.
        if (!isActive(d_.recorder->phase())) {
            removeIfEmpty(processingDirectory_);
            recordingOwner_.reset();
            recordingDirectory_.reset();
            recordingDisplayID_.reset();
            processingDirectory_.reset();
        }
    }
    // This ends the preparation, not the recording: after a successful start the recorder runs on
    // until finishRecording is called.
    endOperation();
}

void UtilitiesCoordinator::pauseOrResumeRecording() {
    switch (d_.recorder->phase()) {
        case RecordingPhase::paused:
            d_.recorder->resume();
            break;
        case RecordingPhase::recording:
            d_.recorder->pause();
            break;
        default:
            break;
    }
}

// One command for both ends: a running or paused recording is finished and kept, an inactive
// recorder is started with the current mode. In the other active phases, between the two, the call
// does nothing.
void UtilitiesCoordinator::toggleRecording() {
    const RecordingPhase phase = d_.recorder->phase();
    if (phase == RecordingPhase::recording || phase == RecordingPhase::paused) {
        finishRecording(false);
    } else if (!isActive(phase)) {
        startRecording();
    }
}

void UtilitiesCoordinator::finishRecording(bool discard) {
    const RecordingPhase phase = d_.recorder->phase();
    if (finishing_ || (phase != RecordingPhase::recording && phase != RecordingPhase::paused)) {
        return;
    }
    // Set before the launch, so that a second call is turned away even while the first waits for
    // the recorder. runFinishing clears it.
    finishing_ = true;
    Q_EMIT stateChanged();
    launch(runFinishing(discard), [](std::exception_ptr failure) {
        qCWarning(lcRecordingFlow) << "finishing a recording failed:" << describeCaptureFailure(failure);
    });
}

QCoro::Task<> UtilitiesCoordinator::runFinishing(bool discard) {
    const QPointer<UtilitiesCoordinator> self(this);
    co_await finishRecordingTask(discard);
    if (!self) {
        co_return;
    }
    // The flag is cleared before the signals go out, so a listener that reacts at once can start
    // the next recording.
    finishing_ = false;
    Q_EMIT stateChanged();
    Q_EMIT finishingEnded();
}

// Stops the recorder, copies the movie from the working folder to the recording folder, lists it
// in the history and shows its preview. Called by runFinishing and by a preparation that was
// cancelled during the start. As long as the coordinator exists, each way out passes through
// resetRecordingState.
QCoro::Task<> UtilitiesCoordinator::finishRecordingTask(bool discard) {
    const QPointer<UtilitiesCoordinator> self(this);
    std::optional<RecordingOutput> output;
    std::exception_ptr failure;
    try {
        output = co_await d_.recorder->finish(discard);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        const std::optional<QString> recovery = recoveryPathOf(failure);
        // The raw movie is listed only if the file is really there and the recording's owner is
        // known. The failure is reported in either case, and after the filing, so that its message
        // is the last one set.
        if (recovery && recordingOwner_ && QFileInfo(*recovery).isFile()) {
            co_await fileRecoveredMovie(*recovery);
            if (!self) {
                co_return;
            }
        }
        setMessage(describeCaptureFailure(failure));
        resetRecordingState();
        co_return;
    }
    if (!output || !recordingOwner_) {
        resetRecordingState();
        co_return;
    }
    // Both must be above zero: the duration because it divides, the pictures so that an empty
    // movie doesn't overwrite the last rate with 0. For example, 300 pictures in 10 seconds give
    // 30.
    if (output->duration > 0 && output->pictures > 0) {
        lastRecordingFrameRate_ = output->pictures / output->duration;
    }

    const QString destination = recordingDirectory_.value_or(
        QDir(d_.settings->storageRoot()).filePath(QStringLiteral("ScreenRecording")));
    // Points at the movie in the working folder until the copy has succeeded. After a failed copy
    // the history entry below thus names the file that still exists.
    QString filed = output->path;
    std::exception_ptr copyFailure;
    try {
        const QString target =
            d_.history->uniqueCapturePath(destination, QStringLiteral("Recording"), QStringLiteral("mp4"));
        co_await copyItemSafely(output->path, target, false);
        filed = target;
    } catch (...) {
        copyFailure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (copyFailure) {
        setMessage(LocalizedText::joined(
            {LocalizedText::tr(
                 "The recording is kept in recovery storage. Use Save As to choose another folder."),
             LocalizedText::lookedUp(describeCaptureFailure(copyFailure))},
            QStringLiteral(" ")));
    } else if (processingDirectory_) {
        // Reached only after a successful copy. After a failed one the folder holds the movie that
        // the history is about to list, so it has to stay.
        removeItemIgnoringErrors(*processingDirectory_);
    }
    try {
        const UtilityCaptureItem item = d_.history->addCapture(
            UtilityMediaKind::recording, QUrl::fromLocalFile(filed), output->pixelSize.width(),
            output->pixelSize.height(), output->duration, parentOf(recordingDirectory_));
        // The movie is listed whoever is signed in by now, but the preview opens only for the
        // account that recorded it.
        if (d_.account->isSignedIn() && d_.account->ownerID() == recordingOwner_) {
            d_.panels->showPreview(item, recordingDisplayID_);
        }
    } catch (...) {
        // The movie stays where it was filed; only its history entry is missing, and the message
        // tells the user why.
        setMessage(describeCaptureFailure(std::current_exception()));
    }
    resetRecordingState();
}

QCoro::Task<> UtilitiesCoordinator::fileRecoveredMovie(QString path) {
    const QPointer<UtilitiesCoordinator> self(this);
    const std::optional<MovieInfo> info = co_await loadMovieInfo(path);
    // A file that can't be read as a movie, or that has no picture size, is not listed. It isn't
    // deleted either, so it stays at its path.
    if (!self || !info || info->videoSize.isEmpty()) {
        co_return;
    }
    try {
        const UtilityCaptureItem item = d_.history->addCapture(
            UtilityMediaKind::recording, QUrl::fromLocalFile(path), info->videoSize.width(),
            info->videoSize.height(), info->duration, parentOf(recordingDirectory_));
        if (d_.account->isSignedIn() && d_.account->ownerID() == recordingOwner_) {
            d_.panels->showPreview(item, std::nullopt);
        }
    } catch (...) {
        // Logged rather than shown, since the caller is about to set the message about the failure
        // that stopped the recording.
        qCWarning(lcRecordingFlow) << "the kept recording could not be listed:"
                                   << describeCaptureFailure(std::current_exception());
    }
}

// Forgets the working folder without deleting it. Whoever wants it gone must remove it before this
// call, as the path is lost afterwards.
void UtilitiesCoordinator::resetRecordingState() {
    d_.panels->closeRecordingControls();
    recordingOwner_.reset();
    recordingDirectory_.reset();
    recordingDisplayID_.reset();
    processingDirectory_.reset();
}

}  // namespace brimvale
