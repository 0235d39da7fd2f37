#pragma once

#include "sharing/input/protocol/input_sharing_message.h"

#include <QPointF>

#include <cstdint>
#include <functional>

namespace brimvale {

// One input event of this desktop in the wire's terms, as the tap delivers it to the capture.
struct SharingTapEvent {
    InputEventFields fields;
    // Where the pointer was when the event came, in global top-left, y-down coordinates.
    QPointF location;
    // Nanoseconds on the pointer parking's clock.
    std::uint64_t timestamp = 0;
    // The pointer delta exactly as the device moved, before the desktop's acceleration clamps it
    // at a screen edge; when false it was measured from positions and still holds our own warps.
    bool deviceDelta = true;
    double deltaX = 0;
    double deltaY = 0;
};

// Watches every keyboard, pointer and scroll event of the desktop for the capture, and keeps
// them from this desktop's applications while the capture forwards them. Main thread.
class SharingEventTap {
public:
    virtual ~SharingEventTap() = default;

    // False: input cannot be watched on this desktop.
    virtual bool install() = 0;
    virtual void remove() = 0;
    virtual bool isInstalled() const = 0;
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    // While set, this desktop's applications receive none of the input.
    virtual void setSwallowing(bool swallowing) = 0;
    // Another program holds the keyboard for itself (a password prompt, a screen locker).
    virtual bool secureInput() = 0;
    virtual bool keyIsDown(std::uint16_t virtualKey) = 0;
    virtual bool buttonIsDown(std::uint32_t button) = 0;
    // The modifier flags held now, in the wire's bits.
    virtual std::uint64_t currentFlags() = 0;

    // Returns false to swallow the event where the desktop lets a tap do so.
    std::function<bool(SharingTapEvent&)> onEvent;
    // The desktop stopped delivering events to the tap.
    std::function<void()> onDisabled;
};

}  // namespace brimvale
