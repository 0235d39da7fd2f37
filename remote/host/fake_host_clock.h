#pragma once

#include "remote/host/host_clock.h"

#include <memory>
#include <vector>

namespace brimvale {

// A clock for tests: time stands still until a wait or the test moves it; every wait returns
// after one turn of the event loop, having moved time by its length (and throws when its token is cancelled).
// The waits are recorded.
class FakeHostClock {
public:
    FakeHostClock();

    HostClock clock() const;
    void advance(std::chrono::milliseconds duration) { state_->now += duration; }
    const std::vector<std::chrono::milliseconds>& waits() const { return state_->waits; }

private:
    struct State {
        HostClock::TimePoint now;
        std::vector<std::chrono::milliseconds> waits;
    };
    std::shared_ptr<State> state_;
};

}  // namespace brimvale
