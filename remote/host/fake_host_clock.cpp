#include "remote/host/fake_host_clock.h"

#include "core/cancellable_sleep.h"

namespace brimvale {

namespace {
// Counts a wait as under way for as long as its frame lives, however it ends.
struct WaitUnderWay {
    explicit WaitUnderWay(int* count) : count_(count) { ++*count_; }
    ~WaitUnderWay() { --*count_; }
    WaitUnderWay(const WaitUnderWay&) = delete;
    WaitUnderWay& operator=(const WaitUnderWay&) = delete;

private:
    int* count_;
};

QCoro::Task<> passFakeTime([[maybe_unused]] std::shared_ptr<void> keepAlive, HostClock::TimePoint* now,
                           std::vector<std::chrono::milliseconds>* waits, int* underWay,
                           std::chrono::milliseconds duration, CancellationToken token) {
    token.throwIfCancelled();
    const WaitUnderWay counted(underWay);
    waits->push_back(duration);
    *now += duration;
    // Yield to the event loop, so a loop of waits lets everything else run between its turns; a
    // cancellation ends the yield at the next turn.
    co_await sleepFor(std::chrono::milliseconds(1), token);
}
}  // namespace

FakeHostClock::FakeHostClock() : state_(std::make_shared<State>()) {}

HostClock FakeHostClock::clock() const {
    const std::shared_ptr<State> state = state_;
    return HostClock{
        .now = [state] { return state->now; },
        .sleep =
            [state](std::chrono::milliseconds duration, CancellationToken token) {
                return passFakeTime(state, &state->now, &state->waits, &state->underWay, duration, token);
            },
        .hold = [state](std::chrono::milliseconds duration) { state->now += duration; },
    };
}

}  // namespace brimvale
