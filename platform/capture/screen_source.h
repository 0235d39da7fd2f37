#pragma once

#include "platform/video/video_picture.h"

#include <QByteArray>
#include <QRect>
#include <QString>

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
    virtual QString mechanism() const = 0;  // "x11-shm", "x11-image", "fake": for logs
};

// Reads `area` of the X display named `displayName` ($DISPLAY when empty) through shared
// memory, or through plain image requests where the server shares no memory with us. An empty
// area means the whole screen; an area is cut to the screen. Throws CaptureError without a
// server or when nothing of the area is on screen.
std::unique_ptr<ScreenSource> makeScreenSource(const QRect& area, const QByteArray& displayName = {});

}  // namespace brimvale
