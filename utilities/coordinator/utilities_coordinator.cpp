/*
 * Joins the signed-in account, the settings, the recorder, the global shortcuts and the login
 * session into one main-thread object that pages watch through `stateChanged`. `installObservers`
 * routes each outside event to a handler, and `shutdown` undoes that wiring. A capture runs
 * between `startOperation` and `endOperation`. `cancelOperation` only asks it to stop, so
 * `isBusy_` stays true until the task reaches its end and `operationEnded` goes out. Coroutines
 * here can outlive the coordinator, so after a wait they look at a QPointer before touching a
 * member.
 */
#include "utilities/coordinator/utilities_coordinator.h"

#include "foundation/account_data/own_data_folder.h"
#include "core/cancellable_sleep.h"
#include "core/error.h"
#include "core/launch.h"
#include "core/signal_or_gone.h"
#include "foundation/localization/localizer.h"
#include "platform/power/login_session_source.h"
#include "utilities/coordinator/capture_failure_text.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/hotkeys/utility_hot_keys.h"
#include "utilities/panels/utility_capture_windows.h"
#include "utilities/recording/recording_service.h"
#include "utilities/selection/capture_selection_controller.h"
#include "utilities/settings/shortcut_recorder.h"
#include "utilities/settings/utilities_settings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <chrono>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcUtilities, "brimvale.Utilities")

void logFailure(std::exception_ptr failure) {
    qCWarning(lcUtilities) << "utility work failed:" << describeCaptureFailure(failure);
}

// The exclusion handler of the capture-window registry: a running recording leaves the new
// panel out before it shows.
QCoro::Task<> applyCaptureWindowExclusions(QPointer<UtilitiesCoordinator> coordinator,
                                           std::vector<std::uint32_t> windowIDs) {
    // The QPointer reads null once the coordinator is destroyed, and the registry then gets a
    // finished task with nothing to wait for. The recorder reference below may be held across the
    // wait because the dependencies outlive the coordinator.
    if (!coordinator) {
        co_return;
    }
    RecordingService& recorder = coordinator->recorder();
    co_await recorder.updateExcludedWindows(std::move(windowIDs));
}

// Gives the plain setter the task shape of `changeStorageRoot`. Being a coroutine, it hands a
// throw from the setter to whoever awaits the task, so both ways of moving the folder fail at the
// same `co_await`.
QCoro::Task<> setStorageRootNow(UtilitiesSettings* settings, QString folder) {
    settings->setStorageRoot(folder);
    co_return;
}

}  // namespace

UtilitiesCoordinator::UtilitiesCoordinator(Dependencies dependencies, QObject* parent)
    : QObject(parent), d_(std::move(dependencies)) {
    if (!d_.changeStorageRoot) {
        // The lambda captures the settings pointer and not `this`, so it needs nothing of the
        // coordinator.
        UtilitiesSettings* settings = d_.settings;
        d_.changeStorageRoot = [settings](QString folder) {
            return setStorageRootNow(settings, std::move(folder));
        };
    }
    installObservers();
    lookForSoundServer();
}

// `shutdown` does its work once, so destroying a coordinator that was already shut down changes
// nothing.
UtilitiesCoordinator::~UtilitiesCoordinator() {
    shutdown();
}

// Two kinds of wiring need two kinds of care. Signal connections name `this` as context and are
// kept in `observers_` for `shutdown` to cut. Plain callbacks know nothing of object lifetime, so
// they hold a QPointer and are cleared by hand.
void UtilitiesCoordinator::installObservers() {
    const QPointer<UtilitiesCoordinator> self(this);
    if (d_.hotKeys != nullptr) {
        d_.hotKeys->onAction = [self](UtilityShortcutAction action) {
            if (self) {
                self->handleShortcutAction(action);
            }
        };
    }
    // The sentence is set before the finish begins; `false` means the part recorded so far is
    // kept. A microphone interruption, below, only sets its sentence and lets the recording go on.
    d_.recorder->onInterruption = [self](const QString& sentence) {
        if (self) {
            self->setMessage(sentence);
            self->finishRecording(false);
        }
    };
    d_.recorder->onMicrophoneInterruption = [self](const QString& sentence) {
        if (self) {
            self->setMessage(sentence);
        }
    };
    d_.captureWindows->setHandler([self](std::vector<std::uint32_t> windowIDs) {
        return applyCaptureWindowExclusions(self, std::move(windowIDs));
    });

    observers_.push_back(
        connect(d_.recorder, &RecordingService::phaseChanged, this, &UtilitiesCoordinator::stateChanged));
    // The lambda carries the value that was signalled, so signing out and in again in quick
    // succession is handled as false, then true, and the sign-out clean-up still happens.
    observers_.push_back(
        connect(d_.account, &UtilitiesAccount::isSignedInChanged, this, [this](bool signedIn) {
            // Each change is handled as a task of its own, after the sender has finished changing.
            QTimer::singleShot(0, this, [this, signedIn] { handleSignedInChanged(signedIn); });
        }));
    // The first look waits for the event loop, so the constructor has returned by then. It reads
    // the flag when it runs; a change queued after it with the same value is dropped by
    // `lastSignedIn_`.
    QTimer::singleShot(0, this, [this] { handleSignedInChanged(d_.account->isSignedIn()); });
    observers_.push_back(connect(d_.settings, &UtilitiesSettings::shortcutsChanged, this,
                                 [this] { QTimer::singleShot(0, this, [this] { refreshHotKeys(); }); }));
    observers_.push_back(connect(&ShortcutRecordingNotifier::instance(),
                                 &ShortcutRecordingNotifier::recordingChanged, this, [this](bool recording) {
                                     // Handled at once, not queued: the shortcuts must be released
                                     // before the user presses the keys to be recorded, or the
                                     // press would trigger the action.
                                     editingShortcut_ = recording;
                                     refreshHotKeys();
                                 }));
    observers_.push_back(connect(d_.captureWindows, &UtilityCaptureWindows::changed, this, [this] {
        launch(d_.recorder->updateExcludedWindows(d_.captureWindows->windowNumbers()), logFailure);
    }));
    // The cast gives null when the process runs a bare QCoreApplication, which has no activation
    // state to follow.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        observers_.push_back(
            connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive || !d_.account->isSignedIn()) {
                    return;
                }
                // An exception must not leave a slot and travel through Qt's event delivery, so a
                // load failure becomes the status sentence.
                try {
                    reloadHistory();
                } catch (...) {
                    setMessage(describeCaptureFailure(std::current_exception()));
                }
            }));
    }
    if (d_.loginSession != nullptr) {
        const auto inactive = [this] { handleSystemBecameInactive(false); };
        observers_.push_back(connect(d_.loginSession, &LoginSessionSource::willSleep, this, inactive));
        observers_.push_back(
            connect(d_.loginSession, &LoginSessionSource::sessionDidResignActive, this, inactive));
        observers_.push_back(connect(d_.loginSession, &LoginSessionSource::screenLocked, this,
                                     [this] { handleSystemBecameInactive(true); }));
    }
}

// Sleep, the session switch and the lock all end the operation and keep the recording. Only the
// lock also ends input sharing.
void UtilitiesCoordinator::handleSystemBecameInactive(bool screenLocked) {
    cancelOperation();
    finishRecording(false);
    if (screenLocked) {
        stopInputSharing();
    }
}

void UtilitiesCoordinator::handleSignedInChanged(bool signedIn) {
    // `lastSignedIn_` starts empty, and an empty optional differs from false as well as from true.
    // The first call therefore passes even when signed out; a second false after it returns here.
    // The `shutDown_` test covers calls queued before the observers were cut.
    if (shutDown_ || lastSignedIn_ == signedIn) {
        return;
    }
    lastSignedIn_ = signedIn;
    try {
        reloadHistory();
        if (const std::optional<QString>& copy = d_.history->recoveredHistoryPath()) {
            // The copy's name without its folder, which is the index's own: the message row shows
            // two lines, and a whole path would push the rest of the sentence out of them.
            setMessage(LocalizedText::tr(
                           "The capture history index was damaged; your saved files are unchanged. The "
                           "damaged index was "
                           "kept beside it as “%@”.",
                           QFileInfo(*copy).fileName()),
                       *copy);
        }
    } catch (...) {
        // A failed load does not stop the rest: the shortcuts and `followSignIn` must still learn
        // the new state, and a sign-out must still close everything.
        setMessage(describeCaptureFailure(std::current_exception()));
    }
    refreshHotKeys();
    if (d_.followSignIn) {
        d_.followSignIn(signedIn);
    }
    if (!signedIn) {
        stopInputSharing();
        cancelOperation();
        d_.panels->closeAll();
        d_.annotation->closeAll();
        finishRecording(false);
    }
}

// The history is given its root and owner only here, so this must run again after a change of
// either one.
void UtilitiesCoordinator::reloadHistory() {
    if (d_.account->isSignedIn()) {
        d_.history->configure(d_.settings->storageRoot(), d_.account->ownerID());
    } else {
        d_.history->clearOwner();
    }
}

void UtilitiesCoordinator::refreshHotKeys() {
    if (d_.hotKeys == nullptr || shutDown_) {
        return;
    }
    const bool enabled = d_.account->isSignedIn() && !editingShortcut_;
    // Called with `enabled` false too, since that call is what takes live shortcuts down on
    // sign-out or while a shortcut is being edited.
    const QStringList errors = d_.hotKeys->registerShortcuts(d_.settings->shortcuts(), enabled);
    if (errors != shortcutErrors_) {
        shortcutErrors_ = errors;
        Q_EMIT stateChanged();
    }
}

void UtilitiesCoordinator::handleShortcutAction(UtilityShortcutAction action) {
    // The switch has no default, so a new action does nothing until it gets a case. Shortcuts pass
    // false for `hidesApplication`.
    switch (action) {
        case UtilityShortcutAction::screenshotArea:
            takeScreenshot(CaptureMode::area, false);
            break;
        case UtilityShortcutAction::screenshotDisplay:
            takeScreenshot(CaptureMode::display, false);
            break;
        case UtilityShortcutAction::screenshotWindow:
            takeScreenshot(CaptureMode::window, false);
            break;
        case UtilityShortcutAction::recordingToggle:
            toggleRecording();
            break;
        case UtilityShortcutAction::recordingPauseResume:
            pauseOrResumeRecording();
            break;
    }
}

// Needs both the flag and an identifier; a signed-in account without a record is refused as well.
// A refusal sets the message and raises the application, so call it in answer to a user's action,
// not as a silent query.
std::optional<QString> UtilitiesCoordinator::requireSignedInOwner() {
    if (d_.account->isSignedIn()) {
        if (std::optional<QString> owner = d_.account->ownerID()) {
            return owner;
        }
    }
    setMessage(QStringLiteral("Sign in to use utilities."));
    d_.desktop->bringToFront();
    return std::nullopt;
}

// For use after each wait, when the account may have changed. With `owner` "a" and "b" now signed
// in it throws, and an account with no identifier compares unequal too. It throws the cancellation
// error, so a changed account ends the work like a cancel.
void UtilitiesCoordinator::ensureOwner(const QString& owner, const CancellationToken& token) const {
    token.throwIfCancelled();
    if (!d_.account->isSignedIn() || d_.account->ownerID() != owner) {
        throw CancellationError();
    }
}

void UtilitiesCoordinator::setMessage(std::optional<QString> message, std::optional<QString> copy) {
    if (!message) {
        if (message_ || messageCopy_) {
            message_.reset();
            messageCopy_.reset();
            Q_EMIT stateChanged();
        }
        return;
    }
    setMessage(LocalizedText::lookedUp(*message), std::move(copy));
}

// `copy` replaces the earlier one even when it is empty, so an ordinary message also withdraws the
// offer to show a file. The same sentence with another copy still counts as a change.
void UtilitiesCoordinator::setMessage(const LocalizedText& message, std::optional<QString> copy) {
    if (message_ == message && messageCopy_ == copy) {
        return;
    }
    message_ = message;
    messageCopy_ = std::move(copy);
    Q_EMIT stateChanged();
}

void UtilitiesCoordinator::revealMessageCopy() {
    if (messageCopy_) {
        d_.desktop->reveal(*messageCopy_);
    }
}

void UtilitiesCoordinator::setBusy(bool busy) {
    if (isBusy_ != busy) {
        isBusy_ = busy;
        Q_EMIT stateChanged();
    }
}

void UtilitiesCoordinator::setCountdown(std::optional<int> countdown) {
    if (countdown_ != countdown) {
        countdown_ = countdown;
        Q_EMIT stateChanged();
    }
}

RecordingPhase UtilitiesCoordinator::recordingPhase() const {
    return d_.recorder->phase();
}

// The caller makes sure that no operation is running: a new source here would leave the earlier
// task with a token `cancelOperation` no longer reaches. `operation` is destroyed when this
// returns, so a lambda passed in should call a coroutine with its values as arguments; a lambda
// that is a coroutine itself would lose its captures at the first wait.
void UtilitiesCoordinator::startOperation(CaptureMode mode,
                                          std::function<QCoro::Task<>(CancellationToken)> operation) {
    mode_ = mode;
    isBusy_ = true;
    message_.reset();
    messageCopy_.reset();
    // A cancelled source stays cancelled, so reusing it would end the new operation at its first
    // check.
    operationCancel_ = CancellationSource();
    // Set before the launch, because a task may run to its end inside that call; set afterwards,
    // the flag would stay true with nothing running.
    operationRunning_ = true;
    Q_EMIT stateChanged();
    launch(operation(operationCancel_.token()), logFailure);
}

void UtilitiesCoordinator::endOperation() {
    d_.panels->closeCountdown();
    countdown_.reset();
    isBusy_ = false;
    operationRunning_ = false;
    Q_EMIT stateChanged();
    // Sent last, so that `finishPendingWork`, which resumes on it, finds the flags already
    // cleared.
    Q_EMIT operationEnded();
}

// Harmless when nothing runs. The token is cancelled first, so a task released from the selection
// or the preparation panel finds it cancelled when it goes on.
void UtilitiesCoordinator::cancelOperation() {
    operationCancel_.cancel();
    d_.selection->cancel();
    d_.panels->finishPreparation(false);
    d_.panels->closeCountdown();
    setCountdown(std::nullopt);
}

// With `seconds` 3 it shows 3, 2 and 1 for a second each, then closes the panel. With 0 the loop
// is skipped and only the closing steps and the last check remain.
QCoro::Task<> UtilitiesCoordinator::runCountdown(int seconds, CancellationToken token) {
    const QPointer<UtilitiesCoordinator> self(this);
    for (int value = seconds; value >= 1; --value) {
        token.throwIfCancelled();
        setCountdown(value);
        d_.panels->showCountdown(value, [self] {
            if (self) {
                self->cancelOperation();
            }
        });
        co_await sleepFor(std::chrono::seconds(1), token);
        // The coordinator may have gone during the sleep, and the next turn would use its members.
        if (!self) {
            throw CancellationError();
        }
    }
    d_.panels->closeCountdown();
    setCountdown(std::nullopt);
    token.throwIfCancelled();
}

void UtilitiesCoordinator::chooseStorageFolder() {
    launch(runChooseStorageFolder(), logFailure);
}

QCoro::Task<> UtilitiesCoordinator::runChooseStorageFolder() {
    const QPointer<UtilitiesCoordinator> self(this);
    const std::optional<QString> folder = co_await d_.desktop->chooseFolder(d_.settings->storageRoot());
    // No folder means the dialog was dismissed, which leaves the setting as it is without an
    // error.
    if (!self || !folder) {
        co_return;
    }
    const QString chosen = *folder;
    if (const QString refusal = ownDataFolderRefusal(chosen); !refusal.isEmpty()) {
        d_.desktop->showError(Localizer::tr("Default storage folder"), refusal);
        co_return;
    }
    try {
        co_await d_.changeStorageRoot(chosen);
        if (!self) {
            co_return;
        }
        // The history still points at the old root until it is configured again. A failure here is
        // shown the same way as a refused move.
        reloadHistory();
    } catch (...) {
        if (!self) {
            co_return;
        }
        d_.desktop->showError(Localizer::tr("Default storage folder"),
                              describeCaptureFailure(std::current_exception()));
    }
}

// The operation has to end first, because the recorder's phase and `finishing_` can change while
// it winds down; they are read only after that wait.
QCoro::Task<> UtilitiesCoordinator::finishPendingWork() {
    cancelOperation();
    if (operationRunning_) {
        const bool came = co_await signalOrGone(this, &UtilitiesCoordinator::operationEnded);
        // False means the coordinator went away during the wait, so no member may be read after
        // it.
        if (!came) {
            co_return;
        }
    }
    // A finish already under way is waited for, not started a second time.
    if (finishing_) {
        co_await signalOrGone(this, &UtilitiesCoordinator::finishingEnded);
    } else if (isActive(d_.recorder->phase())) {
        co_await finishRecordingTask(false);
    }
}

void UtilitiesCoordinator::shutdown() {
    if (shutDown_) {
        return;
    }
    // Set first: disconnecting does not recall timers already queued, and `handleSignedInChanged`
    // and `refreshHotKeys` return early on this flag. A running capture is not awaited here; that
    // is the part of `finishPendingWork`.
    shutDown_ = true;
    stopInputSharing();
    if (d_.hotKeys != nullptr) {
        d_.hotKeys->stop();
    }
    d_.panels->closeAll();
    for (const QMetaObject::Connection& observer : observers_) {
        disconnect(observer);
    }
    observers_.clear();
    // These are plain functions held by objects that outlive the coordinator, so `disconnect` does
    // not reach them.
    d_.recorder->onInterruption = nullptr;
    d_.recorder->onMicrophoneInterruption = nullptr;
    d_.captureWindows->setHandler(nullptr);
}

}  // namespace brimvale
