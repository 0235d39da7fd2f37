#pragma once

#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace brimvale {

// The kinds of input the privacy screen filters, keyboard and mouse first.
enum class PrivacyEventType {
    keyDown,
    keyUp,
    flagsChanged,
    mouseMoved,
    leftMouseDown,
    leftMouseUp,
    leftMouseDragged,
    rightMouseDown,
    rightMouseUp,
    rightMouseDragged,
    otherMouseDown,
    otherMouseUp,
    otherMouseDragged,
    scrollWheel,
    gesture,
    magnify,
};

// One input event as the filter sees it. `own` marks input of this process: on X, what the
// remote session injects through the XTEST devices.
struct PrivacyTapEvent {
    PrivacyEventType type = PrivacyEventType::mouseMoved;
    bool own = false;
    // The session marks every release it posts, so that a held key or button is always let go.
    bool sessionRelease = false;
    // The marker an unlock attempt posts to learn that the input queued before it is gone.
    std::optional<std::int64_t> marker;
    std::uint16_t keyCode = 0;
    bool autorepeat = false;
    bool command = false;
    QPointF location;
    // The window under the pointer that would take the event; 0 when unknown.
    std::uint32_t windowUnderPointer = 0;
    // The event is addressed to another process.
    bool targetsOtherProcess = false;
};

struct PrivacyTapDecision {
    enum class Kind { pass, consume, requestUnlock, drained };
    Kind kind = Kind::pass;
    QUuid attempt;  // for `drained`

    static PrivacyTapDecision pass() { return {Kind::pass, {}}; }
    static PrivacyTapDecision consume() { return {Kind::consume, {}}; }
    static PrivacyTapDecision requestUnlock() { return {Kind::requestUnlock, {}}; }
    static PrivacyTapDecision drained(QUuid attempt) { return {Kind::drained, attempt}; }
    friend bool operator==(const PrivacyTapDecision&, const PrivacyTapDecision&) = default;
};

// What the privacy screen lets through now:
// - covered: the covers are up; `canUnlock` when a shielded cover could show the prompt;
// - draining: an unlock attempt waits until the input queued before it has gone by;
// - password: the prompt is up in `window` on the display with `bounds`; `focused` when it has
//   the keyboard;
// - system: nothing is filtered (the console is elsewhere, or the screen is down).
struct PrivacyTapMode {
    enum class Kind { covered, draining, password, system };
    Kind kind = Kind::covered;
    bool canUnlock = false;
    QUuid attempt;
    std::optional<std::int64_t> marker;
    QRectF bounds;
    std::uint32_t window = 0;
    bool focused = false;

    static PrivacyTapMode covered(bool canUnlock);
    static PrivacyTapMode draining(QUuid attempt, std::optional<std::int64_t> marker);
    static PrivacyTapMode password(QRectF bounds, std::uint32_t window, bool focused);
    static PrivacyTapMode system();

    friend bool operator==(const PrivacyTapMode&, const PrivacyTapMode&) = default;

    // The filter's rule for one event. `annotated` is the second look at an event, after the
    // system has found its target window and process; `secure` is true when another client holds
    // the keyboard for a password entry.
    PrivacyTapDecision decide(const PrivacyTapEvent& event, bool annotated, bool secure) const;
};

}  // namespace brimvale
