#pragma once

#include "link/wire/remote_desktop_availability.h"

#include <cstdint>

#include <qcoro/qcorotask.h>

namespace brimvale {

// How an attempt to show the privacy screen went.
enum class PrivacyScreenStart { started, noDisplay, unavailable };

// Whether the desktop may be shown and driven now, and how often it was interrupted. The host
// controller's monitor implements it; sessions only read it. Main thread.
class DesktopAccess {
public:
    virtual ~DesktopAccess() = default;
    virtual RemoteDesktopAvailability state() const = 0;
    // Grows each time the desktop becomes blocked.
    virtual std::int64_t interruption() const = 0;
    // Returns once the state is not blocked; throws CancellationError when cancelled.
    virtual QCoro::Task<> waitUntilUsable() = 0;
    virtual void refresh() = 0;
    // The privacy screen, where the desktop has one: asked for by a controller's session (shown
    // once the console is usable), or shown now by the user at this computer.
    virtual void setPrivacyRequested(bool /*requested*/) {}
    virtual PrivacyScreenStart showPrivacyScreen() { return PrivacyScreenStart::unavailable; }
    virtual bool privacyScreenShowing() const { return false; }

    bool isBlocked() const { return brimvale::isBlocked(state()); }
};

// Set by tests.
class FakeDesktopAccess : public DesktopAccess {
public:
    RemoteDesktopAvailability state() const override { return availability; }
    std::int64_t interruption() const override { return interruptions; }
    QCoro::Task<> waitUntilUsable() override { co_return; }
    void refresh() override {}

    void block() {
        availability = RemoteDesktopAvailability::systemLocked;
        ++interruptions;
    }

    RemoteDesktopAvailability availability = RemoteDesktopAvailability::available;
    std::int64_t interruptions = 0;
};

}  // namespace brimvale
