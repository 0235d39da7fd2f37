/*
 * Provides the real clock: sleeps are handed to sleepFor(), which also gets the token, and now()
 * is in UTC.
 */
#include "tasks/store/tasks_clock.h"

#include "core/cancellable_sleep.h"

namespace brimvale {
namespace {

class SystemTasksClock final : public TasksClock {
public:
    QCoro::Task<> sleep(std::chrono::milliseconds duration, CancellationToken token) override {
        co_await sleepFor(duration, std::move(token));
    }
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

}  // namespace

std::shared_ptr<TasksClock> systemTasksClock() {
    // Made on the first call and shared by later ones, which works because the object holds no
    // state.
    static const std::shared_ptr<TasksClock> clock = std::make_shared<SystemTasksClock>();
    return clock;
}

}  // namespace brimvale
