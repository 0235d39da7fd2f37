#include "remote/host_controller/privacy_tap_mode.h"

#include "link/wire/key_events.h"

namespace brimvale {

PrivacyTapMode PrivacyTapMode::covered(bool canUnlock) {
    PrivacyTapMode mode;
    mode.kind = Kind::covered;
    mode.canUnlock = canUnlock;
    return mode;
}

PrivacyTapMode PrivacyTapMode::draining(QUuid attempt, std::optional<std::int64_t> marker) {
    PrivacyTapMode mode;
    mode.kind = Kind::draining;
    mode.attempt = attempt;
    mode.marker = marker;
    return mode;
}

PrivacyTapMode PrivacyTapMode::password(QRectF bounds, std::uint32_t window, bool focused) {
    PrivacyTapMode mode;
    mode.kind = Kind::password;
    mode.bounds = bounds;
    mode.window = window;
    mode.focused = focused;
    return mode;
}

PrivacyTapMode PrivacyTapMode::system() {
    PrivacyTapMode mode;
    mode.kind = Kind::system;
    return mode;
}

PrivacyTapDecision PrivacyTapMode::decide(const PrivacyTapEvent& event, bool annotated, bool secure) const {
    using Type = PrivacyEventType;
    const Type type = event.type;
    if (kind == Kind::system) {
        return PrivacyTapDecision::pass();
    }
    // A release of the session never stays stuck, whatever the screen is doing.
    const bool release = type == Type::leftMouseUp || type == Type::rightMouseUp || type == Type::keyUp ||
                         (type == Type::flagsChanged && isModifierKeyCode(event.keyCode));
    if (event.own && event.sessionRelease && release) {
        return PrivacyTapDecision::pass();
    }
    switch (kind) {
        case Kind::covered:
            if (event.own) {
                return secure ? PrivacyTapDecision::consume() : PrivacyTapDecision::pass();
            }
            if (type == Type::leftMouseDown || type == Type::rightMouseDown) {
                return canUnlock ? PrivacyTapDecision::requestUnlock() : PrivacyTapDecision::consume();
            }
            if (type == Type::keyDown) {
                return canUnlock && !event.autorepeat ? PrivacyTapDecision::requestUnlock()
                                                      : PrivacyTapDecision::consume();
            }
            return PrivacyTapDecision::consume();
        case Kind::draining:
            if (event.own && type == Type::mouseMoved && marker && event.marker == marker) {
                return annotated ? PrivacyTapDecision::drained(attempt) : PrivacyTapDecision::pass();
            }
            return PrivacyTapDecision::consume();
        case Kind::password: {
            if (event.own) {
                return PrivacyTapDecision::consume();
            }
            if (annotated && event.targetsOtherProcess) {
                return PrivacyTapDecision::consume();
            }
            if (type == Type::keyDown || type == Type::keyUp || type == Type::flagsChanged) {
                return focused && !event.command ? PrivacyTapDecision::pass() : PrivacyTapDecision::consume();
            }
            if (type == Type::scrollWheel || type == Type::gesture || type == Type::magnify) {
                return PrivacyTapDecision::consume();
            }
            // Every remaining type is a pointer move, press, release or drag.
            if (!bounds.contains(event.location)) {
                return PrivacyTapDecision::consume();
            }
            if (!annotated || event.windowUnderPointer == 0 || event.windowUnderPointer == window) {
                return PrivacyTapDecision::pass();
            }
            return PrivacyTapDecision::consume();
        }
        case Kind::system:
            break;
    }
    return PrivacyTapDecision::pass();
}

}  // namespace brimvale
