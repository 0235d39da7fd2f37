#include "platform/windows/fake_window_list.h"

namespace brimvale {

void FakeWindowList::setActive(std::optional<std::uint32_t> window) {
    if (state.activeWindow == window) {
        return;
    }
    state.activeWindow = window;
    Q_EMIT activeWindowChanged(window.value_or(0));
}

}  // namespace brimvale
