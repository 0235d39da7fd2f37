#pragma once

#include "app/lifetime/display_relay_holder.h"
#include "utilities/model/recording_types.h"
#include "utilities/model/utility_tool.h"

#include <QObject>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace brimvale {

class AccountSession;
class CaptureActionsTarget;
class DisplayRelayModel;
class InputSharingSession;
class UtilitiesCoordinator;

// What the shell asks of the capture utilities: whether quitting must wait, letting them finish
// and shut down, the tool a menu asked to open, and the utilities coordinator itself for the
// pages and the tray menu. The application's one is LiveShellUtilities; windows made without the
// application's objects, and tests, use NullShellUtilities.
class ShellUtilities : public QObject {
    Q_OBJECT

public:
    // Made on first use; its coordinator is made the first time it is asked for.
    static ShellUtilities& shared();

    using QObject::QObject;

    virtual bool isBusy() const = 0;
    virtual RecordingPhase recordingPhase() const = 0;
    virtual bool isFinishingRecording() const = 0;
    virtual AccountSession& account() = 0;
    // None where there is no coordinator (a window made on its own, tests).
    virtual UtilitiesCoordinator* coordinator() { return nullptr; }
    // The coordinator's actions on saved captures, for the recent captures strips; none without
    // a coordinator.
    virtual CaptureActionsTarget* captureActions() { return nullptr; }
    // The utilities settings page over the coordinator's settings; none without a coordinator.
    virtual QWidget* makeSettingsPage(QWidget* parent) {
        Q_UNUSED(parent)
        return nullptr;
    }
    // How the coordinator brings the application forward.
    virtual void setActivation(std::function<void()>) {}

    // The display relay model behind the display settings page and the tray's display menus:
    // made on first use, kept for the life of the process, following sign-in.
    virtual DisplayRelayModel& displayRelay() { return displayRelay_.model(account()); }

    // The input-sharing session: made on first use, kept for the life of the process.
    virtual InputSharingSession& sharingSession();
    // Whether input sharing is connected, controlling or controlled; never makes the session.
    virtual bool inputSharingConnected() const;

    // The tool the main window should open next; it clears the request once it has.
    virtual std::optional<UtilityTool> navigationRequest() const = 0;
    virtual void setNavigationRequest(std::optional<UtilityTool> tool) = 0;

    // Cancels a capture in progress and waits for running work and an active recording to be
    // saved.
    virtual QCoro::Task<> finishPendingWork() = 0;
    // At termination: observers, panels, hot keys and input sharing go.
    virtual void shutdown() = 0;

Q_SIGNALS:
    void navigationRequestChanged();

private:
    DisplayRelayHolder displayRelay_{this};
};

// Navigation only: no capture ever runs.
class NullShellUtilities : public ShellUtilities {
    Q_OBJECT

public:
    using ShellUtilities::ShellUtilities;

    bool isBusy() const override { return false; }
    RecordingPhase recordingPhase() const override { return RecordingPhase::idle; }
    bool isFinishingRecording() const override { return false; }
    // The shared account session, reached only when asked for (it opens the keychain).
    AccountSession& account() override;
    std::optional<UtilityTool> navigationRequest() const override { return navigationRequest_; }
    void setNavigationRequest(std::optional<UtilityTool> tool) override;
    QCoro::Task<> finishPendingWork() override;
    void shutdown() override {}

private:
    std::optional<UtilityTool> navigationRequest_;
};

}  // namespace brimvale
