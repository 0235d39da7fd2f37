/*
 * Keeps on-screen windows front to back in one list and minimised ones in another, and answers
 * every query and change from those two in memory.
 */
#include "platform/windows/fake_window_list.h"

#include <algorithm>

namespace brimvale {

void FakeWindowList::setActive(std::optional<std::uint32_t> window) {
    if (state.activeWindow == window) {
        return;
    }
    // Stored before the signal, so a slot that takes a snapshot sees the new window.
    state.activeWindow = window;
    Q_EMIT activeWindowChanged(window.value_or(0));
}

// Turns the front-to-back list round: hidden {H} and on-screen {A, B} give H, B, A, with the front
// window last.
std::vector<DesktopWindow> FakeWindowList::allWindows() {
    std::vector<DesktopWindow> result = hidden;
    result.insert(result.end(), state.windows.rbegin(), state.windows.rend());
    return result;
}

std::optional<DesktopWindow> FakeWindowList::readWindow(std::uint32_t window) {
    for (const auto& candidate : allWindows()) {
        if (candidate.id == window) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool FakeWindowList::moveResize(std::uint32_t window, const QRect& frame) {
    for (auto* list : {&state.windows, &hidden}) {
        for (auto& candidate : *list) {
            if (candidate.id == window) {
                candidate.frame = frame;
                return true;
            }
        }
    }
    return false;
}

void FakeWindowList::setMinimised(std::uint32_t window, bool minimised) {
    auto& from = minimised ? state.windows : hidden;
    auto& to = minimised ? hidden : state.windows;
    const auto found =
        std::find_if(from.begin(), from.end(), [&](const DesktopWindow& w) { return w.id == window; });
    // Also the way out when the window is already in the wanted state, since only the opposite
    // list is searched.
    if (found == from.end()) {
        return;
    }
    DesktopWindow moved = *found;
    moved.minimised = minimised;
    from.erase(found);
    if (minimised) {
        to.push_back(moved);
    } else {
        // A restored window comes back in front of all others.
        to.insert(to.begin(), moved);
    }
}

}  // namespace brimvale
