#pragma once

#include "remote/host/host_clock.h"

#include <memory>

namespace brimvale {

// A clock for tests of the media side links whose time moves only when the test says: a wait
// ends once advance() has carried the time past its end (or its token is cancelled), while the
// real links under test go on at their own pace. Main thread.
class ManualMediaClock {
public:
    ManualMediaClock();

    HostClock clock() const;
    void advance(std::chrono::milliseconds duration);
    HostClock::TimePoint now() const;

private:
    struct State {
        HostClock::TimePoint now;
    };
    std::shared_ptr<State> state_;
};

}  // namespace brimvale
