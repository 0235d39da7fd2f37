#include "remote/host_controller/privacy_cover_keyboard.h"

#include "link/wire/key_events.h"

namespace brimvale {

PrivacyCoverKeyboard::Route PrivacyCoverKeyboard::route(const Key& key, const Situation& situation) {
    using RouteKind = Route::Kind;
    const Route deliver{RouteKind::deliver, std::nullopt};
    const Route swallow{RouteKind::swallow, std::nullopt};
    if (!situation.showing || !situation.consoleAvailable) {
        return deliver;
    }
    const bool unlockRunning = situation.phase != Phase::covered;
    if (key.own && !key.onCover && !unlockRunning && !situation.secure) {
        return deliver;
    }
    if (!key.own) {
        switch (situation.phase) {
            case Phase::covered:
                return key.kind == Key::Kind::down && !key.repeat ? Route{RouteKind::beginUnlock, std::nullopt}
                                                                  : swallow;
            case Phase::prompt: {
                const bool promptFocused = situation.appActive && situation.promptWindowKey && key.onPrompt;
                return promptFocused && !key.command ? deliver : swallow;
            }
            case Phase::draining:
                return swallow;
        }
        return swallow;
    }
    const bool release = (key.sessionRelease && key.kind == Key::Kind::up) ||
                         (key.kind == Key::Kind::flagsChanged && isModifierKeyCode(key.keyCode));
    if (!release && (situation.phase != Phase::covered || situation.secure)) {
        return swallow;
    }
    const bool recorded = pressed_.contains(key.keyCode);
    std::optional<Target> target;
    if (key.kind == Key::Kind::up || (key.kind == Key::Kind::flagsChanged && (release || recorded))) {
        if (const auto it = pressed_.find(key.keyCode); it != pressed_.end()) {
            target = it->second;
            pressed_.erase(it);
        } else {
            target = situation.defaultTarget;
        }
    } else {
        target = recorded ? std::optional<Target>(pressed_.at(key.keyCode)) : situation.defaultTarget;
        if (target) {
            pressed_[key.keyCode] = *target;
        }
    }
    if (!target) {
        return swallow;
    }
    return Route{RouteKind::send, target};
}

}  // namespace brimvale
