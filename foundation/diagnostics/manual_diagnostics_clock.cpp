/*
 * Keeps simulated time and a sorted map of callbacks in one shared state, which schedule() fills
 * and advance() drains from the front. A timer handle holds only a weak reference to that state
 * and its own map key, so dropping the handle cancels the entry, and a handle that outlives the
 * clock does nothing.
 */
#include "foundation/diagnostics/manual_diagnostics_clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brimvale {

class ManualDiagnosticsClock::ManualTimer final : public DiagnosticsClock::Timer {
public:
    ManualTimer(std::weak_ptr<State> state, std::pair<double, std::uint64_t> key)
        : state_(std::move(state)), key_(key) {}
    ~ManualTimer() override {
        if (auto state = state_.lock()) {
            // Does nothing for a timer that has fired, since advance() has already removed its
            // entry.
            state->timers.erase(key_);
        }
    }

private:
    std::weak_ptr<State> state_;
    std::pair<double, std::uint64_t> key_;
};

ManualDiagnosticsClock::ManualDiagnosticsClock(QDateTime start) : state_(std::make_shared<State>()) {
    state_->wall = start.toUTC();
}

ManualDiagnosticsClock::~ManualDiagnosticsClock() = default;

QDateTime ManualDiagnosticsClock::now() const {
    return state_->wall;
}

double ManualDiagnosticsClock::continuousSeconds() const {
    return state_->continuous;
}

std::unique_ptr<DiagnosticsClock::Timer> ManualDiagnosticsClock::schedule(double seconds,
                                                                          std::function<void()> fire) {
    // Negative, NaN and infinite delays all become 0: the timer is due at the current time but
    // still waits for advance() to run it.
    const double delay = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    const std::pair key{state_->continuous + delay, state_->nextId++};
    state_->timers.emplace(key, std::move(fire));
    return std::make_unique<ManualTimer>(state_, key);
}

void ManualDiagnosticsClock::advance(double seconds) {
    const double end = state_->continuous + std::max(seconds, 0.0);
    // The state is held so that a callback destroying this clock cannot pull it away mid-loop.
    const std::shared_ptr<State> state = state_;
    // The front is looked up afresh on each pass because callbacks may add or cancel entries.
    // Advancing by 5 from 0 with deadlines 1, 3 and 9 steps to 1, then to 3, and leaves 9 pending.
    while (!state->timers.empty() && state->timers.begin()->first.first <= end) {
        auto due = state->timers.begin();
        const double step = due->first.first - state->continuous;
        auto fire = std::move(due->second);
        // The entry goes before the callback runs, so the callback can drop its own handle or
        // schedule anew without touching an iterator in use.
        state->timers.erase(due);
        if (step > 0) {
            state->continuous += step;
            state->wall = state->wall.addMSecs(std::llround(step * 1000));
        }
        fire();
    }
    const double rest = end - state->continuous;
    // A callback that itself calls advance() may have moved time past end already; the clock then
    // stays there instead of going back.
    if (rest > 0) {
        state->continuous = end;
        state->wall = state->wall.addMSecs(std::llround(rest * 1000));
    }
}

void ManualDiagnosticsClock::setWallClock(const QDateTime& now) {
    state_->wall = now.toUTC();
}

int ManualDiagnosticsClock::pendingTimers() const {
    return static_cast<int>(state_->timers.size());
}

}  // namespace brimvale
