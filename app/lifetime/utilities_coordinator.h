#pragma once

#include "app/lifetime/recording_service.h"
#include "utilities/model/utility_tool.h"

#include <QObject>

#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

class AccountSession;
class InputSharingSession;

// The settings of the utilities (hot keys, capture options); only handed to the settings window.
class UtilitiesSettings : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
};

// The display-mirroring model behind the tray's display menu.
class DisplayRelayModel : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
};

// Coordinates the capture, recording and panel utilities. The shell asks it whether quitting must
// wait, lets it finish and tears it down, and uses its navigation request to open a tool page.
class UtilitiesCoordinator : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)

public:
    // Made on first use with the shared account session.
    static UtilitiesCoordinator& shared();

    using QObject::QObject;

    virtual bool isBusy() const = 0;
    virtual RecordingService& recorder() = 0;
    // Whether the task that finishes a capture or recording exists.
    virtual bool isFinishing() const = 0;
    virtual UtilitiesSettings& settings() = 0;
    virtual AccountSession& account() = 0;
    virtual DisplayRelayModel& displayRelay() = 0;

    // The input-sharing session: made on first use, kept for the life of the process, stopped on
    // screen lock, sleep, an inactive login session and quit.
    virtual InputSharingSession& sharingSession();
    // Whether input sharing is connected, controlling or controlled; never makes the session.
    bool inputSharingConnected() const;

    // The tool the main window should open next; it clears the request once it has.
    virtual std::optional<UtilityTool> navigationRequest() const = 0;
    virtual void setNavigationRequest(std::optional<UtilityTool> tool) = 0;

    // Cancels a capture in progress, closes its panels and waits for running work and an active
    // recording to be saved.
    virtual QCoro::Task<> prepareForQuit() = 0;
    // At termination: observers, panels, hot keys and input sharing go.
    virtual void teardown() = 0;

Q_SIGNALS:
    void isBusyChanged(bool busy);
    void isFinishingChanged(bool finishing);
    void navigationRequestChanged();
};

class NullMacUtilitiesCoordinator : public UtilitiesCoordinator {
    Q_OBJECT

public:
    using UtilitiesCoordinator::UtilitiesCoordinator;

    bool isBusy() const override { return false; }
    RecordingService& recorder() override { return recorder_; }
    bool isFinishing() const override { return false; }
    UtilitiesSettings& settings() override { return settings_; }
    // The shared account session, reached only when asked for (it opens the keychain).
    AccountSession& account() override;
    DisplayRelayModel& displayRelay() override { return displayRelay_; }
    std::optional<UtilityTool> navigationRequest() const override { return navigationRequest_; }
    void setNavigationRequest(std::optional<UtilityTool> tool) override;
    QCoro::Task<> prepareForQuit() override;
    void teardown() override {}

private:
    NullMacRecordingService recorder_{this};
    UtilitiesSettings settings_{this};
    DisplayRelayModel displayRelay_{this};
    std::optional<UtilityTool> navigationRequest_;
};

}  // namespace brimvale
