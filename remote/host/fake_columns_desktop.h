#pragma once

#include "platform/accessibility/fake_accessibility.h"
#include "platform/input/fake_input_injector.h"
#include "platform/windows/fake_window_list.h"
#include "remote/host/desktop_access.h"
#include "remote/host/fake_media_services.h"
#include "remote/host/host_clock.h"
#include "remote/host/remote_session.h"

#include <QRectF>

#include <array>
#include <memory>
#include <optional>

namespace brimvale {

// A desktop of fakes with one ChatGPT window whose accessible tree shows its two column dividers
// where the App Windows layout puts them (600 and 1,200 points from the left edge of a
// 2,400-point virtual display), so that an App Windows session lays it out at once. The virtual
// displays of FakeMediaServices stand at x 1,280.
class FakeColumnsDesktop {
public:
    static constexpr std::uint32_t kWindow = 31;
    static constexpr std::int64_t kProcess = 710;

    FakeColumnsDesktop();

    // An App Windows configuration of the ChatGPT window.
    static SessionConfiguration configuration();
    std::shared_ptr<RemoteSession> makeSession(std::optional<QString> workspaceID, HostClock clock,
                                               std::function<void(const TolmMessage&)> send = {});

    // Moves column divider 0 or 1 to `x` (global points), as a user's drag would.
    void moveDivider(int divider, double x);
    // Where the dividers stand when laid out.
    static constexpr std::array<double, 2> kDividers{1880, 2480};

    FakeDesktopAccess access;
    FakeMediaServices media;
    FakeWindowList windows;
    FakeInputInjector injector;
    FakeAccessibility ax;

private:
    std::array<int, 2> dividers_{};
};

}  // namespace brimvale
