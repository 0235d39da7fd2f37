#include "remote/host_controller/privacy_input_gate.h"

#include "remote/host_controller/privacy_screen.h"

namespace brimvale {

PrivacyInputGate::PrivacyInputGate(InputInjector& inner, std::function<PrivacyScreen*()> screen)
    : inner_(inner), screen_(std::move(screen)) {}

void PrivacyInputGate::postPointer(const PointerEvent& event) {
    const PrivacyScreen* screen = screen_ ? screen_() : nullptr;
    if (screen == nullptr || screen->admitsInjectedPointer(event)) {
        inner_.postPointer(event);
    }
}

void PrivacyInputGate::postScroll(const ScrollEvent& event) {
    const PrivacyScreen* screen = screen_ ? screen_() : nullptr;
    if (screen == nullptr || !screen->isShowing() || screen->phase() == PrivacyScreen::Phase::covered) {
        inner_.postScroll(event);
    }
}

void PrivacyInputGate::postKey(const KeyEvent& event) {
    PrivacyScreen* screen = screen_ ? screen_() : nullptr;
    if (screen == nullptr) {
        inner_.postKey(event);
        return;
    }
    if (const std::optional<KeyEvent> routed = screen->routeInjectedKey(event)) {
        inner_.postKey(*routed);
    }
}

}  // namespace brimvale
