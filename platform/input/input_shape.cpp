#include "platform/input/input_shape.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

namespace brimvale {

namespace {

// Sets the input shape of `window` to an empty region, or back to the window's own shape.
bool applyInputShape(std::uint32_t window, const QByteArray& displayName, bool empty) {
    xcb_connection_t* connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        if (connection != nullptr) {
            xcb_disconnect(connection);
        }
        return false;
    }
    bool done = false;
    xcb_xfixes_query_version_reply_t* version = xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr);
    if (version != nullptr && version->major_version >= 2) {
        const xcb_xfixes_region_t region = empty ? xcb_generate_id(connection) : XCB_NONE;
        if (empty) {
            xcb_xfixes_create_region(connection, region, 0, nullptr);
        }
        const xcb_void_cookie_t cookie =
            xcb_xfixes_set_window_shape_region_checked(connection, window, XCB_SHAPE_SK_INPUT, 0, 0, region);
        xcb_generic_error_t* error = xcb_request_check(connection, cookie);
        done = error == nullptr;
        std::free(error);
        if (empty) {
            xcb_xfixes_destroy_region(connection, region);
        }
        xcb_flush(connection);
    }
    std::free(version);
    xcb_disconnect(connection);
    return done;
}

}  // namespace

bool clearInputShape(std::uint32_t window, const QByteArray& displayName) {
    return applyInputShape(window, displayName, true);
}

bool resetInputShape(std::uint32_t window, const QByteArray& displayName) {
    return applyInputShape(window, displayName, false);
}

}  // namespace brimvale
