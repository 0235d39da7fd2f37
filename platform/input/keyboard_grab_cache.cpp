#include "platform/input/keyboard_grab_cache.h"

#include <utility>

namespace brimvale {

KeyboardGrabCache::KeyboardGrabCache(Probe probe, Now now, std::chrono::milliseconds maxAge)
    : probe_(std::move(probe)), now_(std::move(now)), maxAge_(maxAge) {}

bool KeyboardGrabCache::held() {
    const std::lock_guard lock(mutex_);
    const auto now = now_();
    // A clock that went back (a test's, or a reading from the future) counts as stale too.
    if (!readAt_ || now < *readAt_ || now - *readAt_ >= maxAge_) {
        held_ = probe_();
        readAt_ = now;
    }
    return held_;
}

}  // namespace brimvale
