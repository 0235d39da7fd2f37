#include "remote/host/fake_host_clock.h"

#include <qcoro/qcorotimer.h>

namespace brimvale {

namespace {
QCoro::Task<> passFakeTime([[maybe_unused]] std::shared_ptr<void> keepAlive, HostClock::TimePoint* now,
                           std::vector<std::chrono::milliseconds>* waits, std::chrono::milliseconds duration,
                           CancellationToken token) {
    token.throwIfCancelled();
    waits->push_back(duration);
    *now += duration;
    // Yield to the event loop, so a loop of waits lets everything else run between its turns.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    token.throwIfCancelled();
}
}  // namespace

FakeHostClock::FakeHostClock() : state_(std::make_shared<State>()) {}

HostClock FakeHostClock::clock() const {
    const std::shared_ptr<State> state = state_;
    return HostClock{
        .now = [state] { return state->now; },
        .sleep =
            [state](std::chrono::milliseconds duration, CancellationToken token) {
                return passFakeTime(state, &state->now, &state->waits, duration, token);
            },
    };
}

}  // namespace brimvale
