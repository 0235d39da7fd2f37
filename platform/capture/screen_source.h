#pragma once

#include "platform/video/video_picture.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace brimvale {

// Pixels of one rectangle of the screen. Made and used on one capture thread.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    // The rectangle read, in root-window pixels.
    virtual QRect area() const = 0;
    // Reads the area as it is now. Throws CaptureError when the server is gone.
    virtual VideoPicture capture() = 0;
    virtual QString mechanism() const = 0;  // "x11-shm", "x11-image", "x11-composite", "fake": for logs
    // False only when nothing in the area (the pointer included) can have changed since the
    // last capture(), so a still screen need not be read at all. Sources that cannot tell say
    // true.
    virtual bool mayHaveChanged() { return true; }
    // Whether a change in the area (damage, a new pointer shape) was reported since the last
    // capture(), by what the server has sent so far: no round trip, and the pointer's moves are
    // not reported. Sources without reports say false.
    virtual bool changeReported() { return false; }
    // A descriptor that turns readable when the server may have sent a report, for the capture
    // thread to wait on between reads (changeReported() then tells); -1 without reports. Only
    // waited on, never read; it may differ from one read to the next.
    virtual int changeDescriptor() { return -1; }
};

struct ScreenSourceOptions {
    // The pointer is drawn into the pictures, as the screen shows it.
    bool showsCursor = true;
};

// Reads `area` of the X display named `displayName` ($DISPLAY when empty) through shared
// memory, or through plain image requests where the server shares no memory with us. An empty
// area means the whole screen; an area is cut to the screen. Throws CaptureError without a
// server or when nothing of the area is on screen.
std::unique_ptr<ScreenSource> makeScreenSource(const QRect& area, const QByteArray& displayName = {},
                                               ScreenSourceOptions options = ScreenSourceOptions());

// Reads one window's own pixels through Composite, whole even where other windows cover it,
// the size it had when the source was made (a window that shrinks is padded with black).
// Throws CaptureError without a server, without Composite, or when the window is gone.
std::unique_ptr<ScreenSource> makeWindowSource(std::uint32_t window, const QByteArray& displayName = {},
                                               ScreenSourceOptions options = ScreenSourceOptions());

// Reads `area` (the whole screen when empty) composed from the own pixels of the mapped top-level
// windows that `include` keeps, in stacking order over black: an app's windows alone, or a
// display without the windows that cover it for privacy. Throws CaptureError without a server
// or without Composite.
std::unique_ptr<ScreenSource> makeComposedSource(const QRect& area, std::function<bool(std::uint32_t window)> include,
                                                 const QByteArray& displayName = {},
                                                 ScreenSourceOptions options = ScreenSourceOptions());

// Keeps every top-level window's own pixels in the server for as long as it lives (Composite's
// automatic redirection: the screen looks the same). A composed source made meanwhile reads each
// window as its program drew it. Without one, the source redirects the windows itself, and a
// window redirected just then starts from what the screen showed, the windows above it
// included, until its program draws it again. Hold it from before the windows to leave out
// show. None without a server or without Composite.
class WindowPixelsHold {
public:
    virtual ~WindowPixelsHold() = default;
};
std::unique_ptr<WindowPixelsHold> holdWindowPixels(const QByteArray& displayName = {});

}  // namespace brimvale
