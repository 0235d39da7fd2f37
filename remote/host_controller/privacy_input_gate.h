#pragma once

#include "platform/input/input_injector.h"

#include <functional>

namespace brimvale {

class PrivacyScreen;

// The remote user's input on its way in while the privacy screen may be up: pointer events and
// keystrokes the screen holds back (during an unlock, or while another client holds the keyboard
// for a secret) are dropped; the rest goes to the injector underneath. Main thread.
class PrivacyInputGate : public InputInjector {
public:
    // `screen` returns the privacy screen, or none while there is none.
    PrivacyInputGate(InputInjector& inner, std::function<PrivacyScreen*()> screen);

    void postPointer(const PointerEvent& event) override;
    void postScroll(const ScrollEvent& event) override;
    void postKey(const KeyEvent& event) override;
    std::optional<QPointF> cursorLocation() override { return inner_.cursorLocation(); }
    std::vector<std::uint16_t> sessionInputTag() const override { return inner_.sessionInputTag(); }
    QString mechanism() const override { return inner_.mechanism(); }

private:
    InputInjector& inner_;
    std::function<PrivacyScreen*()> screen_;
};

}  // namespace brimvale
