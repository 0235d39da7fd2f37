#pragma once

#include "platform/display/private_x_server.h"
#include "platform/windows/desktop_window.h"

#include <QByteArray>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// A private X server for tests of window lists, with the test playing the window manager: plain
// Xvfb runs none, so the test creates windows and publishes the EWMH lists a window manager
// would, and receives the requests a window manager would. Each instance starts its own server,
// so tests running at the same time never see each other's windows.
class X11TestDesktop {
public:
    struct Window {
        QString instanceName;
        QString className;
        QString title;
        // Written as WM_NAME (Latin-1) instead of _NET_WM_NAME, as older programs do.
        bool legacyTitle = false;
        std::optional<std::int64_t> pid;
        QRect geometry;
        DesktopWindow::Kind kind = DesktopWindow::Kind::normal;
        // _NET_FRAME_EXTENTS, which a window manager sets for its decorations.
        std::optional<QMargins> frameExtents;
        // _GTK_FRAME_EXTENTS, the shadow a client draws around itself.
        std::optional<QMargins> clientExtents;
        bool minimised = false;
        bool mapped = true;
        bool fullScreen = false;
        // Written as _NET_WM_NAME exactly as given, valid UTF-8 or not, in place of `title`.
        std::optional<QByteArray> rawTitle;
        // The colour (0xRRGGBB) the server fills the window with, so that a capture of the
        // screen shows it; none: the window shows the (black) root through it.
        std::optional<std::uint32_t> background;
    };

    struct ActivationRequest {
        std::uint32_t window = 0;
        // 1 for an application, 2 for a pager or task bar.
        std::uint32_t source = 0;
    };

    // Throws std::runtime_error when the server cannot start.
    X11TestDesktop();
    // A root of `rootSize`; with `screenMonitor`, the server's one output shows only that
    // rectangle of it (a RandR monitor), so the rest of the root is free for monitors of a
    // program's own, as on a server whose root can grow.
    X11TestDesktop(QSize rootSize, std::optional<QRect> screenMonitor);
    // On a server of `kind` whose screen shows `screen` at the top left; with Xorg's dummy driver
    // the root grows and spare outputs can show what a program adds beside the screen.
    X11TestDesktop(PrivateXServer::Kind kind, QSize screen);
    ~X11TestDesktop();
    X11TestDesktop(const X11TestDesktop&) = delete;
    X11TestDesktop& operator=(const X11TestDesktop&) = delete;

    // ":N", for a connection of the code under test.
    QByteArray displayName() const;

    std::uint32_t createWindow(const Window& window);
    void setTitle(std::uint32_t window, const QString& title);
    void destroyWindow(std::uint32_t window);
    // _NET_CLIENT_LIST_STACKING, bottom to top as the window manager keeps it.
    void publishStacking(const std::vector<std::uint32_t>& bottomToTop);
    void setActiveWindow(std::optional<std::uint32_t> window);
    // Waits until a real window manager started on this display has announced itself.
    bool waitForWindowManager(std::chrono::milliseconds timeout);
    // Waits for a client's _NET_ACTIVE_WINDOW request sent to the root window.
    std::optional<ActivationRequest> waitForActivationRequest(std::chrono::milliseconds timeout);
    // From now on, while the Qt event loop runs, does what a window manager does with the
    // requests clients send to the root window: _NET_MOVERESIZE_WINDOW moves and sizes the
    // window, _NET_ACTIVE_WINDOW raises it and makes it the active one. (Not with
    // waitForActivationRequest, which reads the same events.)
    void serveWindowManagerRequests();

private:
    struct Server;
    std::unique_ptr<Server> server_;
};

}  // namespace brimvale
