#pragma once

#include <cstdint>
#include <optional>

namespace brimvale {

// One trackpad gesture as it travels in a gesture message. The desktop here has no gesture
// events to read or post, so gestures are only decoded and checked; the receiver answers that it
// cannot inject them.
struct InputSharingGesture {
    enum class Kind : std::uint32_t {
        rotate = 5,
        magnify = 8,
        navigate = 16,
        smartZoom = 22,
        dockSwipe = 23,
        beginGesture = 61,
        endGesture = 62,
    };
    enum class Phase : std::uint32_t {
        none = 0,
        began = 1,
        changed = 2,
        ended = 4,
        cancelled = 8,
        mayBegin = 128,
    };

    static constexpr float kLimit = 32767.0F;

    Kind kind = Kind::beginGesture;
    Phase phase = Phase::none;
    std::uint32_t motion = 0;
    float amount = 0;
    float velocityX = 0;
    float velocityY = 0;
    bool inverted = false;

    friend bool operator==(const InputSharingGesture&, const InputSharingGesture&) = default;

    // Checks every value: known kind and phase, finite amounts within the limit, a motion word
    // that fits the kind. No gesture when any check fails.
    static std::optional<InputSharingGesture> decode(std::uint32_t kind, std::uint32_t phase,
                                                     std::uint32_t motion, std::uint32_t amountBits,
                                                     std::uint32_t velocityXBits, std::uint32_t velocityYBits,
                                                     bool inverted);

    static std::uint32_t bitsOf(float value);
    static float floatOf(std::uint32_t bits);
};

}  // namespace brimvale
