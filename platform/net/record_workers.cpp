/*
 * Spreads a burst of indexed jobs over the calling thread and a fixed set of helpers. forEach()
 * publishes the burst under a lock, wakes the helpers and works on lane 0 itself, while all lanes
 * claim indexes from one shared atomic counter. It returns once the counter has run out and the
 * last helper inside has left.
 */
#include "platform/net/record_workers.h"

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>

namespace brimvale {
namespace {

// Helpers for the cores this process may run on: none on one or two (the peer and the rest of
// the program need them), one on up to five, two beyond.
std::size_t helpersForThisMachine() {
    if (const char* forced = std::getenv("BRIMVALE_AB_HELPERS")) {
        return static_cast<std::size_t>(std::atoi(forced));
    }
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores)
                                                                      : static_cast<int>(std::thread::hardware_concurrency());
    if (count <= 2) {
        return 0;
    }
    return count <= 5 ? 1 : 2;
}

}  // namespace

struct RecordWorkers::State {
    std::mutex burstLock;  // one burst at a time
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable finished;
    std::uint64_t burst = 0;
    bool stopping = false;
    const std::function<void(std::size_t, std::size_t)>* job = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    std::size_t helpersInside = 0;
    std::vector<std::thread> helpers;

    void work(std::size_t lane) {
        // Each index is claimed by one fetch_add, so no job runs twice. Every lane leaves on its
        // first index past the end: 17 jobs on four lanes can leave next at 21.
        for (std::size_t index = next.fetch_add(1); index < count; index = next.fetch_add(1)) {
            (*job)(index, lane);
        }
    }

    // A helper that wakes once every job is taken stays out: the caller never waits for a
    // wake-up that brought no help.
    void help(std::size_t lane) {
        // Matches the initial burst number, so a helper that starts before the first burst sleeps,
        // and one that starts after it was published goes straight in.
        std::uint64_t seen = 0;
        std::unique_lock guard(lock);
        for (;;) {
            wake.wait(guard, [&] { return stopping || burst != seen; });
            if (stopping) {
                return;
            }
            seen = burst;
            if (next.load() >= count) {
                continue;
            }
            // Counted under the lock before it is released, so the caller cannot see zero while
            // this helper is about to claim a job.
            ++helpersInside;
            guard.unlock();
            work(lane);
            guard.lock();
            if (--helpersInside == 0) {
                finished.notify_one();
            }
        }
    }
};

RecordWorkers& RecordWorkers::shared() {
    static RecordWorkers workers(helpersForThisMachine());
    return workers;
}

RecordWorkers::RecordWorkers(std::size_t helpers) : state_(std::make_unique<State>()) {
    for (std::size_t lane = 1; lane <= helpers; ++lane) {
        // The raw pointer stays valid because the destructor joins every helper before state_ is
        // freed.
        state_->helpers.emplace_back([state = state_.get(), lane] { state->help(lane); });
    }
}

RecordWorkers::~RecordWorkers() {
    {
        std::scoped_lock guard(state_->lock);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    for (std::thread& helper : state_->helpers) {
        helper.join();
    }
}

std::size_t RecordWorkers::lanes() const {
    return state_->helpers.size() + 1;
}

void RecordWorkers::forEach(std::size_t count, const std::function<void(std::size_t, std::size_t)>& job) {
    State& state = *state_;
    if (state.helpers.empty() || count < 2) {
        for (std::size_t index = 0; index < count; ++index) {
            job(index, 0);
        }
        return;
    }
    // Held until the burst ends, so a job must not start a burst of two or more on the same
    // workers.
    std::scoped_lock burst(state.burstLock);
    {
        std::scoped_lock guard(state.lock);
        state.job = &job;
        state.count = count;
        state.next.store(0);
        ++state.burst;
    }
    state.wake.notify_all();
    state.work(0);
    std::unique_lock guard(state.lock);
    // Running out of indexes only means every job is claimed; a helper may still be running one,
    // through a pointer to the caller's function.
    state.finished.wait(guard, [&] { return state.helpersInside == 0; });
    state.job = nullptr;
}

}  // namespace brimvale
