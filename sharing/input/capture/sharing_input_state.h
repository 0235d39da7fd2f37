#pragma once

#include "sharing/input/protocol/input_sharing_message.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>

namespace brimvale {

// The modifier keys of the wire's key codes with their flag bits.
struct SharingModifierKey {
    std::uint16_t keyCode;
    std::uint32_t deviceBit;
    std::uint32_t familyBit;
};
const SharingModifierKey* sharingModifierKey(std::int64_t keyCode);
const std::vector<SharingModifierKey>& sharingModifierKeys();

// Which keys, modifiers and buttons are down, split by where their press went, so each release
// happens on the computer that saw the press and nothing is released twice. A plain value owned
// by the capture; main thread.
class SharingInputState {
public:
    static constexpr std::uint16_t kCapsLock = 57;

    struct Downs {
        std::set<std::uint16_t> keys;
        std::set<std::uint32_t> buttons;
        std::set<std::uint16_t> modifiers;

        void record(const InputEventFields& event);
        bool isEmpty() const { return keys.empty() && buttons.empty() && modifiers.empty(); }
    };

    std::function<bool(std::uint16_t)> keyIsDown;
    std::function<bool(std::uint32_t)> buttonIsDown;

    Downs observed;
    Downs forwarded;
    Downs localAtEntry;
    Downs suppressed;

    void resync();
    void refreshObserved();
    // True: swallow the event. Otherwise the suppressed modifiers are stripped from its flags.
    bool checkSuppressed(InputEventFields& event);
    // True: deliver the event here instead of forwarding it. Otherwise the modifiers held at
    // entry are stripped from its flags.
    bool checkLocalAtEntry(InputEventFields& event);
    bool anySuppressedDown() const;
    void beginForwarding();
    void endForwarding();

    void strip(const std::set<std::uint16_t>& modifiers, InputEventFields& event) const;

    static std::uint16_t keyCodeOf(const InputEventFields& event);
    static std::uint32_t buttonOf(const InputEventFields& event);

private:
    bool check(Downs& held, InputEventFields& event, bool autorepeatStays);
};

// Follows one scroll gesture so a gesture cut by a hand-over is closed where it started and its
// leftover momentum is not applied on the other side.
class SharingScrollSequence {
public:
    bool accept(const InputSharingMessage& message);
    std::optional<InputSharingMessage> finish();

    bool isDiscardingTail() const { return discardingTail_; }

private:
    std::optional<InputSharingMessage> last_;
    bool discardingTail_ = false;
};

}  // namespace brimvale
