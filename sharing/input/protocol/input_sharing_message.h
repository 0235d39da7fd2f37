#pragma once

#include "sharing/input/protocol/input_sharing_gesture.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace brimvale {

// Control messages of the input-sharing protocol; the wire type is the value plus 256.
enum class InputSharingControl : std::uint32_t {
    heartbeat = 0,
    capabilities = 1,
    takeControl = 2,
    releaseControl = 3,
    gesture = 4,
    sharesLayout = 5,
    displayLayout = 6,
    takeControlAt = 7,
};

// The fields of one system input event that a message carries, as the capture reads them. The
// event type numbers, fields and flag bits are those of the wire (Quartz numbering); the capture
// translates its own events into them.
struct InputEventFields {
    std::uint32_t type = 0;
    std::uint64_t flags = 0;
    std::int64_t keyCode = 0;
    std::int64_t autorepeat = 0;
    std::int64_t buttonNumber = 0;
    std::int64_t clickState = 0;
    std::int64_t deltaX = 0;
    std::int64_t deltaY = 0;
    std::int64_t scrollPhase = 0;
    std::int64_t momentumPhase = 0;
    bool continuous = false;
    // Axis 1 is vertical, axis 2 horizontal.
    std::int64_t lineDeltaAxis1 = 0;
    std::int64_t lineDeltaAxis2 = 0;
    std::int64_t pointDeltaAxis1 = 0;
    std::int64_t pointDeltaAxis2 = 0;
    // 16.16 fixed point, 1.0 is 65,536.
    std::int64_t fixedDeltaAxis1 = 0;
    std::int64_t fixedDeltaAxis2 = 0;
};

// A scroll-wheel event re-created from a message, for the receiver to post.
struct SharingScrollEvent {
    bool pixels = false;
    std::int32_t wheel1 = 0;  // vertical
    std::int32_t wheel2 = 0;  // horizontal
    std::int32_t lineDeltaAxis1 = 0;
    std::int32_t lineDeltaAxis2 = 0;
    std::int32_t pointDeltaAxis1 = 0;
    std::int32_t pointDeltaAxis2 = 0;
    std::int32_t fixedDeltaAxis1 = 0;
    std::int32_t fixedDeltaAxis2 = 0;
    std::uint32_t scrollPhase = 0;
    std::uint32_t momentumPhase = 0;
};

// One display of a layout record: its frame in whole points and its kind.
struct SharingLayoutDisplay {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    enum class Kind { unknown, builtIn, external } kind = Kind::unknown;
};

// The 40-byte record of every input-sharing message: ten 32-bit words, big-endian on the wire.
// A plain value; any thread.
struct InputSharingMessage {
    static constexpr qsizetype kSize = 40;
    static constexpr std::uint32_t kFlagMask = 0x00FF217F;
    static constexpr std::uint32_t kControlBase = 256;
    static constexpr std::uint32_t kContinuousScrollBit = 0x10000;

    // Input event type numbers of the wire.
    enum EventType : std::uint32_t {
        leftMouseDown = 1,
        leftMouseUp = 2,
        rightMouseDown = 3,
        rightMouseUp = 4,
        mouseMoved = 5,
        leftMouseDragged = 6,
        rightMouseDragged = 7,
        keyDown = 10,
        keyUp = 11,
        flagsChanged = 12,
        scrollWheel = 22,
        otherMouseDown = 25,
        otherMouseUp = 26,
        otherMouseDragged = 27,
    };

    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    std::uint32_t code = 0;
    std::uint32_t detail = 0;
    std::int32_t deltaX = 0;
    std::int32_t deltaY = 0;
    std::int32_t pointDeltaX = 0;
    std::int32_t pointDeltaY = 0;
    std::int32_t fixedDeltaX = 0;
    std::int32_t fixedDeltaY = 0;

    friend bool operator==(const InputSharingMessage&, const InputSharingMessage&) = default;

    QByteArray encoded() const;
    // No message for a wrong length, a type outside the accepted list, or a gesture that does not
    // decode.
    static std::optional<InputSharingMessage> decode(QByteArrayView bytes);

    static InputSharingMessage control(InputSharingControl control, std::uint32_t code = 0);
    static InputSharingMessage fromEvent(const InputEventFields& event);
    static InputSharingMessage fromGesture(const InputSharingGesture& gesture, std::uint64_t flags);
    // Coordinates are truncated toward zero and saturated into the 32-bit range.
    static InputSharingMessage layoutRecord(std::uint32_t index, std::uint32_t count,
                                            const SharingLayoutDisplay& display);
    // One record per display, or the one empty record when there is none.
    static std::vector<InputSharingMessage> layoutRecords(const std::vector<SharingLayoutDisplay>& displays);
    static InputSharingMessage takeControlAt(double x, double y);

    std::optional<InputSharingControl> controlType() const;
    bool isInputEvent() const;
    // The gesture a type-260 message carries, when it decodes.
    std::optional<InputSharingGesture> gesture() const;
    // For scroll-wheel messages.
    SharingScrollEvent scrollEvent() const;

    static bool isAcceptedEventType(std::uint32_t type);
};

}  // namespace brimvale
