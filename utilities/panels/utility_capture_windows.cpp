#include "utilities/panels/utility_capture_windows.h"

#include <algorithm>

namespace brimvale {

UtilityCaptureWindows& UtilityCaptureWindows::shared() {
    static auto* registry = new UtilityCaptureWindows;  // lives until the process ends
    return *registry;
}

void UtilityCaptureWindows::add(QWidget* window) {
    if (window != nullptr && !contains(window)) {
        windows_.emplace_back(window);
        // Before the window shows: a window whose own pixels are kept only from a capture on
        // would start from the screen's, this window over it included.
        if (!pixels_) {
            pixels_ = holdWindowPixels();
        }
    }
    Q_EMIT changed();
}

void UtilityCaptureWindows::remove(QWidget* window) {
    std::erase_if(windows_,
                  [window](const QPointer<QWidget>& held) { return held.isNull() || held == window; });
    if (windows_.empty()) {
        pixels_.reset();  // keeping every window's pixels costs the server memory and copies
    }
    Q_EMIT changed();
}

bool UtilityCaptureWindows::contains(const QWidget* window) const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [window](const QPointer<QWidget>& held) { return held.data() == window; });
}

std::vector<std::uint32_t> UtilityCaptureWindows::windowNumbers() const {
    std::vector<std::uint32_t> numbers;
    for (const QPointer<QWidget>& window : windows_) {
        if (window && window->testAttribute(Qt::WA_WState_Created)) {
            const auto id = static_cast<std::uint32_t>(window->winId());
            if (id >= 1) {
                numbers.push_back(id);
            }
        }
    }
    return numbers;
}

QCoro::Task<> UtilityCaptureWindows::applyExclusions() const {
    if (!handler_) {
        co_return;
    }
    // The handler may be replaced while it runs; the call keeps its own copy.
    const Handler handler = handler_;
    std::vector<std::uint32_t> numbers = windowNumbers();
    co_await handler(std::move(numbers));
}

}  // namespace brimvale
