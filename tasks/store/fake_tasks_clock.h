/*
 * Lets a test drive time by hand: advance() moves a counter and emits moved(), which wakes the
 * sleeping coroutines to compare it with their own deadlines. now() reads the same counter, so
 * dates and sleeps move together.
 */
#pragma once

#include "core/error.h"
#include "tasks/store/tasks_clock.h"
#include "tasks/store/tasks_wakeup.h"

#include <QObject>

#include <vector>


namespace brimvale {

// A clock that moves only when the test advances it; it records every sleep asked of it.
class FakeTasksClock final : public QObject, public TasksClock {
    Q_OBJECT

public:
    QCoro::Task<> sleep(std::chrono::milliseconds duration, CancellationToken token) override {
        requested_.push_back(duration);
        ++sleeping_;
        const auto deadline = elapsed_ + duration;
        TasksWakeup wakeup;
        const QMetaObject::Connection link = connect(this, &FakeTasksClock::moved, &wakeup, [&wakeup] { wakeup.wake(); });
        // Queued, so the sleeper does not resume inside the cancelling call; with the wakeup as
        // context, the call is dropped if the sleep has ended by then.
        const CancellationRegistration wake = token.onCancel([&wakeup] {
            QMetaObject::invokeMethod(&wakeup, [&wakeup] { wakeup.wake(); }, Qt::QueuedConnection);
        });
        // A wake is only a hint to look again: a sleep of 5 s stays after an advance of 3 s and
        // ends after 2 s more. A zero duration never waits.
        while (elapsed_ < deadline && !token.isCancelled()) {
            co_await wakeup.wait();
        }
        // Counted down before the throw, so a cancelled sleep leaves the count too.
        --sleeping_;
        token.throwIfCancelled();
    }
    QDateTime now() const override { return start_.addMSecs(elapsed_.count()); }

    // The counter moves before the signal, since woken sleepers read it.
    void advance(std::chrono::milliseconds by) {
        elapsed_ += by;
        Q_EMIT moved();
    }
    const std::vector<std::chrono::milliseconds>& requested() const { return requested_; }
    int sleeping() const { return sleeping_; }

Q_SIGNALS:
    void moved();

private:
    QDateTime start_ = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    std::chrono::milliseconds elapsed_{0};
    std::vector<std::chrono::milliseconds> requested_;
    int sleeping_ = 0;
};

}  // namespace brimvale
