#pragma once

#include "app/permissions/permission_window_source.h"
#include "platform/windows/window_list.h"

#include <QRect>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace brimvale {

// What the guide sees of the desktop's settings application on X11, read from the window
// manager's window list. A click in another application shows up only as that application's
// window becoming active, so that is what `mouseDownElsewhere` reports.
class X11PermissionWindowSource : public PermissionWindowSource {
    Q_OBJECT

public:
    // A screen as Qt places it (logical coordinates) and its device pixel ratio.
    struct Screen {
        QRect geometry;
        double devicePixelRatio = 1;
    };

    // `ownPid` tells this application's windows from others'; `screens` gives Qt's screens, to
    // turn the window manager's device pixels into Qt's coordinates (the application's screens
    // when not given).
    explicit X11PermissionWindowSource(std::unique_ptr<WindowList> windows, std::int64_t ownPid,
                                       std::function<std::vector<Screen>()> screens = {},
                                       QObject* parent = nullptr);

    // Whether the window belongs to the desktop's settings application.
    static bool isSettingsWindow(const DesktopWindow& window);
    // A frame in X11 device pixels in Qt's coordinates: about the top left of the screen that
    // holds its centre, divided by that screen's ratio (unchanged on no screen).
    static QRectF toLogical(QRect frame, const std::vector<Screen>& screens);

    Snapshot snapshot() override;
    void activateSettings() override;

private:
    void activeWindowChanged(std::uint32_t window);
    bool isOwn(const DesktopWindow& window) const { return window.pid == ownPid_; }

    std::unique_ptr<WindowList> windows_;
    std::int64_t ownPid_;
    std::function<std::vector<Screen>()> screens_;
};

}  // namespace brimvale
