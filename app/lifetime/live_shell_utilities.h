#pragma once

#include "app/lifetime/shell_utilities.h"

#include <memory>

namespace brimvale {

// The application's utilities: the coordinator over this desktop's capture, recording, hot keys,
// clipboard, file manager and login session, made the first time it is asked for (the
// application asks at launch, so the shortcuts are live from the start) and kept for the life of
// the process.
class LiveShellUtilities : public ShellUtilities {
    Q_OBJECT

public:
    LiveShellUtilities();
    ~LiveShellUtilities() override;

    bool isBusy() const override;
    RecordingPhase recordingPhase() const override;
    bool isFinishingRecording() const override;
    AccountSession& account() override;
    UtilitiesCoordinator* coordinator() override;
    void setActivation(std::function<void()> activate) override;
    QWidget* makeSettingsPage(QWidget* parent) override;
    CaptureActionsTarget* captureActions() override;
    InputSharingSession& sharingSession() override;
    bool inputSharingConnected() const override;
    std::optional<UtilityTool> navigationRequest() const override { return navigation_.navigationRequest(); }
    void setNavigationRequest(std::optional<UtilityTool> tool) override {
        navigation_.setNavigationRequest(tool);
    }
    QCoro::Task<> finishPendingWork() override;
    void shutdown() override;

private:
    struct Parts;

    std::unique_ptr<Parts> parts_;
    NullShellUtilities navigation_;
    std::function<void()> activate_;
};

}  // namespace brimvale
