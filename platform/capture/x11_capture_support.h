#pragma once

// Included by platform/capture/x11_*.cpp only: the X parts shared by the screen and window
// sources.

#include "platform/video/video_picture.h"

#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdint>
#include <map>
#include <optional>

namespace brimvale::x11capture {

// What may have changed in one drawable since the last read: its damage (XDamage, "non-empty"
// reports) and the pointer's shape and place (XFixes cursor notifications, the pointer's
// position). Without those extensions everything always may have changed. Uses the events of
// its own connection, which nothing else reads.
class ChangeWatch {
public:
    ChangeWatch(xcb_connection_t* connection, xcb_window_t root, xcb_drawable_t drawable);
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    bool mayHaveChanged();
    // Whether damage or a new pointer shape was reported since markRead(), by the events
    // received so far: no round trip.
    bool changeReported();
    // The connection's descriptor while damage is reported; -1 without XDamage.
    int descriptor() const;
    // Also watches another drawable's damage (a window read from its own pixels), once.
    void addDrawable(xcb_drawable_t drawable);
    // Also counts windows appearing, moving, restacking or going as changes.
    void watchTopLevelWindows();
    // Right before the pixels are read: what changes from now on is seen next time. Gives the
    // bounding box of the drawable's damage since the previous call, in its own coordinates
    // (empty when nothing was drawn); nothing when that is unknown: at the first call, without
    // XDamage, or after windows changed or another drawable was damaged.
    std::optional<QRect> markRead();
    bool watchesDamage() const { return damage_ != 0; }

private:
    void readEvents();
    QPoint pointer() const;

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::uint32_t damage_ = 0;
    std::map<xcb_drawable_t, std::uint32_t> extraDamage_;
    std::uint8_t damageEvent_ = 0;
    std::uint8_t fixesEvent_ = 0;
    bool fixes_ = false;
    bool damaged_ = true;
    QRect damagedBox_;
    bool boxUnknown_ = true;
    bool cursorChanged_ = true;
    QPoint lastPointer_{-1, -1};
};

// Draws the pointer over `picture`, whose top-left pixel is `origin` in root coordinates, as
// the server shows it (XFixes' cursor image, premultiplied alpha). Nothing without XFixes.
// Gives the part of the picture it drew over.
QRect drawCursor(xcb_connection_t* connection, VideoPicture& picture, QPoint origin);
// The same with the pointer's image asked for ahead (askCursor), so that its answer comes back
// with the picture's instead of after it.
xcb_xfixes_get_cursor_image_cookie_t askCursor(xcb_connection_t* connection);
QRect drawCursor(xcb_connection_t* connection, VideoPicture& picture, QPoint origin,
                 xcb_xfixes_get_cursor_image_cookie_t asked);

// Whether the screen's pixels are 32 bits wide with 24 or 32 bits of depth.
bool has32BitPixels(xcb_connection_t* connection, std::uint8_t depth);

}  // namespace brimvale::x11capture
