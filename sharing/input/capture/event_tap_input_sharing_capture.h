#pragma once

#include "sharing/input/capture/input_sharing_capture.h"
#include "sharing/input/capture/input_sharing_shortcuts.h"
#include "sharing/input/capture/sharing_cursor_parking.h"
#include "sharing/input/capture/sharing_event_tap.h"
#include "sharing/input/capture/sharing_input_state.h"

#include <QTimer>

#include <map>

namespace brimvale {

// The controlling side's capture over an event tap: it decides for each event of this desktop
// whether it stays here or goes to the other computer, watches the shared edge, keeps the local
// pointer parked while forwarding and returns control at the opposite edge, on the return
// shortcut or Ctrl+Alt+Esc. Keys, buttons and modifiers are released on the side that saw their
// press. Main thread.
class EventTapInputSharingCapture : public InputSharingCapture {
public:
    static constexpr std::uint16_t kEscape = 53;
    // The wire's bits for Ctrl+Alt here (this desktop's Ctrl is the wire's command).
    static constexpr std::uint64_t kReturnFlags = InputSharingShortcut::kCommand | InputSharingShortcut::kOption;

    struct Dependencies {
        SharingEventTap* tap = nullptr;
        SharingCursorParking* cursor = nullptr;
        // Posts an event on this desktop; the X11 desktop has no scroll phases to close, so it
        // may do nothing.
        std::function<void(const InputSharingMessage&, QPointF)> postLocalScroll;
        // Seconds on a steady clock, for the drain's grace period.
        std::function<double()> uptime;
    };

    explicit EventTapInputSharingCapture(Dependencies dependencies);
    ~EventTapInputSharingCapture() override;

    std::optional<QString> start(bool includesGestures) override;
    void stop() override;
    std::optional<QString> switchTo(const InputSharingTarget& target) override;
    void returnToLocal(std::optional<QPointF> at) override;
    void recheck() override;
    void removeTap();

    bool isRunning() const override { return isRunning_; }
    bool hasTap() const override { return tap_->isInstalled(); }
    bool isStoppingAfterDrain() const override { return stopAfterDrain_; }

    SharingEdge edge() const override { return edge_; }
    void setEdge(SharingEdge edge) override { edge_ = edge; }
    void clearLastLocalPosition() override { lastLocalPosition_.reset(); }
    const SharingDisplays& localDisplays() const override { return localDisplays_; }
    void setLocalDisplays(const SharingDisplays& displays) override;
    const SharingDisplays& remoteDisplays() const override { return remoteDisplays_; }
    void setRemoteDisplays(const SharingDisplays& displays) override;
    SharingDisplaySlots& remoteDisplaySlots() override { return remoteDisplaySlots_; }
    void setRemoteDisplaySlots(SharingDisplaySlots slots) override { remoteDisplaySlots_ = std::move(slots); }
    QString returnShortcutText() const override { return shortcuts_.controller.displayText(); }
    InputSharingShortcuts& switchShortcuts() override { return shortcuts_; }
    bool isRecordingShortcut() const override { return isRecordingShortcut_; }
    void setRecordingShortcut(bool recording) override;
    bool consumeRecordedPress(std::uint16_t keyCode, std::uint64_t timestamp) override;

    const std::optional<QPointF>& remoteCursor() const { return remoteCursor_; }
    const std::optional<QPointF>& cursorPosition() const { return cursorPosition_; }
    const std::optional<InputSharingPointerDisplay>& pointerDisplay() const { return pointerDisplay_; }
    const SharingInputState& input() const { return input_; }

    static QString permissionText();
    static QString pausedText();

private:
    bool handle(SharingTapEvent& event);
    void tapDisabled();
    bool moveAllowed(const InputEventFields& event);
    bool crossEdge(const SharingTapEvent& event);
    bool forwardMotion(InputSharingMessage& message, std::uint32_t type, const InputEventFields& event);
    void enterForwarding(std::optional<QPointF> wait);
    void endLocalScroll();
    void reportPointerDisplay(std::optional<QPointF> point);
    void drainCheck();
    void stopDrainTimer();
    void drainTick();
    std::set<int> presentSlots() const;
    bool holdsBack(const InputEventFields& fields) const;
    void sendHeldModifiers();


    Dependencies dependencies_;
    SharingEventTap* tap_;
    SharingCursorParking* cursor_;
    SharingInputState input_;
    SharingScrollSequence scroll_;
    QPointF localScrollPosition_;
    std::optional<QPointF> cursorPosition_;
    std::optional<QPointF> remoteCursor_;
    std::optional<QPointF> lastLocalPosition_;
    std::optional<InputSharingPointerDisplay> pointerDisplay_;
    bool stopAfterDrain_ = false;
    bool isRunning_ = false;
    QTimer* drainTimer_ = nullptr;
    std::optional<double> drainIdleSince_;
    SharingDisplays localDisplays_;
    SharingDisplays remoteMainDisplay_;
    SharingDisplaySlots remoteDisplaySlots_;
    SharingDisplays remoteDisplays_;
    SharingEdge edge_ = SharingEdge::right;
    std::map<std::uint16_t, std::uint64_t> recordingPresses_;
    InputSharingShortcuts shortcuts_;
    bool isRecordingShortcut_ = false;
    // Modifier presses kept from the other computer while they may still begin a shortcut of
    // this one, in order; and the modifiers of a shortcut taken here whose releases are kept too.
    std::vector<InputSharingMessage> heldModifiers_;
    std::set<std::uint16_t> withheldModifiers_;
};

}  // namespace brimvale
