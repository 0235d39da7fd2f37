/*
 * Each timer holds a single pending callback: start() swaps in a new one, stop() drops it, and
 * both the event-loop timer and the hand-fired one give it out at most once.
 */
#include "json/model/json_debounce_timer.h"

namespace brimvale {
namespace {

class QtDebounceTimer : public JSONDebounceTimer {
public:
    QtDebounceTimer() {
        timer_.setSingleShot(true);
        // The edit's time counts from the keystroke, also across a busy event loop.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The callback is moved out and the member cleared before the call, so a callback that
            // starts the next wait keeps its newly stored successor.
            auto fired = std::move(fired_);
            fired_ = nullptr;
            if (fired) {
                fired();
            }
        });
    }

    void start(std::chrono::milliseconds delay, std::function<void()> fired) override {
        fired_ = std::move(fired);
        timer_.start(delay);
    }
    void stop() override {
        timer_.stop();
        fired_ = nullptr;
    }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> fired_;
};

}  // namespace

std::unique_ptr<JSONDebounceTimer> JSONDebounceTimer::make() {
    return std::make_unique<QtDebounceTimer>();
}

void ManualDebounceTimer::start(std::chrono::milliseconds delay, std::function<void()> fired) {
    fired_ = std::move(fired);
    lastDelay_ = delay;
    ++starts_;
}

bool ManualDebounceTimer::fire() {
    // A second fire() with no start() in between finds nothing here and returns false.
    auto fired = std::move(fired_);
    fired_ = nullptr;
    if (!fired) {
        return false;
    }
    fired();
    return true;
}

}  // namespace brimvale
