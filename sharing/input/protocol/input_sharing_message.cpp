/*
 * Packs input events, gestures, display layouts and control signals into one record of ten words,
 * and unpacks them again. The same fields serve every kind of message, so what a word means
 * depends on the type and sometimes on bits in detail. The builders clamp oversized integers and
 * coordinates instead of letting them wrap. On the way back decode decides what is let in, after
 * which controlType, gesture and scrollEvent interpret the fields.
 */
#include "sharing/input/protocol/input_sharing_message.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brimvale {

namespace {

// Times four bytes this must equal kSize, since encoded and decode walk this many words over a
// buffer of kSize bytes.
constexpr int kWordCount = 10;
// One more than the highest InputSharingControl value. A control added to the enum without raising
// this is refused by controlType, and so by decode.
constexpr std::uint32_t kControlCount = 8;

// Negative values become 0 and large ones stop at the top: -4 gives 0 and 5,000,000,000 gives
// 0xFFFFFFFF.
std::uint32_t clampUnsigned(std::int64_t value) {
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

std::int32_t saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Truncation toward zero, saturated; a NaN counts as 0.
std::int32_t truncatePoint(double value) {
    // A NaN fails both range comparisons below and would reach the integer cast, which is
    // undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    // Both 32-bit limits are exact as doubles, so these comparisons are exact too, and the final
    // cast sees only values that fit. Infinities end at the limits as well.
    if (truncated <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(truncated);
}

// The cast drops the upper 32 bits of the captured flags before the mask picks from the rest.
std::uint32_t maskFlags(std::uint64_t flags) {
    return static_cast<std::uint32_t>(flags) & InputSharingMessage::kFlagMask;
}

}  // namespace

bool InputSharingMessage::isAcceptedEventType(std::uint32_t type) {
    switch (type) {
    case keyDown:
    case keyUp:
    case flagsChanged:
    case mouseMoved:
    case leftMouseDown:
    case leftMouseUp:
    case leftMouseDragged:
    case rightMouseDown:
    case rightMouseUp:
    case rightMouseDragged:
    case otherMouseDown:
    case otherMouseUp:
    case otherMouseDragged:
    case scrollWheel:
        return true;
    default:
        return false;
    }
}

// Writes the words in the order decode reads them; the two lists must change together. Signed
// fields keep their bit pattern, so -1 travels as FFFFFFFF and casts back to -1.
QByteArray InputSharingMessage::encoded() const {
    const std::uint32_t words[kWordCount] = {
        type,
        flags,
        code,
        detail,
        static_cast<std::uint32_t>(deltaX),
        static_cast<std::uint32_t>(deltaY),
        static_cast<std::uint32_t>(pointDeltaX),
        static_cast<std::uint32_t>(pointDeltaY),
        static_cast<std::uint32_t>(fixedDeltaX),
        static_cast<std::uint32_t>(fixedDeltaY),
    };
    QByteArray bytes(kSize, Qt::Uninitialized);
    for (int i = 0; i < kWordCount; ++i) {
        qToBigEndian(words[i], bytes.data() + i * 4);
    }
    return bytes;
}

std::optional<InputSharingMessage> InputSharingMessage::decode(QByteArrayView bytes) {
    // Has to come before the loop, which reads all 40 bytes without checking the length again.
    if (bytes.size() != kSize) {
        return std::nullopt;
    }
    std::uint32_t words[kWordCount];
    for (int i = 0; i < kWordCount; ++i) {
        words[i] = qFromBigEndian<std::uint32_t>(bytes.data() + i * 4);
    }
    InputSharingMessage message;
    message.type = words[0];
    // Masked here as well, because these bytes come from the peer and need not have passed through
    // maskFlags.
    message.flags = words[1] & kFlagMask;
    message.code = words[2];
    message.detail = words[3];
    message.deltaX = static_cast<std::int32_t>(words[4]);
    message.deltaY = static_cast<std::int32_t>(words[5]);
    message.pointDeltaX = static_cast<std::int32_t>(words[6]);
    message.pointDeltaY = static_cast<std::int32_t>(words[7]);
    message.fixedDeltaX = static_cast<std::int32_t>(words[8]);
    message.fixedDeltaY = static_cast<std::int32_t>(words[9]);

    // Tested ahead of the general control case, which would let type 260 through without looking
    // at its payload.
    if (message.controlType() == InputSharingControl::gesture) {
        return message.gesture() ? std::optional(message) : std::nullopt;
    }
    if (message.controlType() || isAcceptedEventType(message.type)) {
        return message;
    }
    return std::nullopt;
}

InputSharingMessage InputSharingMessage::control(InputSharingControl control, std::uint32_t code) {
    InputSharingMessage message;
    message.type = kControlBase + static_cast<std::uint32_t>(control);
    message.code = code;
    return message;
}

// Fills only the fields that belong to the event's type and leaves the others at 0, so a movement
// set on a key event is not sent.
InputSharingMessage InputSharingMessage::fromEvent(const InputEventFields& event) {
    InputSharingMessage message;
    message.type = event.type;
    message.flags = maskFlags(event.flags);
    switch (event.type) {
    case keyDown:
    case keyUp:
    case flagsChanged:
        message.code = clampUnsigned(event.keyCode);
        message.detail = clampUnsigned(event.autorepeat);
        break;
    case scrollWheel:
        // Bits 0 to 7 hold the scroll phase, bits 8 to 15 the momentum phase and bit 16 the
        // continuous mark. Phases 0x102 and 3 with continuous set give 0x02 | 0x300 | 0x10000 =
        // 0x10302; the mask keeps an oversized phase out of its neighbour's bits.
        message.detail = (clampUnsigned(event.scrollPhase) & 0xFF) | (clampUnsigned(event.momentumPhase) & 0xFF) << 8 |
                         (event.continuous ? kContinuousScrollBit : 0);
        // The X fields take axis 2, the horizontal one, and the Y fields axis 1. scrollEvent
        // undoes the same crossing.
        message.deltaX = saturate(event.lineDeltaAxis2);
        message.deltaY = saturate(event.lineDeltaAxis1);
        message.pointDeltaX = saturate(event.pointDeltaAxis2);
        message.pointDeltaY = saturate(event.pointDeltaAxis1);
        message.fixedDeltaX = saturate(event.fixedDeltaAxis2);
        message.fixedDeltaY = saturate(event.fixedDeltaAxis1);
        break;
    // Moves, buttons and drags land here. So does a type outside the accepted list: it is still
    // built and encoded, but decode refuses it at the other end.
    default:
        message.code = clampUnsigned(event.buttonNumber);
        message.detail = clampUnsigned(event.clickState);
        message.deltaX = saturate(event.deltaX);
        message.deltaY = saturate(event.deltaY);
        break;
    }
    return message;
}

InputSharingMessage InputSharingMessage::fromGesture(const InputSharingGesture& gesture, std::uint64_t flags) {
    InputSharingMessage message = control(InputSharingControl::gesture);
    message.flags = maskFlags(flags);
    message.code = static_cast<std::uint32_t>(gesture.kind);
    message.detail = static_cast<std::uint32_t>(gesture.phase);
    message.deltaX = static_cast<std::int32_t>(gesture.motion);
    // The fractional values travel as 32-bit patterns in integer fields rather than being rounded,
    // so -0.5 survives the trip. gesture passes the fields to InputSharingGesture::decode in this
    // same order.
    message.deltaY = static_cast<std::int32_t>(InputSharingGesture::bitsOf(gesture.amount));
    message.pointDeltaX = static_cast<std::int32_t>(InputSharingGesture::bitsOf(gesture.velocityX));
    message.pointDeltaY = static_cast<std::int32_t>(InputSharingGesture::bitsOf(gesture.velocityY));
    message.fixedDeltaX = gesture.inverted ? 1 : 0;
    return message;
}

InputSharingMessage InputSharingMessage::layoutRecord(std::uint32_t index, std::uint32_t count,
                                                      const SharingLayoutDisplay& display) {
    InputSharingMessage message = control(InputSharingControl::displayLayout, index);
    message.detail = count;
    // The fraction is dropped, not rounded: 1512.9 becomes 1512 and -1920.7 becomes -1920.
    message.deltaX = truncatePoint(display.x);
    message.deltaY = truncatePoint(display.y);
    message.pointDeltaX = truncatePoint(display.width);
    message.pointDeltaY = truncatePoint(display.height);
    // The wire numbers are spelled out, so reordering the Kind enumerators does not change what is
    // sent.
    switch (display.kind) {
    case SharingLayoutDisplay::Kind::unknown:
        message.fixedDeltaX = 0;
        break;
    case SharingLayoutDisplay::Kind::builtIn:
        message.fixedDeltaX = 1;
        break;
    case SharingLayoutDisplay::Kind::external:
        message.fixedDeltaX = 2;
        break;
    }
    return message;
}

std::vector<InputSharingMessage> InputSharingMessage::layoutRecords(
    const std::vector<SharingLayoutDisplay>& displays) {
    // An empty layout still yields a record, with index and count both 0, so having no displays
    // can be told apart from sending nothing.
    if (displays.empty()) {
        return {control(InputSharingControl::displayLayout)};
    }
    std::vector<InputSharingMessage> records;
    const auto count = static_cast<std::uint32_t>(displays.size());
    for (std::uint32_t index = 0; index < count; ++index) {
        records.push_back(layoutRecord(index, count, displays[index]));
    }
    return records;
}

InputSharingMessage InputSharingMessage::takeControlAt(double x, double y) {
    InputSharingMessage message = control(InputSharingControl::takeControlAt);
    message.deltaX = truncatePoint(x);
    message.deltaY = truncatePoint(y);
    return message;
}

std::optional<InputSharingControl> InputSharingMessage::controlType() const {
    // The accepted types run from 256 to 263. The lower check also keeps the subtraction below
    // from wrapping around.
    if (type < kControlBase || type >= kControlBase + kControlCount) {
        return std::nullopt;
    }
    return static_cast<InputSharingControl>(type - kControlBase);
}

bool InputSharingMessage::isInputEvent() const {
    return isAcceptedEventType(type);
}

std::optional<InputSharingGesture> InputSharingMessage::gesture() const {
    // An empty optional compares unequal to any control, so input events leave here too.
    if (controlType() != InputSharingControl::gesture) {
        return std::nullopt;
    }
    // Any nonzero fixedDeltaX counts as inverted, although fromGesture sends only 0 or 1.
    return InputSharingGesture::decode(code, detail, static_cast<std::uint32_t>(deltaX),
                                       static_cast<std::uint32_t>(deltaY), static_cast<std::uint32_t>(pointDeltaX),
                                       static_cast<std::uint32_t>(pointDeltaY), fixedDeltaX != 0);
}

// Does not check the type; on another kind of message it would read unrelated fields as scroll
// data. The wheel values come from the point deltas when the continuous bit is set and from the
// line deltas otherwise, while both sets are handed on in full.
SharingScrollEvent InputSharingMessage::scrollEvent() const {
    SharingScrollEvent event;
    event.pixels = (detail & kContinuousScrollBit) != 0;
    event.wheel1 = event.pixels ? pointDeltaY : deltaY;
    event.wheel2 = event.pixels ? pointDeltaX : deltaX;
    event.lineDeltaAxis1 = deltaY;
    event.lineDeltaAxis2 = deltaX;
    event.pointDeltaAxis1 = pointDeltaY;
    event.pointDeltaAxis2 = pointDeltaX;
    event.fixedDeltaAxis1 = fixedDeltaY;
    event.fixedDeltaAxis2 = fixedDeltaX;
    event.scrollPhase = detail & 0xFF;
    event.momentumPhase = (detail >> 8) & 0xFF;
    return event;
}

}  // namespace brimvale
