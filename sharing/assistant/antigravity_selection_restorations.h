#pragma once

#include "core/cancellable_sleep.h"
#include "core/cancellation_token.h"
#include "core/error.h"
#include "core/launch.h"

#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The time and the waits of the restorations; tests give a clock of their own.
struct RestorationClock {
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
    std::function<QCoro::Task<>(std::chrono::milliseconds, CancellationToken)> sleep = sleepFor;
};

// A selection being written back, and whether that is over: several waiters may look.
struct SelectionRestoration {
    bool finished = false;
};

// Starts the task that confirms a written-back selection; its state tells when it has ended.
inline std::shared_ptr<SelectionRestoration> startSelectionRestoration(QCoro::Task<> confirmation) {
    auto restoration = std::make_shared<SelectionRestoration>();
    launch(
        [](QCoro::Task<> task, std::shared_ptr<SelectionRestoration> state) -> QCoro::Task<> {
            try {
                co_await std::move(task);
            } catch (...) {
                state->finished = true;
                throw;
            }
            state->finished = true;
        }(std::move(confirmation), restoration),
        [](std::exception_ptr) {});
    return restoration;
}

// Putting a user's selection back after a composer replacement gave up, when that may not be
// possible at once (the composer is behind another window, the app is busy). Per key (a
// composer) at most one recovery is pending; it is tried at once, then every 0.16 s for at most
// 30 s, and a later replacement in the same composer runs it once first and waits for it. Main
// thread only. The state lives apart from this object, so background retries outlive it safely.
template <typename Key, typename Hash = std::hash<Key>>
class AntigravitySelectionRestorations {
public:
    struct Attempt {
        enum class Outcome { restoring, waiting, superseded };
        Outcome outcome = Outcome::waiting;
        // For `restoring`: the confirmation under way.
        std::shared_ptr<SelectionRestoration> restoration;

        static Attempt restoring(std::shared_ptr<SelectionRestoration> started) {
            return {Outcome::restoring, std::move(started)};
        }
        static Attempt waiting() { return {Outcome::waiting, nullptr}; }
        static Attempt superseded() { return {Outcome::superseded, nullptr}; }
    };

    struct Recovery {
        std::function<Attempt()> attempt;
        std::shared_ptr<SelectionRestoration> restoration;
    };
    using RecoveryPointer = std::shared_ptr<Recovery>;

    static constexpr std::chrono::milliseconds kRetryPause{160};
    static constexpr std::chrono::seconds kRetryLimit{30};
    static constexpr std::chrono::milliseconds kConfirmationLook{40};

    explicit AntigravitySelectionRestorations(RestorationClock clock = {})
        : state_(std::make_shared<State>(std::move(clock))) {}
    ~AntigravitySelectionRestorations() { state_->stop.cancel(); }
    AntigravitySelectionRestorations(const AntigravitySelectionRestorations&) = delete;
    AntigravitySelectionRestorations& operator=(const AntigravitySelectionRestorations&) = delete;

    // Adds a recovery for `key` and tries it once; one that must wait goes on in the background.
    // A key that already has one keeps it: the selection saved first is the user's.
    QCoro::Task<> registerRecovery(Key key, std::function<Attempt()> attempt) {
        std::shared_ptr<State> state = state_;
        if (state->recoveries.contains(key)) {
            co_return;
        }
        auto recovery = std::make_shared<Recovery>(Recovery{std::move(attempt), nullptr});
        state->recoveries.emplace(key, recovery);
        if (!co_await runOnce(state, recovery, key)) {
            launch(keepTrying(state, recovery, key), [](std::exception_ptr) {});
        }
    }

    RecoveryPointer pending(const Key& key) const {
        const auto found = state_->recoveries.find(key);
        return found == state_->recoveries.end() ? nullptr : found->second;
    }

    // One step of a recovery: true when it is over (restored, superseded or gone), false when it
    // must wait.
    QCoro::Task<bool> runOnce(RecoveryPointer recovery, Key key) { return runOnce(state_, std::move(recovery), std::move(key)); }

private:
    struct State {
        explicit State(RestorationClock made) : clock(std::move(made)) {}
        RestorationClock clock;
        std::unordered_map<Key, RecoveryPointer, Hash> recoveries;
        CancellationSource stop;
    };

    static void removeIfStill(State& state, const Key& key, const RecoveryPointer& recovery) {
        const auto found = state.recoveries.find(key);
        if (found != state.recoveries.end() && found->second == recovery) {
            state.recoveries.erase(found);
        }
    }

    static QCoro::Task<> awaitRestoration(std::shared_ptr<State> state, std::shared_ptr<SelectionRestoration> restoration) {
        while (!restoration->finished) {
            co_await state->clock.sleep(kConfirmationLook, state->stop.token());
        }
    }

    static QCoro::Task<bool> runOnce(std::shared_ptr<State> state, RecoveryPointer recovery, Key key) {
        const auto found = state->recoveries.find(key);
        if (found == state->recoveries.end() || found->second != recovery) {
            co_return true;
        }
        if (!recovery->restoration) {
            const Attempt attempt = recovery->attempt();
            switch (attempt.outcome) {
                case Attempt::Outcome::waiting:
                    co_return false;
                case Attempt::Outcome::superseded:
                    removeIfStill(*state, key, recovery);
                    co_return true;
                case Attempt::Outcome::restoring:
                    recovery->restoration = attempt.restoration;
                    break;
            }
        }
        if (recovery->restoration) {
            co_await awaitRestoration(state, recovery->restoration);
        }
        removeIfStill(*state, key, recovery);
        co_return true;
    }

    static QCoro::Task<> keepTrying(std::shared_ptr<State> state, RecoveryPointer recovery, Key key) {
        const auto deadline = state->clock.now() + kRetryLimit;
        while (true) {
            const auto found = state->recoveries.find(key);
            if (found == state->recoveries.end() || found->second != recovery) {
                co_return;  // replaced or removed: not ours to touch
            }
            try {
                co_await state->clock.sleep(kRetryPause, state->stop.token());
            } catch (const CancellationError&) {
                removeIfStill(*state, key, recovery);
                co_return;
            }
            if (state->clock.now() >= deadline) {
                removeIfStill(*state, key, recovery);
                co_return;
            }
            if (co_await runOnce(state, recovery, key)) {
                co_return;
            }
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace brimvale
