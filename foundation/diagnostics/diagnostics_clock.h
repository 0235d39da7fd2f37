#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

namespace brimvale {

// The two clocks the connection diagnostics read. The wall clock stamps events and dates a
// recording; the continuous clock (CLOCK_BOOTTIME on Linux: it keeps counting while the machine
// sleeps) measures elapsed times and drives the recorder's timers, so a 30-minute limit or a
// 24-hour retention is not stretched by a suspend, nor shortened or lengthened when the user
// sets the wall clock.
class DiagnosticsClock {
public:
    // A pending timer; destroying the handle cancels it. A handle may be destroyed from inside
    // its own callback.
    class Timer {
    public:
        virtual ~Timer() = default;
    };

    // The clock of the running system.
    static std::shared_ptr<DiagnosticsClock> system();

    virtual ~DiagnosticsClock() = default;

    // Wall-clock time, in UTC.
    virtual QDateTime now() const = 0;
    // Seconds on the continuous clock since an arbitrary origin.
    virtual double continuousSeconds() const = 0;
    // Calls `fire` once, on the thread that scheduled it (which must run a Qt event loop), after
    // `seconds` have passed on the continuous clock; a negative delay counts as zero.
    virtual std::unique_ptr<Timer> schedule(double seconds, std::function<void()> fire) = 0;
};

}  // namespace brimvale
