/*
 * Lets panels work with the coordinator through three narrow targets: one for captures, one for
 * the running recording and one for settings. Each holds a plain reference, so the coordinator
 * must outlive it. Requests go straight through to the coordinator or its services, and their
 * change signals are chained to the target's own. A panel told of a change reads the new values
 * back through the getters.
 */
#include "utilities/coordinator/coordinator_panel_targets.h"

#include "utilities/coordinator/utilities_coordinator.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/history/capture_history_view.h"
#include "utilities/recording/recording_service.h"

namespace brimvale {

CoordinatorCaptureActions::CoordinatorCaptureActions(UtilitiesCoordinator& coordinator, QObject* parent)
    : CaptureActionsTarget(parent), coordinator_(coordinator) {
    connect(&coordinator_.history(), &CaptureHistoryStore::itemsChanged, this,
            &CaptureActionsTarget::capturesChanged);
}

// Returns a copy of the list, so a panel can go through it while the history changes.
std::vector<UtilityCaptureItem> CoordinatorCaptureActions::captureItems() const {
    return coordinator_.history().items();
}

std::optional<QString> CoordinatorCaptureActions::captureOwner() const {
    return coordinator_.history().ownerID();
}

void CoordinatorCaptureActions::openCapture(const UtilityCaptureItem& item) {
    coordinator_.openCapture(item);
}

void CoordinatorCaptureActions::copyCapture(const UtilityCaptureItem& item) {
    coordinator_.copyCapture(item);
}

bool CoordinatorCaptureActions::annotateCapture(const UtilityCaptureItem& item) {
    return coordinator_.annotateCapture(item);
}

void CoordinatorCaptureActions::saveCaptureAs(const UtilityCaptureItem& item) {
    coordinator_.saveCaptureAs(item);
}

void CoordinatorCaptureActions::revealCapture(const UtilityCaptureItem& item) {
    coordinator_.revealCapture(item);
}

void CoordinatorCaptureActions::removeMissingRecord(const UtilityCaptureItem& item) {
    coordinator_.removeMissingRecord(item);
}

// Not a coroutine itself: it hands back the coordinator's task, and the item is moved into that.
QCoro::Task<bool> CoordinatorCaptureActions::moveCaptureToTrash(UtilityCaptureItem item) {
    return coordinator_.moveCaptureToTrash(std::move(item));
}

// The view works on the coordinator and its history directly, not through this target. Its Qt
// parent owns it; with a null parent the caller does.
QWidget* CoordinatorCaptureActions::makeHistoryList(UtilityMediaKind kind, QWidget* parent) {
    return new CaptureHistoryView(coordinator_, coordinator_.history(), kind, parent);
}

// Three signals end in one, so a listener cannot tell a new phase from a tick of the clock and
// should read both values again.
CoordinatorRecordingControls::CoordinatorRecordingControls(UtilitiesCoordinator& coordinator, QObject* parent)
    : RecordingControlsTarget(parent), coordinator_(coordinator) {
    RecordingService& recorder = coordinator_.recorder();
    connect(&recorder, &RecordingService::phaseChanged, this,
            &RecordingControlsTarget::recordingStateChanged);
    connect(&recorder, &RecordingService::elapsedChanged, this,
            &RecordingControlsTarget::recordingStateChanged);
    // Finishing is the coordinator's own state, beside the recorder's phase.
    connect(&coordinator_, &UtilitiesCoordinator::stateChanged, this,
            &RecordingControlsTarget::recordingStateChanged);
}

RecordingPhase CoordinatorRecordingControls::recordingPhase() const {
    return coordinator_.recordingPhase();
}

// Elapsed time comes from the recorder itself, while the phase is asked of the coordinator.
double CoordinatorRecordingControls::recordingElapsed() const {
    return coordinator_.recorder().elapsed();
}

void CoordinatorRecordingControls::pauseOrResumeRecording() {
    coordinator_.pauseOrResumeRecording();
}

void CoordinatorRecordingControls::finishRecording(bool discard) {
    coordinator_.finishRecording(discard);
}

// The coordinator's signal covers its whole state, so this one also fires when no shortcut error
// has changed. Listeners should compare or redraw from shortcutErrors() and not take it as news of
// an error.
CoordinatorSettingsTarget::CoordinatorSettingsTarget(UtilitiesCoordinator& coordinator, QObject* parent)
    : UtilitiesSettingsTarget(parent), coordinator_(coordinator) {
    connect(&coordinator_, &UtilitiesCoordinator::stateChanged, this,
            &UtilitiesSettingsTarget::shortcutErrorsChanged);
}

void CoordinatorSettingsTarget::chooseStorageFolder() {
    coordinator_.chooseStorageFolder();
}

QStringList CoordinatorSettingsTarget::shortcutErrors() const {
    return coordinator_.shortcutErrors();
}

}  // namespace brimvale
