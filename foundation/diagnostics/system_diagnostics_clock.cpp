#include "foundation/diagnostics/system_diagnostics_clock.h"

#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <utility>

#include <sys/timerfd.h>
#include <unistd.h>

namespace brimvale {

namespace {

double clampedDelay(double seconds) {
    // Capped at about 31 years so that the conversion to whole seconds cannot overflow.
    return std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 1e9) : 0;
}

// Used only when no timerfd can be had (descriptors exhausted): it runs on CLOCK_MONOTONIC and
// so fires late by the time the machine slept, which beats not firing.
class MonotonicTimer final : public DiagnosticsClock::Timer {
public:
    MonotonicTimer(double seconds, std::function<void()> fire) : fire_(std::move(fire)) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            // The callback may destroy this timer: nothing of it is touched afterwards.
            auto due = std::move(fire_);
            due();
        });
        const double milliseconds = std::min(clampedDelay(seconds) * 1000, 2'000'000'000.0);
        timer_.start(static_cast<int>(std::ceil(milliseconds)));
    }

private:
    QTimer timer_;
    std::function<void()> fire_;
};

class BoottimeTimer final : public DiagnosticsClock::Timer {
public:
    // Takes ownership of fd, a timerfd on CLOCK_BOOTTIME.
    BoottimeTimer(int fd, double seconds, std::function<void()> fire) : fd_(fd), fire_(std::move(fire)) {
        // A zero it_value disarms a timerfd, so "now" is one nanosecond.
        const double delay = clampedDelay(seconds);
        const auto whole = static_cast<std::int64_t>(delay);
        long nanoseconds = std::lround((delay - static_cast<double>(whole)) * 1e9);
        if (whole == 0 && nanoseconds == 0) {
            nanoseconds = 1;
        }
        itimerspec expiry{};
        expiry.it_value.tv_sec = static_cast<time_t>(whole);
        expiry.it_value.tv_nsec = std::min(nanoseconds, 999'999'999L);
        // Cannot fail for a valid descriptor and a normalised value.
        ::timerfd_settime(fd_, 0, &expiry, nullptr);
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { expire(); });
    }

    ~BoottimeTimer() override {
        // This may run inside the notifier's own activation: QSocketNotifier guards its emission
        // against being deleted, and the slot object stays referenced while it runs.
        delete notifier_;
        ::close(fd_);
    }

    BoottimeTimer(const BoottimeTimer&) = delete;
    BoottimeTimer& operator=(const BoottimeTimer&) = delete;

private:
    void expire() {
        std::uint64_t expirations = 0;
        if (::read(fd_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations)) {
            return;  // a spurious wake-up: the timer has not expired yet
        }
        notifier_->setEnabled(false);
        // The callback may destroy this timer: nothing of it is touched afterwards.
        auto due = std::move(fire_);
        if (due) {
            due();
        }
    }

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> fire_;
};

double seconds(const timespec& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

}  // namespace

std::shared_ptr<DiagnosticsClock> DiagnosticsClock::system() {
    static const auto clock = std::make_shared<SystemDiagnosticsClock>();
    return clock;
}

QDateTime SystemDiagnosticsClock::now() const {
    return QDateTime::currentDateTimeUtc();
}

double SystemDiagnosticsClock::continuousSeconds() const {
    timespec time{};
    ::clock_gettime(CLOCK_BOOTTIME, &time);
    return seconds(time);
}

std::unique_ptr<DiagnosticsClock::Timer> SystemDiagnosticsClock::schedule(double seconds,
                                                                          std::function<void()> fire) {
    const int fd = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        return std::make_unique<MonotonicTimer>(seconds, std::move(fire));
    }
    return std::make_unique<BoottimeTimer>(fd, seconds, std::move(fire));
}

}  // namespace brimvale
