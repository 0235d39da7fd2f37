#pragma once

#include "utilities/coordinator/coordinator_panel_targets.h"
#include "utilities/coordinator/floating_panel_presenter.h"

#include <memory>

namespace brimvale {

class AudioInputList;
class UtilitiesCoordinator;
class UtilityCaptureWindows;
class UtilityFloatingPanels;

// The floating panels wired to a coordinator both ways: the coordinator shows them through
// `presenter()`, and they act on it through its capture, recording and settings targets. The
// presenter goes into the coordinator's dependencies first; `attach` then makes the panels over
// the finished coordinator. Detach before the coordinator goes. Main thread.
class CoordinatorPanels {
public:
    explicit CoordinatorPanels(AudioInputList& inputs);
    ~CoordinatorPanels();

    UtilityPanelPresenter& presenter() { return presenter_; }
    // The panels register in `registry`, which the coordinator's captures leave out.
    void attach(UtilitiesCoordinator& coordinator, UtilityCaptureWindows& registry);
    void detach();

    // None before `attach`.
    UtilityFloatingPanels* panels() const { return panels_.get(); }
    CaptureActionsTarget* captureActions() const { return captures_.get(); }
    UtilitiesSettingsTarget* settingsTarget() const { return settingsTarget_.get(); }

private:
    AudioInputList& inputs_;
    FloatingPanelPresenter presenter_;
    std::unique_ptr<CoordinatorCaptureActions> captures_;
    std::unique_ptr<CoordinatorRecordingControls> recording_;
    std::unique_ptr<CoordinatorSettingsTarget> settingsTarget_;
    std::unique_ptr<UtilityFloatingPanels> panels_;
};

}  // namespace brimvale
