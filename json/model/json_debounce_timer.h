#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// The wait between an edit and its parse. The model asks for one wait at a time; starting a new
// one replaces the old. Lives on the main thread.
class JSONDebounceTimer {
public:
    virtual ~JSONDebounceTimer() = default;
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fired) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // A single-shot QTimer on the main thread's event loop.
    static std::unique_ptr<JSONDebounceTimer> make();
};

// A timer for tests: nothing fires until the test says so; the last delay asked for is kept.
class ManualDebounceTimer : public JSONDebounceTimer {
public:
    void start(std::chrono::milliseconds delay, std::function<void()> fired) override;
    void stop() override { fired_ = nullptr; }
    bool isActive() const override { return static_cast<bool>(fired_); }

    // Runs the waiting callback, as if its time had come; false when none waits.
    bool fire();
    std::optional<std::chrono::milliseconds> lastDelay() const { return lastDelay_; }
    int starts() const { return starts_; }

private:
    std::function<void()> fired_;
    std::optional<std::chrono::milliseconds> lastDelay_;
    int starts_ = 0;
};

}  // namespace brimvale
