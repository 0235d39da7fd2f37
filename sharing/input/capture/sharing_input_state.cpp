#include "sharing/input/capture/sharing_input_state.h"

#include <algorithm>

namespace brimvale {

namespace {

using Type = InputSharingMessage::EventType;

bool isButtonDown(std::uint32_t type) {
    return type == Type::leftMouseDown || type == Type::rightMouseDown || type == Type::otherMouseDown;
}
bool isButtonUp(std::uint32_t type) {
    return type == Type::leftMouseUp || type == Type::rightMouseUp || type == Type::otherMouseUp;
}
bool isDragged(std::uint32_t type) {
    return type == Type::leftMouseDragged || type == Type::rightMouseDragged || type == Type::otherMouseDragged;
}

}  // namespace

const std::vector<SharingModifierKey>& sharingModifierKeys() {
    static const std::vector<SharingModifierKey> keys = {
        {59, 0x00000001, 0x00040000}, {62, 0x00002000, 0x00040000}, {56, 0x00000002, 0x00020000},
        {60, 0x00000004, 0x00020000}, {55, 0x00000008, 0x00100000}, {54, 0x00000010, 0x00100000},
        {58, 0x00000020, 0x00080000}, {61, 0x00000040, 0x00080000}, {63, 0x00800000, 0x00800000},
    };
    return keys;
}

const SharingModifierKey* sharingModifierKey(std::int64_t keyCode) {
    const auto& keys = sharingModifierKeys();
    const auto found =
        std::find_if(keys.begin(), keys.end(), [keyCode](const SharingModifierKey& key) { return key.keyCode == keyCode; });
    return found == keys.end() ? nullptr : &*found;
}

std::uint16_t SharingInputState::keyCodeOf(const InputEventFields& event) {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(event.keyCode, 0, 65535));
}

std::uint32_t SharingInputState::buttonOf(const InputEventFields& event) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(event.buttonNumber, 0, 4294967295LL));
}

void SharingInputState::Downs::record(const InputEventFields& event) {
    const std::uint32_t type = event.type;
    if (isButtonDown(type)) {
        buttons.insert(buttonOf(event));
    } else if (isButtonUp(type)) {
        buttons.erase(buttonOf(event));
    } else if (type == Type::keyDown) {
        if (event.keyCode != kCapsLock) {
            keys.insert(keyCodeOf(event));
        }
    } else if (type == Type::keyUp) {
        keys.erase(keyCodeOf(event));
    } else if (type == Type::flagsChanged) {
        if (const auto* key = sharingModifierKey(event.keyCode)) {
            if ((event.flags & key->deviceBit) != 0) {
                modifiers.insert(key->keyCode);
            } else {
                modifiers.erase(key->keyCode);
            }
        }
    }
}

void SharingInputState::resync() {
    observed.keys.clear();
    observed.modifiers.clear();
    observed.buttons.clear();
    if (keyIsDown) {
        for (std::uint16_t code = 0; code <= 255; ++code) {
            if (code == kCapsLock || !keyIsDown(code)) {
                continue;
            }
            if (sharingModifierKey(code) != nullptr) {
                observed.modifiers.insert(code);
            } else {
                observed.keys.insert(code);
            }
        }
    }
    if (buttonIsDown) {
        for (std::uint32_t button = 0; button < 32; ++button) {
            if (buttonIsDown(button)) {
                observed.buttons.insert(button);
            }
        }
    }
}

void SharingInputState::refreshObserved() {
    std::erase_if(observed.keys, [this](std::uint16_t code) { return code == kCapsLock || !keyIsDown || !keyIsDown(code); });
    std::erase_if(observed.buttons, [this](std::uint32_t button) { return !buttonIsDown || !buttonIsDown(button); });
    std::erase_if(observed.modifiers, [this](std::uint16_t code) { return !keyIsDown || !keyIsDown(code); });
}

bool SharingInputState::check(Downs& held, InputEventFields& event, bool autorepeatStays) {
    const std::uint32_t type = event.type;
    bool keep = false;
    if (isButtonDown(type)) {
        held.buttons.erase(buttonOf(event));
    } else if (isButtonUp(type)) {
        keep = held.buttons.erase(buttonOf(event)) != 0;
    } else if (isDragged(type)) {
        keep = held.buttons.count(buttonOf(event)) != 0;
    } else if (type == Type::keyDown) {
        const std::uint16_t code = keyCodeOf(event);
        if (held.keys.count(code) != 0) {
            if (event.autorepeat != 0 && autorepeatStays) {
                keep = true;
            } else {
                held.keys.erase(code);
            }
        }
    } else if (type == Type::keyUp) {
        keep = held.keys.erase(keyCodeOf(event)) != 0;
    } else if (type == Type::flagsChanged) {
        const std::uint16_t code = keyCodeOf(event);
        if (held.modifiers.count(code) != 0) {
            held.modifiers.erase(code);
            keep = observed.modifiers.count(code) == 0;
        }
    }
    if (!keep) {
        strip(held.modifiers, event);
    }
    return keep;
}

bool SharingInputState::checkSuppressed(InputEventFields& event) {
    return check(suppressed, event, true);
}

bool SharingInputState::checkLocalAtEntry(InputEventFields& event) {
    return check(localAtEntry, event, true);
}

void SharingInputState::strip(const std::set<std::uint16_t>& modifiers, InputEventFields& event) const {
    std::set<std::uint16_t> remaining;
    std::set_difference(observed.modifiers.begin(), observed.modifiers.end(), modifiers.begin(), modifiers.end(),
                        std::inserter(remaining, remaining.begin()));
    std::uint64_t flags = event.flags;
    for (const std::uint16_t code : modifiers) {
        const auto* key = sharingModifierKey(code);
        if (key == nullptr) {
            continue;
        }
        flags &= ~static_cast<std::uint64_t>(key->deviceBit);
        const bool familyStillHeld = std::any_of(remaining.begin(), remaining.end(), [key](std::uint16_t other) {
            const auto* otherKey = sharingModifierKey(other);
            return otherKey != nullptr && otherKey->familyBit == key->familyBit;
        });
        if (!familyStillHeld) {
            flags &= ~static_cast<std::uint64_t>(key->familyBit);
        }
    }
    event.flags = flags;
}

bool SharingInputState::anySuppressedDown() const {
    const auto keyDown = [this](std::uint16_t code) { return keyIsDown && keyIsDown(code); };
    return std::any_of(suppressed.keys.begin(), suppressed.keys.end(), keyDown) ||
           std::any_of(suppressed.modifiers.begin(), suppressed.modifiers.end(), keyDown) ||
           std::any_of(suppressed.buttons.begin(), suppressed.buttons.end(),
                       [this](std::uint32_t button) { return buttonIsDown && buttonIsDown(button); });
}

void SharingInputState::beginForwarding() {
    localAtEntry = observed;
    forwarded = Downs();
}

void SharingInputState::endForwarding() {
    suppressed.keys.insert(forwarded.keys.begin(), forwarded.keys.end());
    suppressed.buttons.insert(forwarded.buttons.begin(), forwarded.buttons.end());
    suppressed.modifiers.insert(forwarded.modifiers.begin(), forwarded.modifiers.end());
    forwarded = Downs();
    localAtEntry = Downs();
}

bool SharingScrollSequence::accept(const InputSharingMessage& message) {
    const std::uint32_t phase = message.detail & 0xFF;
    const std::uint32_t momentum = (message.detail >> 8) & 0xFF;
    const bool plain = phase == 0 && momentum == 0;
    const bool closing = phase == 8 || momentum == 3;
    if (phase == 1 || phase == 128 || plain) {
        discardingTail_ = false;
    } else if (discardingTail_) {
        if (closing) {
            discardingTail_ = false;
        }
        return false;
    }
    if (closing || plain) {
        last_.reset();
    } else {
        last_ = message;
    }
    return true;
}

std::optional<InputSharingMessage> SharingScrollSequence::finish() {
    if (!last_) {
        return std::nullopt;
    }
    const InputSharingMessage last = *last_;
    last_.reset();
    discardingTail_ = true;
    const std::uint32_t phase = last.detail & 0xFF;
    const std::uint32_t momentum = (last.detail >> 8) & 0xFF;
    if (momentum == 0 && phase == 4) {
        return std::nullopt;
    }
    InputSharingMessage closing;
    closing.type = last.type;
    closing.flags = last.flags;
    closing.code = last.code;
    closing.detail = (last.detail & InputSharingMessage::kContinuousScrollBit) | (momentum != 0 ? 0x300u : 0x8u);
    return closing;
}

}  // namespace brimvale
