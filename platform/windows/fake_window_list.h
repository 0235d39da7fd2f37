#pragma once

#include "platform/windows/window_list.h"

namespace brimvale {

// Windows set by a test; `setActive` announces the change as a window manager would.
class FakeWindowList : public WindowList {
    Q_OBJECT

public:
    using WindowList::WindowList;

    Snapshot snapshot() override { return state; }
    void activate(std::uint32_t window) override { activations.push_back(window); }

    void setActive(std::optional<std::uint32_t> window);

    Snapshot state;
    std::vector<std::uint32_t> activations;
};

}  // namespace brimvale
