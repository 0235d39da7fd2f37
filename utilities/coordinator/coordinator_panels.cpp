/*
 * Builds three targets over a coordinator, lends two of them to the floating panels, and points
 * the presenter at those panels. The settings target is only handed out through its getter.
 * Attaching begins with a detach, so a second call replaces the set, and the destructor detaches
 * too.
 */
#include "utilities/coordinator/coordinator_panels.h"

#include "utilities/coordinator/utilities_coordinator.h"
#include "utilities/panels/utility_floating_panels.h"
#include "utilities/panels/utility_panel.h"

namespace brimvale {

CoordinatorPanels::CoordinatorPanels(AudioInputList& inputs) : inputs_(inputs) {}

CoordinatorPanels::~CoordinatorPanels() {
    detach();
}

void CoordinatorPanels::attach(UtilitiesCoordinator& coordinator, UtilityCaptureWindows& registry) {
    detach();
    captures_ = std::make_unique<CoordinatorCaptureActions>(coordinator);
    recording_ = std::make_unique<CoordinatorRecordingControls>(coordinator);
    settingsTarget_ = std::make_unique<CoordinatorSettingsTarget>(coordinator);
    UtilityFloatingPanels::Dependencies parts;
    parts.settings = &coordinator.settings();
    parts.inputs = &inputs_;
    parts.captures = captures_.get();
    parts.recording = recording_.get();
    parts.registry = &registry;
    panels_ = std::make_unique<UtilityFloatingPanels>(std::move(parts));
    presenter_.attach(panels_.get());
}

void CoordinatorPanels::detach() {
    // Cleared first, so the presenter keeps no pointer to panels about to be destroyed.
    presenter_.attach(nullptr);
    // The panels act on the targets, so they go first.
    panels_.reset();
    settingsTarget_.reset();
    recording_.reset();
    captures_.reset();
}

}  // namespace brimvale
