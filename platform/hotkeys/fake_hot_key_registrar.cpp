/*
 * Plays the system's part in memory: a registration is stored unless its combination is in taken
 * or already held, and press looks it up and emits pressed with its id.
 */
#include "platform/hotkeys/fake_hot_key_registrar.h"

#include <algorithm>

namespace brimvale {

std::optional<HotKeyReference> FakeHotKeyRegistrar::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                                   std::uint32_t id) {
    // Counted before the checks, so refused attempts count as well.
    ++registerCalls;
    const Combination combination{keyCode, modifiers};
    const bool held = std::any_of(registrations_.begin(), registrations_.end(),
                                  [&](const auto& entry) { return entry.second.combination == combination; });
    if (held || taken.count(combination) > 0) {
        return std::nullopt;
    }
    const HotKeyReference reference = next_++;
    registrations_.emplace(reference, Registration{combination, id});
    return reference;
}

void FakeHotKeyRegistrar::unregisterHotKey(HotKeyReference reference) {
    ++unregisterCalls;
    // Erasing an unknown reference does nothing, yet the call is counted.
    registrations_.erase(reference);
}

bool FakeHotKeyRegistrar::press(std::uint32_t keyCode, std::uint32_t modifiers) {
    for (const auto& [reference, registration] : registrations_) {
        if (registration.combination == Combination{keyCode, modifiers}) {
            Q_EMIT pressed(registration.id);
            // Leaving right after the signal matters: a slot may change the map being walked.
            return true;
        }
    }
    return false;
}

}  // namespace brimvale
