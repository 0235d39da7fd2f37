#pragma once

#include "core/cancellation_token.h"
#include "utilities/model/capture_target.h"
#include "utilities/model/utility_capture_item.h"
#include "utilities/panels/panel_screens.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

class AudioInputList;
class CaptureActionsTarget;
class RecordingControlsTarget;
class UtilitiesSettings;
class UtilityCaptureWindows;
class UtilityMediaWindow;
class UtilityPanel;

// The capture tools' small windows: the preview after a capture, the recording controls, the
// countdown, the confirmation before a recording, and the windows that show a saved capture.
// Every panel is in the capture window registry while it exists, so no capture shows it. The
// coordinator makes one and is its only caller. Main thread.
class UtilityFloatingPanels : public QObject {
    Q_OBJECT

public:
    // Runs `action` once after `delay`; calling the function returned cancels it.
    using Schedule = std::function<std::function<void()>(std::chrono::milliseconds delay, std::function<void()> action)>;

    struct Dependencies {
        UtilitiesSettings* settings = nullptr;
        AudioInputList* inputs = nullptr;
        CaptureActionsTarget* captures = nullptr;
        RecordingControlsTarget* recording = nullptr;
        UtilityCaptureWindows* registry = nullptr;  // none: the application's one
        PanelScreens screens = PanelScreens::standard();
        Schedule schedule;  // none: a Qt timer
    };

    static constexpr std::chrono::milliseconds kPreviewLifetime{10000};
    static constexpr QSize kPreviewSize{310, 190};
    static constexpr QSize kControlsSize{390, 76};
    static constexpr QSize kCountdownSize{240, 100};
    static constexpr QSize kPreparationSize{540, 440};

    explicit UtilityFloatingPanels(Dependencies dependencies, QObject* parent = nullptr);
    ~UtilityFloatingPanels() override;

    // Replaces any preview with one of `item`, on the screen of `displayID`, else the screen
    // under the pointer, else the main one. It closes by itself after ten seconds without the
    // pointer on it.
    void showPreview(const UtilityCaptureItem& item, std::optional<std::uint32_t> displayID);
    void closePreview();

    // Replaces any controls with the target display's.
    void showRecordingControls(const CaptureTarget& target);
    void closeRecordingControls();

    // Shows the countdown, or updates its number; `cancel` is its button's action (Escape).
    // Does nothing once `token` is cancelled; a cancellation while the panel waits for the
    // registry closes it instead of showing it.
    QCoro::Task<> showCountdown(int seconds, std::function<void()> cancel, CancellationToken token = {});
    void closeCountdown();

    // Asks the user to confirm a recording of `target`: true on "Start Recording"; false on
    // "Cancel", when a newer confirmation replaces this one, when everything is closed, or when
    // `token` is cancelled. Each confirmation is answered exactly once; a true answer comes once
    // the panel is off the screen and what it covered is drawn again.
    QCoro::Task<bool> confirmRecording(CaptureTarget target, CancellationToken token = {});
    // Closes the confirmation panel and answers the waiting confirmation, if any.
    void finishPreparation(bool confirmed);

    // Opens a window that plays the recording or shows the screenshot.
    void openMediaWindow(const UtilityCaptureItem& item);

    void closeAll();

    // What is shown now, for the coordinator's tests and these.
    UtilityPanel* preview() const { return preview_; }
    UtilityPanel* controls() const { return controls_; }
    UtilityPanel* countdown() const { return countdown_; }
    UtilityPanel* preparation() const { return preparation_; }
    const std::vector<QPointer<UtilityMediaWindow>>& mediaWindows() const { return windows_; }
    bool previewHovered() const { return previewHovered_; }
    bool previewTimerRunning() const { return static_cast<bool>(cancelPreviewTimer_); }

private:
    class Reply;

    UtilityCaptureWindows& registry() const;
    void registerPanel(UtilityPanel* panel);
    void closeSlot(QPointer<UtilityPanel>& slot);
    void schedulePreviewAutoClose();
    void stopPreviewTimer();
    void previewHover(UtilityPanel* panel, bool inside);
    QCoro::Task<> showPreviewAfterExclusion(QPointer<UtilityPanel> panel);
    QCoro::Task<> trashFromPreview(QPointer<UtilityPanel> panel, UtilityCaptureItem item,
                                   std::optional<std::uint32_t> displayID);

    Dependencies dependencies_;
    QPointer<UtilityPanel> preview_;
    std::function<void()> cancelPreviewTimer_;
    bool previewHovered_ = false;
    QPointer<UtilityPanel> controls_;
    QPointer<UtilityPanel> countdown_;
    QPointer<UtilityPanel> preparation_;
    std::shared_ptr<Reply> preparationReply_;
    std::vector<QPointer<UtilityMediaWindow>> windows_;
};

}  // namespace brimvale
