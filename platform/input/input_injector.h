#pragma once

#include "platform/input/input_events.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// Posts input into this desktop's event stream as if it came from a keyboard and a mouse. Main
// thread only. Events that cannot be made are dropped without error.
class InputInjector {
public:
    virtual ~InputInjector() = default;

    virtual void postPointer(const PointerEvent& event) = 0;
    virtual void postScroll(const ScrollEvent& event) = 0;
    // A key event aimed at a process first brings a window of that process forward.
    virtual void postKey(const KeyEvent& event) = 0;
    // Where the pointer is now; nothing when that cannot be read.
    virtual std::optional<QPointF> cursorLocation() = 0;
    // The ids of the input devices injected events come from (XInput 2 device ids on X11): a
    // screen guard lets events of these devices through and blocks the others.
    virtual std::vector<std::uint16_t> sessionInputTag() const = 0;
    // "x11-xtest", "fake", "unavailable": for logs.
    virtual QString mechanism() const = 0;
};

// The injector of the X display `displayName` ($DISPLAY when empty): XTest when the server has
// it; otherwise one that drops every event and says why in its mechanism.
std::unique_ptr<InputInjector> makeInputInjector(const QByteArray& displayName = {});

}  // namespace brimvale
