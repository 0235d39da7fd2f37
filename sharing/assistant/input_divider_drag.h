#pragma once

#include "sharing/assistant/chatgpt_panels.h"

namespace brimvale {

class InputInjector;

// A divider drag posted through the input injector: the left button pressed at the start, eight
// equal moves 25 ms apart with the check before each, and the button let go (also on failure).
// The host session hands in its own; this one serves where no session runs.
class InputDividerDrag : public DividerDrag {
public:
    explicit InputDividerDrag(InputInjector& input) : input_(input) {}
    QCoro::Task<> drag(QPointF from, QPointF to, std::function<void()> check) override;

private:
    InputInjector& input_;
};

}  // namespace brimvale
