#pragma once

#include "foundation/controls/relay_page_kit.h"

class QLabel;

namespace brimvale {

class DisplayModeControls;
class DisplayRelayModel;
class MonitorInputsCard;

// The "Display Settings" page: the display card, where a mirror layout is chosen and applied,
// and the monitor inputs card, with "Refresh" in the header. Coming on screen starts the model.
class DisplayRelayWorkspace : public RelayWorkspacePage {
    Q_OBJECT

public:
    explicit DisplayRelayWorkspace(DisplayRelayModel& model, QWidget* parent = nullptr);

    RelayButton* refreshButton() const { return refresh_; }
    DisplayModeControls* modeControls() const { return controls_; }
    QLabel* displayMessage() const { return message_; }
    QWidget* applyRow() const { return applyRow_; }
    RelayButton* applyButton() const { return apply_; }
    RelayButton* cancelButton() const { return cancel_; }
    MonitorInputsCard* inputsCard() const { return inputs_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    DisplayRelayModel& model_;
    RelayButton* refresh_ = nullptr;
    DisplayModeControls* controls_ = nullptr;
    QLabel* message_ = nullptr;
    QWidget* applyDivider_ = nullptr;
    QWidget* applyRow_ = nullptr;
    RelayButton* apply_ = nullptr;
    RelayButton* cancel_ = nullptr;
    MonitorInputsCard* inputs_ = nullptr;
};

}  // namespace brimvale
