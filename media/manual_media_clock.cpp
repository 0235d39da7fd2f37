#include "media/manual_media_clock.h"

#include <qcoro/qcorotimer.h>

namespace brimvale {

namespace {

QCoro::Task<> waitForManualTime(std::shared_ptr<void> keepAlive, const HostClock::TimePoint* now,
                                HostClock::TimePoint end, CancellationToken token) {
    // Looks again at every turn of the event loop: the test moves the time between turns.
    while (*now < end) {
        token.throwIfCancelled();
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    }
    token.throwIfCancelled();
    (void)keepAlive;
}

}  // namespace

ManualMediaClock::ManualMediaClock() : state_(std::make_shared<State>()) {}

HostClock ManualMediaClock::clock() const {
    const std::shared_ptr<State> state = state_;
    return HostClock{
        .now = [state] { return state->now; },
        .sleep =
            [state](std::chrono::milliseconds duration, CancellationToken token) {
                return waitForManualTime(state, &state->now, state->now + duration, token);
            },
    };
}

void ManualMediaClock::advance(std::chrono::milliseconds duration) {
    state_->now += duration;
}

HostClock::TimePoint ManualMediaClock::now() const {
    return state_->now;
}

}  // namespace brimvale
