#pragma once

#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>

namespace brimvale {

// The input a remote controller makes this desktop receive, in the wire's terms: points in global
// desktop coordinates (origin at the top left of the whole screen area), wire key codes and
// modifier flags. A backend turns them into its system's events.

enum class PointerAction { moved, leftDown, leftUp, leftDragged, rightDown, rightUp, rightDragged };

struct PointerEvent {
    PointerAction action = PointerAction::moved;
    QPointF at;
    std::uint64_t flags = 0;
    // 1 for a single click, 2 for the second of a double click, 3 for a triple click.
    std::int64_t clickState = 1;
    // Set on everything that lets go of something, so that a screen guard blocking local input
    // still lets a remote release through.
    bool releaseMarker = false;

    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

// Scroll amounts in pixels; positive vertical scrolls up, positive horizontal scrolls left.
struct ScrollEvent {
    std::optional<QPointF> at;
    std::int32_t vertical = 0;
    std::int32_t horizontal = 0;

    friend bool operator==(const ScrollEvent&, const ScrollEvent&) = default;
};

struct KeyEvent {
    std::uint16_t virtualKey = 0;
    bool down = true;
    // A modifier key: it changes the held modifiers rather than typing.
    bool flagsChanged = false;
    // A key-down of a key already held.
    bool autorepeat = false;
    std::uint64_t flags = 0;
    bool releaseMarker = false;
    // When not empty, the key-down types this text whatever key it names; its key-up does nothing.
    QString text;
    // The process the key is meant for; none for whatever has the keyboard focus.
    std::optional<std::int32_t> processID;

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace brimvale
