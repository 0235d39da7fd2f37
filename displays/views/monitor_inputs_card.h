#pragma once

#include "foundation/controls/relay_page_kit.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace brimvale {

class DisplayRelayModel;
class MonitorInputCodeSheet;
class MonitorInputPads;

// The "Monitor Inputs" card: the input pads of the model's monitors (or a waiting or empty
// text), a spinner while inputs are being read or switched, the last input message, and the
// custom-code sheet whenever the model names a monitor for it.
class MonitorInputsCard : public RelayCard {
    Q_OBJECT

public:
    explicit MonitorInputsCard(DisplayRelayModel& model, QWidget* parent = nullptr);
    ~MonitorInputsCard() override;

    MonitorInputPads* pads() const { return pads_; }
    QLabel* emptyText() const { return empty_; }
    QLabel* message() const { return message_; }
    QProgressBar* spinner() const { return spinner_; }
    MonitorInputCodeSheet* codeSheet() const { return sheet_; }

private:
    void refresh();
    void followCustomInputMonitor();
    bool sheetAvailable() const;

    DisplayRelayModel& model_;
    QProgressBar* spinner_ = nullptr;
    QLabel* empty_ = nullptr;
    MonitorInputPads* pads_ = nullptr;
    QWidget* messageDivider_ = nullptr;
    QLabel* message_ = nullptr;
    QPointer<MonitorInputCodeSheet> sheet_;
};

}  // namespace brimvale
