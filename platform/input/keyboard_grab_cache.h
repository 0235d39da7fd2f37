#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace brimvale {

// Whether another client holds the keyboard grab, from a reading at most `maxAge` old. Each
// reading opens a display connection and takes the grab for an instant: too slow for every
// remote keystroke, and a key typed here during that instant would come to us. Thread-safe.
class KeyboardGrabCache {
public:
    using Probe = std::function<bool()>;
    using Now = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::milliseconds kMaxAge{200};

    explicit KeyboardGrabCache(Probe probe, Now now = [] { return std::chrono::steady_clock::now(); },
                               std::chrono::milliseconds maxAge = kMaxAge);

    bool held();

private:
    Probe probe_;
    Now now_;
    std::chrono::milliseconds maxAge_;
    std::mutex mutex_;
    std::optional<std::chrono::steady_clock::time_point> readAt_;
    bool held_ = false;
};

}  // namespace brimvale
