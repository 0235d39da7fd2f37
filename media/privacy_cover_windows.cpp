#include "media/privacy_cover_windows.h"

#include <utility>

namespace brimvale {

PrivacyCoverWindows& PrivacyCoverWindows::shared() {
    static PrivacyCoverWindows covers;
    return covers;
}

void PrivacyCoverWindows::set(std::vector<std::uint32_t> windows) {
    std::scoped_lock lock(mutex_);
    windows_ = std::move(windows);
    ++revision_;
}

std::vector<std::uint32_t> PrivacyCoverWindows::windows() const {
    std::scoped_lock lock(mutex_);
    return windows_;
}

std::uint64_t PrivacyCoverWindows::revision() const {
    std::scoped_lock lock(mutex_);
    return revision_;
}

}  // namespace brimvale
