#pragma once

#include "foundation/localization/localized_text.h"

#include "core/cancellation_token.h"
#include "utilities/coordinator/annotation_editor_opener.h"
#include "utilities/coordinator/utilities_account.h"
#include "utilities/coordinator/utilities_desktop.h"
#include "utilities/coordinator/utility_panel_presenter.h"
#include "utilities/model/capture_target.h"
#include "utilities/model/recording_types.h"
#include "utilities/model/utility_capture_item.h"
#include "utilities/model/utility_shortcut.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

class CaptureHistoryStore;
class CaptureSelectionController;
class InputSharingSession;
class LoginSessionSource;
class Pasteboard;
class RecordingService;
class ScreenshotService;
class UtilitiesSettings;
class UtilityCaptureWindows;
class UtilityHotKeys;

// Drives the capture utilities for the life of the process: screenshots, recordings, the actions
// on saved captures and the one input-sharing session. It checks the signed-in owner, runs one
// capture operation at a time, follows sign-in, screen lock, sleep and the session switch, keeps
// the global shortcuts registered while someone is signed in, and files what is captured into
// the history. Main thread; every task it starts holds it through a QPointer.
class UtilitiesCoordinator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString message READ messageText NOTIFY stateChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY stateChanged)
    Q_PROPERTY(bool isFinishingRecording READ isFinishingRecording NOTIFY stateChanged)
    Q_PROPERTY(bool inputSharingConnected READ inputSharingConnected NOTIFY stateChanged)

public:
    // Everything it works with; none is owned, all outlive it. Only `hotKeys`, `loginSession`
    // and `inputSharingSession` may be left empty.
    struct Dependencies {
        UtilitiesAccount* account = nullptr;
        UtilitiesSettings* settings = nullptr;
        CaptureHistoryStore* history = nullptr;
        RecordingService* recorder = nullptr;
        CaptureSelectionController* selection = nullptr;
        ScreenshotService* screenshot = nullptr;
        Pasteboard* pasteboard = nullptr;
        UtilityPanelPresenter* panels = nullptr;
        AnnotationEditorOpener* annotation = nullptr;
        UtilitiesDesktop* desktop = nullptr;
        UtilityCaptureWindows* captureWindows = nullptr;
        UtilityHotKeys* hotKeys = nullptr;
        // Screen lock, sleep and the session switch.
        LoginSessionSource* loginSession = nullptr;
        // Made on the first call only, then kept.
        std::function<InputSharingSession&()> inputSharingSession;
        // Told the signed-in state (the current one first): the display relay follows it.
        std::function<void(bool signedIn)> followSignIn;
        // Moves the storage folder (the office and canvas tools follow it); the settings' own
        // setStorageRoot when empty. Throws when the folder is refused.
        std::function<QCoro::Task<>(QString folder)> changeStorageRoot;
    };

    explicit UtilitiesCoordinator(Dependencies dependencies, QObject* parent = nullptr);
    ~UtilitiesCoordinator() override;

    UtilitiesSettings& settings() const { return *d_.settings; }
    CaptureHistoryStore& history() const { return *d_.history; }
    RecordingService& recorder() const { return *d_.recorder; }
    UtilitiesAccount& account() const { return *d_.account; }

    CaptureMode mode() const { return mode_; }
    // In the app language of the moment it is read.
    std::optional<QString> message() const {
        return message_ ? std::optional(message_->text()) : std::nullopt;
    }
    QString messageText() const { return message_ ? message_->text() : QString(); }
    // An English text of the tables is said again in the language shown (other words as they are).
    // With `copy`, a file it names, which the pages offer to show in the file manager (the damaged
    // history index set aside, as every store's damage notice offers).
    void setMessage(std::optional<QString> message, std::optional<QString> copy = std::nullopt);
    void setMessage(const LocalizedText& message, std::optional<QString> copy = std::nullopt);
    const std::optional<QString>& messageCopy() const { return messageCopy_; }
    // Shows the file the status sentence names in the file manager, when it names one.
    void revealMessageCopy();
    bool isBusy() const { return isBusy_; }
    bool isFinishingRecording() const { return finishing_; }
    // Pictures per second of the last recording kept in this run, on average over its length:
    // the movie has new pictures as the screen changes, so this is what it has, not what was asked.
    const std::optional<double>& lastRecordingFrameRate() const { return lastRecordingFrameRate_; }
    const std::optional<int>& countdown() const { return countdown_; }
    const QStringList& shortcutErrors() const { return shortcutErrors_; }
    bool inputSharingConnected() const { return inputSharingConnected_; }
    bool editingShortcut() const { return editingShortcut_; }
    RecordingPhase recordingPhase() const;

    // ---- Screenshots ----
    void takeScreenshot(std::optional<CaptureMode> mode, bool hidesApplication);
    // Files an edited screenshot ("Screenshot Edited") and previews it. Throws the failure,
    // CancellationError when nobody is signed in.
    void saveEditedScreenshot(const QImage& image);

    // ---- Recordings ----
    void startRecording(std::optional<CaptureMode> mode = std::nullopt);
    void toggleRecording();
    void pauseOrResumeRecording();
    void finishRecording(bool discard);
    // Asks whether a sound server answers, and tells the settings (which turn "System audio"
    // off by default while none does). At creation and whenever the recording page shows.
    void lookForSoundServer();

    // ---- Saved captures ----
    void copyCapture(const UtilityCaptureItem& item);
    void openCapture(const UtilityCaptureItem& item);
    void revealCapture(const UtilityCaptureItem& item);
    // Selects the file in the file manager with no checks (the history rows' own action).
    void revealCaptureFile(const UtilityCaptureItem& item);
    bool annotateCapture(const UtilityCaptureItem& item);
    void saveCaptureAs(const UtilityCaptureItem& item);
    QCoro::Task<bool> moveCaptureToTrash(UtilityCaptureItem item);
    void removeMissingRecord(const UtilityCaptureItem& item);
    // A regular file, not a link, at the capture's path.
    static bool isCaptureFilePresent(const UtilityCaptureItem& item);

    // ---- Input sharing ----
    InputSharingSession& inputSharingSession();
    bool hasInputSharingSession() const { return sharingSession_ != nullptr; }
    void stopInputSharing();

    // ---- The rest ----
    void chooseStorageFolder();
    std::optional<QString> requireSignedInOwner();
    void handleShortcutAction(UtilityShortcutAction action);
    // Throws the history's load failure.
    void reloadHistory();
    void refreshHotKeys();
    void cancelOperation();
    // Before quitting: ends the running operation and files a running recording.
    QCoro::Task<> finishPendingWork();
    // At termination, once.
    void shutdown();

Q_SIGNALS:
    // Any published value changed: mode, message, busy, finishing, countdown, shortcut errors,
    // input sharing connected.
    void stateChanged();
    void operationEnded();
    void finishingEnded();

private:
    void installObservers();
    void handleSignedInChanged(bool signedIn);
    void handleSystemBecameInactive(bool screenLocked);
    void startOperation(CaptureMode mode, std::function<QCoro::Task<>(CancellationToken)> operation);
    void endOperation();
    void ensureOwner(const QString& owner, const CancellationToken& token) const;
    QCoro::Task<> runCountdown(int seconds, CancellationToken token);
    QCoro::Task<> runScreenshot(QString owner, CaptureMode mode, bool hide, CancellationToken token);
    QCoro::Task<> runRecordingPreparation(QString owner, CaptureMode mode, CancellationToken token);
    QCoro::Task<> runSoundServerLook();
    QCoro::Task<> runFinishing(bool discard);
    QCoro::Task<> finishRecordingTask(bool discard);
    QCoro::Task<> fileRecoveredMovie(QString path);
    UtilityCaptureItem saveScreenshot(const QImage& image, bool edited);
    void resetRecordingState();
    bool guardCaptureAction(const UtilityCaptureItem& item);
    QCoro::Task<> runSaveCaptureAs(UtilityCaptureItem item);
    QCoro::Task<> runChooseStorageFolder();
    void setBusy(bool busy);
    void setCountdown(std::optional<int> countdown);

    Dependencies d_;
    CaptureMode mode_ = CaptureMode::area;
    std::optional<LocalizedText> message_;
    std::optional<QString> messageCopy_;
    bool isBusy_ = false;
    bool finishing_ = false;
    std::optional<double> lastRecordingFrameRate_;
    std::optional<int> countdown_;
    QStringList shortcutErrors_;
    bool inputSharingConnected_ = false;
    bool editingShortcut_ = false;
    std::optional<bool> lastSignedIn_;
    bool operationRunning_ = false;
    CancellationSource operationCancel_;
    InputSharingSession* sharingSession_ = nullptr;
    std::vector<QMetaObject::Connection> observers_;
    bool shutDown_ = false;

    std::optional<QString> recordingOwner_;
    std::optional<QString> recordingDirectory_;
    std::optional<std::uint32_t> recordingDisplayID_;
    std::optional<QString> processingDirectory_;
};

}  // namespace brimvale
