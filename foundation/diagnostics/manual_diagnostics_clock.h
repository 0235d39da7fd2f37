#pragma once

#include "foundation/diagnostics/diagnostics_clock.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace brimvale {

// A clock that moves only when told, for tests. Both clocks start where the constructor puts
// them; advance() moves them together and fires the timers that fall due, in the order of their
// deadlines (timers with one deadline in the order they were scheduled), each with the clocks
// set to its deadline. Timers scheduled by a callback fire within the same advance() when they
// fall due before its end. Not thread-safe: use it on one thread.
class ManualDiagnosticsClock final : public DiagnosticsClock {
public:
    explicit ManualDiagnosticsClock(QDateTime start = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
    ~ManualDiagnosticsClock() override;

    QDateTime now() const override;
    double continuousSeconds() const override;
    std::unique_ptr<Timer> schedule(double seconds, std::function<void()> fire) override;

    void advance(double seconds);
    // Moves the wall clock alone, as a user setting the time would; timers are not affected.
    void setWallClock(const QDateTime& now);

    // Timers scheduled and neither fired nor cancelled.
    int pendingTimers() const;

private:
    class ManualTimer;
    struct State {
        double continuous = 0;
        QDateTime wall;
        std::uint64_t nextId = 0;
        // Keyed by (deadline, id) so that the map order is the firing order.
        std::map<std::pair<double, std::uint64_t>, std::function<void()>> timers;
    };

    std::shared_ptr<State> state_;
};

}  // namespace brimvale
