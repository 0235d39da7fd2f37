#pragma once

#include "foundation/diagnostics/diagnostics_clock.h"

namespace brimvale {

// Wall clock from the system, continuous clock CLOCK_BOOTTIME. Its timers are timerfds on
// CLOCK_BOOTTIME watched by the scheduling thread's event loop, so they fire on time after a
// suspend rather than as late as the sleep lasted (a QTimer runs on CLOCK_MONOTONIC, which
// stops while the machine sleeps).
class SystemDiagnosticsClock final : public DiagnosticsClock {
public:
    QDateTime now() const override;
    double continuousSeconds() const override;
    std::unique_ptr<Timer> schedule(double seconds, std::function<void()> fire) override;
};

}  // namespace brimvale
