#pragma once

#include "remote/host/host_clock.h"

#include <memory>
#include <vector>

namespace brimvale {

// A clock for tests: time stands still until a wait or the test moves it; every wait returns
// after one turn of the event loop, having moved time by its length (and throws when its token is cancelled).
// The waits are recorded, and how many are still under way, so a test can let them end before
// what they belong to is gone.
class FakeHostClock {
public:
    FakeHostClock();

    HostClock clock() const;
    void advance(std::chrono::milliseconds duration) { state_->now += duration; }
    const std::vector<std::chrono::milliseconds>& waits() const { return state_->waits; }
    // Waits begun and not yet over (a cancelled one ends at its next turn of the event loop).
    int waitsUnderWay() const { return state_->underWay; }

private:
    struct State {
        HostClock::TimePoint now;
        std::vector<std::chrono::milliseconds> waits;
        int underWay = 0;
    };
    std::shared_ptr<State> state_;
};

}  // namespace brimvale
