#pragma once

#include "core/cancellation_token.h"
#include "link/wire/key_events.h"
#include "link/wire/relative_mouse_cursor.h"
#include "platform/input/input_injector.h"
#include "remote/host/host_clock.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

struct TolmMessage;

// Turns one controller's pointer, scroll and keyboard input into events of this desktop, with
// the bookkeeping that keeps them coherent: which buttons and keys are down (and for which
// process), click counting, the relative cursor, and letting go of everything at once. One per
// host session, main thread only.
class RemoteInput {
public:
    struct Dependencies {
        // Not owned; outlives this object.
        InputInjector* injector = nullptr;
        HostClock clock = HostClock::system();
        // Whether input may be posted at all; every operation but pointer() and releaseInput()
        // asks it first.
        std::function<bool()> inputAllowed = [] { return true; };
        // The desktop's double-click interval, read at each click; the application's style hints
        // when not given.
        std::function<std::chrono::milliseconds()> doubleClickInterval;
    };

    explicit RemoteInput(Dependencies dependencies);

    // One absolute pointer action ("move", "click", "right", "down", "drag", "up", "rightDown",
    // "rightDrag", "rightUp") at a global point; other actions post nothing.
    void pointer(const QString& action, std::optional<std::int64_t> clickCount, std::uint64_t modifiers,
                 QPointF point);
    // The relative cursor's handling of a "mouse" message inside the session's input frame.
    void relativePointer(const TolmMessage& message, const QRectF& frame);
    void scroll(std::optional<QPointF> at, double dx, double dy);
    void key(std::uint16_t keyCode, HardwareKeyEvent::Phase phase, std::uint64_t modifiers,
             std::optional<std::int32_t> processID);
    // Types text (a key-down carrying the text, then its key-up) into the process or whatever
    // has the focus.
    void typeText(const QString& text, std::optional<std::int32_t> processID);
    // A key-down and key-up of one key with the flags, as a named key of the wire is pressed.
    void pressKey(std::uint16_t keyCode, std::uint64_t modifiers, std::optional<std::int32_t> processID);
    // Lets go of both buttons and every held key.
    void releaseInput();

    // Drags from (fromX, y) to (toX, y) in eight steps 25 ms apart, checking `guard` (which
    // throws to stop) and that `isFrontmost` still holds before each. Throws TolmError, the
    // guard's error or CancellationError; the button is let go whatever happens.
    QCoro::Task<> dragHorizontally(double fromX, double y, double toX, std::function<void()> guard,
                                   std::function<bool()> isFrontmost, CancellationToken cancel);

    bool inputAllowed() const { return inputAllowed_(); }
    RelativeMouseCursor& mouseCursor() { return mouseCursor_; }
    bool pressed() const { return pressed_; }
    bool rightPressed() const { return rightPressed_; }
    // Held keys in the order they went down, with the process each went to.
    const std::vector<std::pair<std::uint16_t, std::optional<std::int32_t>>>& heldKeys() const {
        return heldKeys_;
    }
    QPointF lastPoint() const { return lastPoint_; }

private:
    void post(PointerAction action, QPointF at, std::uint64_t flags, std::int64_t clickState, bool marker);
    std::optional<std::int32_t>* heldProcess(std::uint16_t keyCode);

    InputInjector* injector_;
    HostClock clock_;
    std::function<bool()> inputAllowed_;
    std::function<std::chrono::milliseconds()> doubleClickInterval_;

    bool pressed_ = false;
    bool rightPressed_ = false;
    std::vector<std::pair<std::uint16_t, std::optional<std::int32_t>>> heldKeys_;
    QPointF lastPoint_;
    std::optional<HostClock::TimePoint> lastClick_;  // none: the distant past
    QPointF lastClickPoint_;
    std::int64_t clickCount_ = 1;
    RelativeMouseCursor mouseCursor_;
};

}  // namespace brimvale
