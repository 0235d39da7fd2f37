#pragma once

#include "sharing/input/capture/sharing_display_slots.h"
#include "sharing/input/capture/sharing_displays.h"
#include "sharing/input/capture/input_sharing_shortcuts.h"
#include "sharing/input/protocol/input_sharing_message.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

namespace brimvale {

// Which display holds the pointer: one of this computer's (by position) or the other's (by slot).
struct InputSharingPointerDisplay {
    bool remote = false;
    int number = 0;

    friend bool operator==(const InputSharingPointerDisplay&, const InputSharingPointerDisplay&) = default;
};

// The controlling side's input capture as the session drives it: it watches this computer's
// pointer reach the chosen edge, parks the pointer, forwards input as messages and returns
// control. Main thread; its actions are called there.
class InputSharingCapture {
public:
    virtual ~InputSharingCapture() = default;

    // Starts watching; forwarding begins when the pointer crosses. A text when it cannot start.
    virtual std::optional<QString> start(bool includesGestures) = 0;
    virtual void stop() = 0;
    virtual std::optional<QString> switchTo(const InputSharingTarget& target) = 0;
    virtual void returnToLocal(std::optional<QPointF> at) = 0;
    virtual void recheck() = 0;

    virtual bool isRunning() const = 0;  // forwarding now
    virtual bool hasTap() const = 0;
    virtual bool isStoppingAfterDrain() const = 0;

    virtual SharingEdge edge() const = 0;
    virtual void setEdge(SharingEdge edge) = 0;
    virtual void clearLastLocalPosition() = 0;
    virtual const SharingDisplays& localDisplays() const = 0;
    virtual void setLocalDisplays(const SharingDisplays& displays) = 0;
    virtual const SharingDisplays& remoteDisplays() const = 0;
    virtual void setRemoteDisplays(const SharingDisplays& displays) = 0;
    virtual SharingDisplaySlots& remoteDisplaySlots() = 0;
    virtual void setRemoteDisplaySlots(SharingDisplaySlots slots) = 0;
    // The text of the shortcut that returns control, for the status line.
    virtual QString returnShortcutText() const = 0;
    virtual InputSharingShortcuts& switchShortcuts() = 0;
    // While a shortcut is being recorded no shortcut switches and the tap notes each key press.
    virtual bool isRecordingShortcut() const = 0;
    virtual void setRecordingShortcut(bool recording) = 0;
    // True when the tap saw this very press while recording; its release then stays here.
    virtual bool consumeRecordedPress(std::uint16_t keyCode, std::uint64_t timestamp) = 0;

    std::function<void(const InputSharingTarget&)> onSwitchShortcut;
    std::function<void(std::optional<InputSharingPointerDisplay>)> onPointerDisplayChange;
    std::function<void(QPointF)> onEnter;
    std::function<void(const InputSharingMessage&)> send;
    std::function<void(std::optional<QString>, std::optional<QPointF>)> onReturn;
};

}  // namespace brimvale
