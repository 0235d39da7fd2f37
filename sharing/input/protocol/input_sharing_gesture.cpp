/*
 * Rebuilds a gesture from the raw 32-bit words of a message. Kind and phase are matched against
 * the known values first, because the meaning of the motion word depends on the kind. The three
 * float words are then reinterpreted and range-checked, and a gesture is returned only if
 * everything passed.
 */
#include "sharing/input/protocol/input_sharing_gesture.h"

#include <bit>
#include <cmath>

namespace brimvale {

namespace {

// Compares numbers before any value becomes a Kind, so an unknown word never turns into an
// enumerator no switch expects. A new kind must be added to this list as well, or it is refused.
std::optional<InputSharingGesture::Kind> kindOf(std::uint32_t value) {
    using Kind = InputSharingGesture::Kind;
    for (const Kind kind : {Kind::rotate, Kind::magnify, Kind::navigate, Kind::smartZoom, Kind::dockSwipe,
                            Kind::beginGesture, Kind::endGesture}) {
        if (static_cast<std::uint32_t>(kind) == value) {
            return kind;
        }
    }
    return std::nullopt;
}

// Matches whole values, not bits: 3 is refused although 1 and 2 are both phases.
std::optional<InputSharingGesture::Phase> phaseOf(std::uint32_t value) {
    using Phase = InputSharingGesture::Phase;
    for (const Phase phase :
         {Phase::none, Phase::began, Phase::changed, Phase::ended, Phase::cancelled, Phase::mayBegin}) {
        if (static_cast<std::uint32_t>(phase) == value) {
            return phase;
        }
    }
    return std::nullopt;
}

// Infinity and NaN are refused, and the limit itself still passes, in both signs.
bool withinLimit(float value) {
    return std::isfinite(value) && std::fabs(value) <= InputSharingGesture::kLimit;
}

// Navigation takes 0 to 15, a dock swipe 1 to 3, and the other kinds carry no motion, so theirs
// must be 0.
bool motionFits(InputSharingGesture::Kind kind, std::uint32_t motion) {
    switch (kind) {
    case InputSharingGesture::Kind::navigate:
        return motion < 16;
    case InputSharingGesture::Kind::dockSwipe:
        return motion >= 1 && motion <= 3;
    default:
        return motion == 0;
    }
}

}  // namespace

// Copies the bit pattern without converting the number: 1.0F becomes 0x3F800000, not 1.
std::uint32_t InputSharingGesture::bitsOf(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

float InputSharingGesture::floatOf(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

std::optional<InputSharingGesture> InputSharingGesture::decode(std::uint32_t kind, std::uint32_t phase,
                                                               std::uint32_t motion, std::uint32_t amountBits,
                                                               std::uint32_t velocityXBits,
                                                               std::uint32_t velocityYBits, bool inverted) {
    const auto decodedKind = kindOf(kind);
    const auto decodedPhase = phaseOf(phase);
    // The order matters: the kind is dereferenced for the motion check only once it is known to
    // exist.
    if (!decodedKind || !decodedPhase || !motionFits(*decodedKind, motion)) {
        return std::nullopt;
    }
    InputSharingGesture gesture;
    gesture.kind = *decodedKind;
    gesture.phase = *decodedPhase;
    gesture.motion = motion;
    gesture.amount = floatOf(amountBits);
    gesture.velocityX = floatOf(velocityXBits);
    gesture.velocityY = floatOf(velocityYBits);
    gesture.inverted = inverted;
    if (!withinLimit(gesture.amount) || !withinLimit(gesture.velocityX) || !withinLimit(gesture.velocityY)) {
        return std::nullopt;
    }
    return gesture;
}

}  // namespace brimvale
