/*
 * Replays one remote control period on the injector. beginReceiving() reads the display layout,
 * fixes how motion is read and places cursor_; handle() then sorts messages into pointer, keyboard
 * and scroll. Presses and releases update the held sets, and endReceiving() turns whatever is left
 * in them into release events. cursor_ is the one position used for pointer and scroll events, so
 * motion has to update it before an event is built.
 */
#include "sharing/input/capture/input_sharing_receiver.h"

#include <algorithm>

namespace brimvale {

namespace {

using Type = InputSharingMessage::EventType;

// Gives the key under which a button is held in pressedButtons_. Codes of other buttons are
// clamped to 2 to 31, so a message with code 0 or 1 can never overwrite or release the left or
// right button: otherMouseDown with code 1 becomes 2.
std::uint32_t buttonOfType(const InputSharingMessage& message) {
    switch (message.type) {
    case Type::leftMouseDown:
    case Type::leftMouseUp:
    case Type::mouseMoved:
    case Type::leftMouseDragged:
        return 0;
    case Type::rightMouseDown:
    case Type::rightMouseUp:
    case Type::rightMouseDragged:
        return 1;
    default:
        return std::clamp<std::uint32_t>(message.code, 2, 31);
    }
}

// An empty result means there is nothing to post. That covers presses and releases of other
// buttons, which pointer() still records.
std::optional<PointerAction> actionOf(std::uint32_t type) {
    switch (type) {
    case Type::mouseMoved:
        return PointerAction::moved;
    case Type::leftMouseDown:
        return PointerAction::leftDown;
    case Type::leftMouseUp:
        return PointerAction::leftUp;
    case Type::leftMouseDragged:
        return PointerAction::leftDragged;
    case Type::rightMouseDown:
        return PointerAction::rightDown;
    case Type::rightMouseUp:
        return PointerAction::rightUp;
    case Type::rightMouseDragged:
        return PointerAction::rightDragged;
    case Type::otherMouseDragged:
        // The injector has no other buttons: the drag still moves the pointer.
        return PointerAction::moved;
    default:
        return std::nullopt;
    }
}

}  // namespace

InputSharingReceiver::InputSharingReceiver(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}

void InputSharingReceiver::refreshDisplays() {
    if (dependencies_.currentDisplays) {
        displays_ = dependencies_.currentDisplays();
    }
}

void InputSharingReceiver::beginReceiving(std::optional<QPointF> position) {
    // The layout must be fresh before the start point is clamped against it.
    refreshDisplays();
    // The choice holds until the next beginReceiving(): an entry point means later motion carries
    // absolute positions, none means it carries deltas.
    absoluteMotion_ = position.has_value();
    QPointF start;
    if (position) {
        start = *position;
    } else if (const auto location = dependencies_.injector->cursorLocation()) {
        start = *location;
    }
    cursor_ = displays_.clamp(start);
    // Without an entry point only cursor_ is set and no event is posted; the pointer first moves
    // with the first message.
    if (position) {
        dependencies_.injector->postPointer(PointerEvent{PointerAction::moved, cursor_, 0, 1, false});
    }
}

void InputSharingReceiver::handle(const InputSharingMessage& message) {
    switch (message.type) {
    case Type::leftMouseDown:
    case Type::leftMouseUp:
    case Type::rightMouseDown:
    case Type::rightMouseUp:
    case Type::mouseMoved:
    case Type::leftMouseDragged:
    case Type::rightMouseDragged:
    case Type::otherMouseDown:
    case Type::otherMouseUp:
    case Type::otherMouseDragged:
        pointer(message);
        return;
    case Type::keyDown:
    case Type::keyUp:
    case Type::flagsChanged:
        keyboard(message);
        return;
    case Type::scrollWheel:
        if (scroll_.accept(message)) {
            postScroll(message);
        }
        return;
    default:
        // Control messages belong to the session; gestures cannot be posted here.
        return;
    }
}

// State changes come before the action lookup, so a button the injector cannot press still counts
// in isHolding() until its release arrives.
void InputSharingReceiver::pointer(const InputSharingMessage& message) {
    const std::uint32_t button = buttonOfType(message);
    const std::uint32_t type = message.type;
    if (type == Type::mouseMoved || type == Type::leftMouseDragged || type == Type::rightMouseDragged ||
        type == Type::otherMouseDragged) {
        const QPointF target = absoluteMotion_ ? QPointF(message.pointDeltaX, message.pointDeltaY)
                                               : cursor_ + QPointF(message.deltaX, message.deltaY);
        // The clamped position is stored, so movement past an edge does not pile up. From x 100,
        // two steps of -60 give 40 and then 0, and the next step to the right moves the pointer at
        // once.
        cursor_ = displays_.clamp(target);
    } else if (type == Type::leftMouseDown || type == Type::rightMouseDown || type == Type::otherMouseDown) {
        pressedButtons_[button] = ++mouseEventNumber_;
    } else {
        pressedButtons_.erase(button);
    }
    const auto action = actionOf(type);
    if (!action) {
        return;
    }
    const bool release = *action == PointerAction::leftUp || *action == PointerAction::rightUp;
    // Click counts above 3 are posted as 3.
    dependencies_.injector->postPointer(PointerEvent{*action, cursor_, message.flags,
                                                     std::min<std::int64_t>(message.detail, 3), release});
}

void InputSharingReceiver::keyboard(const InputSharingMessage& message) {
    // Dropped before the sets are touched, so such a key is neither posted nor held.
    if (message.code >= 256) {
        return;
    }
    const auto key = static_cast<std::uint16_t>(message.code);
    KeyEvent event;
    event.virtualKey = key;
    event.flags = message.flags;
    if (message.type == Type::keyDown) {
        // A repeated keyDown leaves the set as it was, so one release is enough.
        pressedKeys_.insert(key);
        event.down = true;
        event.autorepeat = message.detail != 0;
    } else if (message.type == Type::keyUp) {
        pressedKeys_.erase(key);
        event.down = false;
        event.releaseMarker = true;
    } else {
        // This message does not say whether the key went down or up. The key's own device bit in
        // the flags tells: set means down. A code that is no known modifier goes out as a release
        // and is not held.
        event.flagsChanged = true;
        const auto* modifier = sharingModifierKey(key);
        event.down = modifier != nullptr && (message.flags & modifier->deviceBit) != 0;
        event.releaseMarker = !event.down;
        if (modifier != nullptr) {
            if (event.down) {
                pressedModifiers_.insert(key);
            } else {
                pressedModifiers_.erase(key);
            }
        }
    }
    dependencies_.injector->postKey(event);
}

void InputSharingReceiver::postScroll(const InputSharingMessage& message) {
    const SharingScrollEvent scroll = message.scrollEvent();
    // A wheel step of -3 lines becomes -30, while pixel scrolls pass unscaled.
    const int scale = scroll.pixels ? 1 : kPixelsPerLine;
    ScrollEvent event;
    event.at = cursor_;
    event.vertical = scroll.wheel1 * scale;
    event.horizontal = scroll.wheel2 * scale;
    if (event.vertical != 0 || event.horizontal != 0) {
        dependencies_.injector->postScroll(event);
    }
}

// Ends an open scroll first, then lets go of keys, modifiers and buttons in that order, so a held
// key comes up before the modifier held with it. The events carry no flags. The sets end empty, so
// a second call has nothing to release.
void InputSharingReceiver::endReceiving() {
    if (const auto closing = scroll_.finish()) {
        postScroll(*closing);
    }
    scroll_ = SharingScrollSequence();
    for (const std::uint16_t key : pressedKeys_) {
        KeyEvent event;
        event.virtualKey = key;
        event.down = false;
        event.releaseMarker = true;
        dependencies_.injector->postKey(event);
    }
    for (const std::uint16_t key : pressedModifiers_) {
        KeyEvent event;
        event.virtualKey = key;
        event.down = false;
        event.flagsChanged = true;
        event.releaseMarker = true;
        dependencies_.injector->postKey(event);
    }
    for (const auto& [button, number] : pressedButtons_) {
        if (button > 1) {
            continue;  // never pressed here: the injector has no other buttons
        }
        dependencies_.injector->postPointer(
            PointerEvent{button == 0 ? PointerAction::leftUp : PointerAction::rightUp, cursor_, 0, 1, true});
    }
    pressedKeys_.clear();
    pressedModifiers_.clear();
    pressedButtons_.clear();
}

}  // namespace brimvale
