#pragma once

#include "foundation/localization/localized_text.h"

#include "displays/ddc_transport.h"
#include "displays/display_inventory.h"
#include "displays/display_layout_apply.h"
#include "displays/display_mirror_editor.h"
#include "displays/display_mirror_layout.h"
#include "displays/monitor_input.h"
#include "platform/dispatch/serial_queue.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

class DisplayServices;
class I2cBuses;
class UserDefaults;

// Tells the relay model that the screens changed (outputs added, removed or reconfigured) or that
// the computer woke. Signals arrive on the main thread.
class DisplayChangeSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void screensChanged();
    void didWake();
};

// What the relay model works with. The display services are used only on the display queue, the
// adapters only on the monitor queue; both outlive every job that holds them.
struct DisplayRelayServices {
    std::shared_ptr<DisplayServices> displays;
    std::shared_ptr<I2cBuses> buses;
    // The pauses between I2C transfers and between the reads that verify a layout.
    DdcPause ddcPause;
    DisplaySleep displaySleep;
    // The settings of monitor inputs; outlives the model.
    UserDefaults* defaults = nullptr;
    // The screen-change and wake notifications; may be null (nothing triggers a refresh).
    DisplayChangeSource* changes = nullptr;
};

// The one model of display mirroring and monitor input switching: the displays and the layout in
// force, the editor of a new layout, the external monitors with their inputs, and a busy flag
// and a message line for each side. Layouts are read and applied on one serial queue, DDC/CI
// runs on another; results come back to the main thread. Every member is used on the main
// thread only.
class DisplayRelayModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool displayBusy READ displayBusy NOTIFY displayBusyChanged)
    Q_PROPERTY(bool inputBusy READ inputBusy NOTIFY inputBusyChanged)

public:
    static QString customInputKey(const InputMonitor& monitor);
    // Empty for a monitor without a serial.
    static QString recentInputsKey(const InputMonitor& monitor);

    explicit DisplayRelayModel(DisplayRelayServices services, QObject* parent = nullptr);
    ~DisplayRelayModel() override;

    const std::vector<DisplayInfo>& displays() const { return displays_; }
    const std::vector<InputMonitor>& monitors() const { return monitors_; }
    // Why no monitor can be reached, when the I2C adapters themselves are out of reach (the
    // i2c-dev module not loaded, or no permission): what to change, as a sentence. None otherwise.
    const std::optional<QString>& monitorsUnreachableReason() const { return unreachable_; }
    const DisplayMirrorLayout& current() const { return current_; }
    const DisplayMirrorEditor& editor() const { return editor_; }
    bool displayBusy() const { return displayBusy_; }
    bool inputBusy() const { return inputBusy_; }
    // Both in the app language of the moment they are read.
    std::optional<QString> displayMessage() const {
        return displayMessage_ ? std::optional(displayMessage_->text()) : std::nullopt;
    }
    std::optional<QString> inputMessage() const {
        return inputMessage_ ? std::optional(inputMessage_->text()) : std::nullopt;
    }
    const std::optional<InputMonitor>& customInputMonitor() const { return customInputMonitor_; }
    bool isSubscribed() const { return subscribed_; }

    // The screens may set these directly.
    void setEditor(DisplayMirrorEditor editor);
    // A text of the tables given as a QString (a lower layer's English) is said again in the
    // language shown.
    void setDisplayMessage(std::optional<QString> message);
    void setDisplayMessage(std::optional<LocalizedText> message);
    void setInputMessage(std::optional<QString> message);
    void setInputMessage(std::optional<LocalizedText> message);
    void setCustomInputMonitor(std::optional<InputMonitor> monitor);

    // Follows screen changes and wake-ups (once), then refreshes the displays unless a side is busy.
    void start();
    // Stops following screen changes and wake-ups (on sign-out).
    void dropScreenChanges();
    // Reads a new snapshot; `message` becomes the display message when the read succeeds. Asked
    // while the display side is busy, it runs once afterwards (and `message` is dropped).
    void refreshDisplays(std::optional<QString> message = std::nullopt);
    // Puts `wanted` into force when nothing runs, `base` is the layout in force, the same displays
    // take part and some source differs; ignored otherwise.
    void applyLayout(const DisplayMirrorLayout& wanted, const DisplayMirrorLayout& base);
    void applyEditor();
    bool hasPendingChanges() const;
    // Ignored while the display side is busy or when `editor` covers other displays.
    void updateEditor(const DisplayMirrorEditor& editor);
    // Lists the external monitors, publishes them at once, then reads their inputs.
    void refreshMonitors();
    std::vector<MonitorInput> inputOptions(const InputMonitor& monitor) const;
    // Switches `monitor` to `code`; with `remember`, the code also becomes its model's custom input.
    void selectInput(std::uint16_t code, const InputMonitor& monitor, bool remember);
    std::vector<std::uint16_t> recentInputs(const InputMonitor& monitor) const;
    std::optional<std::uint16_t> customInputCode(const InputMonitor& monitor) const;

Q_SIGNALS:
    void displaysChanged();
    void monitorsChanged();
    void currentChanged();
    void editorChanged();
    void displayBusyChanged();
    void inputBusyChanged();
    void displayMessageChanged();
    void inputMessageChanged();
    void customInputMonitorChanged();

private:
    struct Snapshot;
    struct SwitchOutcome;

    void setDisplayBusy(bool busy);
    void setInputBusy(bool busy);
    void takeSnapshot(const Snapshot& snapshot);
    void finishRefresh(const Snapshot& snapshot, const std::optional<QString>& message);
    void finishApply(const std::optional<QString>& failure);
    void publishMonitors(std::vector<InputMonitor> monitors);
    void finishMonitorRefresh(std::vector<InputMonitor> monitors);
    void finishSwitch(const SwitchOutcome& outcome, std::uint16_t code, const InputMonitor& monitor, bool remember,
                      const std::vector<std::uint16_t>& recent);

    DisplayRelayServices services_;
    std::vector<DisplayInfo> displays_;
    std::vector<InputMonitor> monitors_;
    std::optional<QString> unreachable_;
    DisplayMirrorLayout current_;
    DisplayMirrorEditor editor_{DisplayMirrorLayout{}};
    bool displayBusy_ = false;
    bool inputBusy_ = false;
    std::optional<LocalizedText> displayMessage_;
    std::optional<LocalizedText> inputMessage_;
    std::optional<InputMonitor> customInputMonitor_;
    bool subscribed_ = false;
    std::vector<QMetaObject::Connection> screenChanges_;
    bool pendingDisplayRefresh_ = false;
    bool pendingInputRefresh_ = false;
    QHash<InputMonitor::Address, std::vector<std::uint16_t>> recentByConnection_;
    // Declared last: destroyed first, though jobs already queued still run (they hold only
    // shared services and a guarded pointer to the model).
    std::shared_ptr<SerialQueue> displayQueue_;
    std::shared_ptr<SerialQueue> inputQueue_;
};

}  // namespace brimvale
