#pragma once

#include "utilities/coordinator/utility_panel_presenter.h"

namespace brimvale {

class UtilityFloatingPanels;

// The coordinator's panels on this desktop: the floating preview, countdown, preparation,
// controls and media windows. The panels act on the coordinator, so they are attached after it
// is made; until then nothing shows and a recording is not confirmed. Does not own the panels.
// Main thread.
class FloatingPanelPresenter : public UtilityPanelPresenter {
public:
    void attach(UtilityFloatingPanels* panels) { panels_ = panels; }

    void showPreview(const UtilityCaptureItem& item, std::optional<std::uint32_t> displayID) override;
    void showCountdown(int seconds, std::function<void()> cancel) override;
    void closeCountdown() override;
    QCoro::Task<bool> confirmRecording(CaptureTarget target) override;
    void finishPreparation(bool confirmed) override;
    void showRecordingControls(const CaptureTarget& target) override;
    void closeRecordingControls() override;
    void openMediaWindow(const UtilityCaptureItem& item) override;
    void closeAll() override;

private:
    UtilityFloatingPanels* panels_ = nullptr;
};

}  // namespace brimvale
