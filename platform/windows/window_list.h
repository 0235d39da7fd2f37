#pragma once

#include "platform/windows/desktop_window.h"

#include <QObject>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace brimvale {

// The top-level windows of all applications on this desktop, which one is active, and a way to
// bring one forward. Main thread only.
class WindowList : public QObject {
    Q_OBJECT

public:
    struct Snapshot {
        // Windows on screen (mapped on the current workspace, not minimised), front to back.
        std::vector<DesktopWindow> windows;
        // The window with the keyboard focus, which need not be among `windows`.
        std::optional<std::uint32_t> activeWindow;
    };

    using QObject::QObject;

    virtual Snapshot snapshot() = 0;
    // Asks the window manager to raise and focus the window, as a task bar does. A minimised
    // window is shown again.
    virtual void activate(std::uint32_t window) = 0;

    // Every window the window manager manages, minimised ones too, bottom to top.
    virtual std::vector<DesktopWindow> allWindows() = 0;
    // One window as it is now; nothing when it is gone or not a managed window any more.
    virtual std::optional<DesktopWindow> readWindow(std::uint32_t window) = 0;
    // Asks the window manager to give the window this outer frame (decorations included).
    // False when the request could not be sent; the window manager may still refuse or adjust.
    virtual bool moveResize(std::uint32_t window, const QRect& frame) = 0;
    // Asks the window manager to minimise the window, or to show it again.
    virtual void setMinimised(std::uint32_t window, bool minimised) = 0;

Q_SIGNALS:
    // The active window changed; 0 when no window is active. This is also the only trace a click
    // in another application leaves us without grabbing the pointer: it activates that window.
    void activeWindowChanged(std::uint32_t window);
};

}  // namespace brimvale
