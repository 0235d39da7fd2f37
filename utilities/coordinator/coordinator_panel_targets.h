#pragma once

#include "utilities/panels/capture_actions_target.h"
#include "utilities/panels/recording_controls_target.h"
#include "utilities/panels/utilities_settings_target.h"

namespace brimvale {

class UtilitiesCoordinator;

// The coordinator as the floating preview and the recent captures strip use it. Lives no
// longer than the coordinator. Main thread.
class CoordinatorCaptureActions : public CaptureActionsTarget {
    Q_OBJECT

public:
    explicit CoordinatorCaptureActions(UtilitiesCoordinator& coordinator, QObject* parent = nullptr);

    std::vector<UtilityCaptureItem> captureItems() const override;
    std::optional<QString> captureOwner() const override;
    void openCapture(const UtilityCaptureItem& item) override;
    void copyCapture(const UtilityCaptureItem& item) override;
    bool annotateCapture(const UtilityCaptureItem& item) override;
    void saveCaptureAs(const UtilityCaptureItem& item) override;
    void revealCapture(const UtilityCaptureItem& item) override;
    void removeMissingRecord(const UtilityCaptureItem& item) override;
    QCoro::Task<bool> moveCaptureToTrash(UtilityCaptureItem item) override;
    QWidget* makeHistoryList(UtilityMediaKind kind, QWidget* parent) override;

private:
    UtilitiesCoordinator& coordinator_;
};

// The coordinator's running recording as the recording controls drive it. Main thread.
class CoordinatorRecordingControls : public RecordingControlsTarget {
    Q_OBJECT

public:
    explicit CoordinatorRecordingControls(UtilitiesCoordinator& coordinator, QObject* parent = nullptr);

    RecordingPhase recordingPhase() const override;
    double recordingElapsed() const override;
    void pauseOrResumeRecording() override;
    void finishRecording(bool discard) override;

private:
    UtilitiesCoordinator& coordinator_;
};

// The coordinator as the utilities settings page asks it. Main thread.
class CoordinatorSettingsTarget : public UtilitiesSettingsTarget {
    Q_OBJECT

public:
    explicit CoordinatorSettingsTarget(UtilitiesCoordinator& coordinator, QObject* parent = nullptr);

    void chooseStorageFolder() override;
    QStringList shortcutErrors() const override;

private:
    UtilitiesCoordinator& coordinator_;
};

}  // namespace brimvale
