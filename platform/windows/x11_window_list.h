#pragma once

#include "platform/windows/window_list.h"

#include <QByteArray>

#include <memory>

namespace brimvale {

// The window list of an X11 desktop, read from the properties an EWMH window manager keeps on the
// root window (_NET_CLIENT_LIST_STACKING, _NET_ACTIVE_WINDOW) and on each client window
// (_NET_WM_PID, WM_CLASS, _NET_WM_NAME, _NET_FRAME_EXTENTS, _GTK_FRAME_EXTENTS). Without such a
// window manager, or without a display, the list is empty. It keeps its own connection to the
// server, so it works whatever Qt itself is drawing on.
class X11WindowList : public WindowList {
    Q_OBJECT

public:
    // An empty name means $DISPLAY.
    explicit X11WindowList(const QByteArray& displayName = {}, QObject* parent = nullptr);
    ~X11WindowList() override;

    bool isConnected() const;

    Snapshot snapshot() override;
    void activate(std::uint32_t window) override;
    std::vector<DesktopWindow> allWindows() override;
    std::optional<DesktopWindow> readWindow(std::uint32_t window) override;
    bool moveResize(std::uint32_t window, const QRect& frame) override;
    void setMinimised(std::uint32_t window, bool minimised) override;

private:
    struct Connection;

    // The windows with one round of requests, in the order given; a window that is gone (or
    // never was one) is left out. Unmapped windows count as minimised.
    std::vector<DesktopWindow> readWindows(const std::vector<std::uint32_t>& ids);
    std::vector<std::uint32_t> stackingList();

    void readEvents();
    void scheduleEventRead();
    std::optional<std::uint32_t> readActiveWindow();

    std::unique_ptr<Connection> connection_;
    std::optional<std::uint32_t> lastActive_;
    bool eventReadScheduled_ = false;
    // A snapshot read another active window than the last announced: the next event read
    // announces it even when its property notice has not come yet, or came with a later change.
    bool activeSeenChanged_ = false;
};

}  // namespace brimvale
