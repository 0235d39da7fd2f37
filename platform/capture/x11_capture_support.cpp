/*
 * Finds out through X extensions whether a drawable or the pointer may have changed since it was
 * last read, and blends the pointer's image into a captured picture. Events are gathered into
 * flags and a bounding box whenever a question is asked; markRead() hands over the box and clears
 * them. It belongs right before the pixels are read, so that a change made during the read counts
 * for the next one. When the main damage object could not be made, its id stays 0 and the watch
 * gives answers that need no events.
 */
#include "platform/capture/x11_capture_support.h"

#include <xcb/damage.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

namespace brimvale::x11capture {

namespace {

struct SupportReplyFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename Reply>
using SupportReply = std::unique_ptr<Reply, SupportReplyFree>;

bool hasXFixes(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (extension == nullptr || extension->present == 0) {
        return false;
    }
    // XFixes answers nothing before its version is asked.
    const SupportReply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    // A failed query gives null and counts as no XFixes. Cursor images and cursor notifications
    // belong to version 1, so later versions will do too.
    return version != nullptr && version->major_version >= 1;
}

}  // namespace

ChangeWatch::ChangeWatch(xcb_connection_t* connection, xcb_window_t root, xcb_drawable_t drawable)
    : connection_(connection), root_(root) {
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage != nullptr && damage->present != 0) {
        const SupportReply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
            connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        if (version) {
            damage_ = xcb_generate_id(connection);
            damageEvent_ = damage->first_event;
            // The check waits for the server's verdict, so a refused drawable is known here and
            // damage_ goes back to 0 instead of naming an object that does not exist.
            xcb_generic_error_t* error = xcb_request_check(
                connection, xcb_damage_create_checked(connection, damage_, drawable,
                                                      XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX));
            if (error != nullptr) {
                std::free(error);
                damage_ = 0;
            }
        }
    }
    fixes_ = hasXFixes(connection);
    if (fixes_) {
        fixesEvent_ = xcb_get_extension_data(connection, &xcb_xfixes_id)->first_event;
        xcb_xfixes_select_cursor_input(connection, root, XCB_XFIXES_CURSOR_NOTIFY_MASK_DISPLAY_CURSOR);
    }
    xcb_flush(connection);
}

ChangeWatch::~ChangeWatch() {
    // The extra objects exist only while damage_ is not 0, as addDrawable() sees to it, so the
    // flush below sends these requests too. The connection must still be open here.
    for (const auto& [drawable, damage] : extraDamage_) {
        xcb_damage_destroy(connection_, damage);
    }
    if (damage_ != 0) {
        xcb_damage_destroy(connection_, damage_);
        xcb_flush(connection_);
    }
}

void ChangeWatch::addDrawable(xcb_drawable_t drawable) {
    if (damage_ == 0 || extraDamage_.contains(drawable)) {
        return;
    }
    const std::uint32_t damage = xcb_generate_id(connection_);
    // This level reports once when damage goes from none to some, then keeps quiet until
    // markRead() subtracts it. The request is unchecked: if the drawable is already gone, the
    // error turns up in readEvents() and is dropped there.
    xcb_damage_create(connection_, damage, drawable, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    extraDamage_[drawable] = damage;
}

void ChangeWatch::watchTopLevelWindows() {
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

void ChangeWatch::readEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit only marks events sent by another client. Errors of unchecked requests
        // arrive with type 0, match no branch and are just freed.
        const std::uint8_t type = event->response_type & 0x7f;
        if (damage_ != 0 && type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
            damaged_ = true;
            const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            // Only the main drawable's area is in the coordinates markRead() promises; damage to
            // another drawable makes the box unknown instead.
            if (notify->damage == damage_) {
                damagedBox_ |= QRect(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
            } else {
                boxUnknown_ = true;
            }
        } else if (fixes_ && type == fixesEvent_ + XCB_XFIXES_CURSOR_NOTIFY) {
            cursorChanged_ = true;
        } else if (type == XCB_MAP_NOTIFY || type == XCB_UNMAP_NOTIFY || type == XCB_CONFIGURE_NOTIFY ||
                   type == XCB_DESTROY_NOTIFY || type == XCB_CIRCULATE_NOTIFY || type == XCB_REPARENT_NOTIFY) {
            damaged_ = true;
            boxUnknown_ = true;
        }
        std::free(event);
    }
}

QPoint ChangeWatch::pointer() const {
    const SupportReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
    return reply ? QPoint(reply->root_x, reply->root_y) : QPoint(-1, -1);
}

bool ChangeWatch::mayHaveChanged() {
    if (damage_ == 0) {
        return true;
    }
    readEvents();
    // The pointer's place costs a round trip, so it is asked only when the events have shown no
    // change.
    return damaged_ || cursorChanged_ || pointer() != lastPointer_;
}

bool ChangeWatch::changeReported() {
    if (damage_ == 0) {
        return false;
    }
    readEvents();
    return damaged_ || cursorChanged_;
}

int ChangeWatch::descriptor() const {
    return damage_ != 0 ? xcb_get_file_descriptor(connection_) : -1;
}

std::optional<QRect> ChangeWatch::markRead() {
    if (damage_ == 0) {
        return std::nullopt;
    }
    // A round trip first, the pointer's place wanted anyway: every event the server sent before
    // now is then here to be read.
    lastPointer_ = pointer();
    readEvents();
    // Subtracting empties the damage so that new drawing is reported again. It comes after the
    // events are read and ahead of the caller's image request on the same connection, so drawing
    // after it raises a new event.
    xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
    for (const auto& [drawable, damage] : extraDamage_) {
        xcb_damage_subtract(connection_, damage, XCB_NONE, XCB_NONE);
    }
    damaged_ = false;
    cursorChanged_ = false;
    const std::optional<QRect> box = boxUnknown_ ? std::nullopt : std::optional(damagedBox_);
    damagedBox_ = QRect();
    boxUnknown_ = false;
    return box;
}

xcb_xfixes_get_cursor_image_cookie_t askCursor(xcb_connection_t* connection) {
    return xcb_xfixes_get_cursor_image(connection);
}

QRect drawCursor(xcb_connection_t* connection, VideoPicture& picture, QPoint origin) {
    return drawCursor(connection, picture, origin, askCursor(connection));
}

QRect drawCursor(xcb_connection_t* connection, VideoPicture& picture, QPoint origin,
                 xcb_xfixes_get_cursor_image_cookie_t asked) {
    const SupportReply<xcb_xfixes_get_cursor_image_reply_t> cursor(
        xcb_xfixes_get_cursor_image_reply(connection, asked, nullptr));
    if (!cursor || cursor->width == 0 || cursor->height == 0 ||
        xcb_xfixes_get_cursor_image_cursor_image_length(cursor.get()) < cursor->width * cursor->height) {
        return {};
    }
    const std::uint32_t* image = xcb_xfixes_get_cursor_image_cursor_image(cursor.get());
    // The hotspot sits at the pointer's position, so the image starts that much up and left of it.
    // At (500, 300) with hotspot (4, 2) and origin (100, 100), left is 396 and top is 198.
    const int left = cursor->x - cursor->xhot - origin.x();
    const int top = cursor->y - cursor->yhot - origin.y();
    auto* pixels = reinterpret_cast<unsigned char*>(picture.pixels.data());
    for (int row = 0; row < cursor->height; ++row) {
        const int y = top + row;
        if (y < 0 || y >= picture.size.height()) {
            continue;
        }
        for (int column = 0; column < cursor->width; ++column) {
            const int x = left + column;
            if (x < 0 || x >= picture.size.width()) {
                continue;
            }
            const std::uint32_t argb = image[row * cursor->width + column];
            const unsigned alpha = argb >> 24;
            if (alpha == 0) {
                continue;
            }
            unsigned char* target = pixels + qsizetype(y) * picture.stride + qsizetype(x) * 4;
            // Premultiplied: the cursor's colour plus what shows through it.
            for (int channel = 0; channel < 3; ++channel) {
                const unsigned source = (argb >> (8 * channel)) & 0xff;
                // With alpha 128, a source of 100 over 200 gives 100 + 200 * 127 / 255 = 199. A
                // premultiplied source is no larger than its alpha, so the sum fits a byte.
                target[channel] = static_cast<unsigned char>(source + target[channel] * (255 - alpha) / 255);
            }
        }
    }
    return QRect(left, top, cursor->width, cursor->height) & QRect(QPoint(0, 0), picture.size);
}

bool has32BitPixels(xcb_connection_t* connection, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            // The first format of this depth decides. Depth 30 is refused even at 32 bits, as its
            // channels are not one byte each, which drawCursor() counts on.
            return formats.data->bits_per_pixel == 32 && (depth == 24 || depth == 32);
        }
    }
    return false;
}

}  // namespace brimvale::x11capture
