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

    std::vector<DesktopWindow> allWindows() override;
    std::optional<DesktopWindow> readWindow(std::uint32_t window) override;
    bool moveResize(std::uint32_t window, const QRect& frame) override;
    void setMinimised(std::uint32_t window, bool minimised) override;

    void setActive(std::optional<std::uint32_t> window);

    Snapshot state;
    // Minimised windows, which `state.windows` (what is on screen) leaves out, for allWindows().
    std::vector<DesktopWindow> hidden;
    std::vector<std::uint32_t> activations;
};

}  // namespace brimvale
