/*
 * Reads a top-level window's frame, place and maximised state straight from the X server. The
 * readers take their connection from connectionOf, send a request and wait for its reply, and give
 * an empty optional when they cannot get an answer. x11FrameRect sends nothing itself: it joins
 * the frame's margins and the contents' rectangle that two of the others read.
 */
#include "foundation/controls/x11_frame_extents.h"

#include "foundation/controls/x11_connection.h"

#include <QWidget>

#include <cstdint>

namespace brimvale {
namespace {

// The X connection `window` is shown over; none off X11 or before the window exists.
xcb_connection_t* connectionOf(const QWidget* window) {
    // winId() makes the native window of a widget that has none yet. The created flag is tested
    // first so that asking about a window never brings it into being.
    if (window == nullptr || !window->isWindow() || !window->testAttribute(Qt::WA_WState_Created)) {
        return nullptr;
    }
    return qtX11Connection();
}

}  // namespace

std::optional<QMargins> x11FrameExtents(const QWidget* window) {
    xcb_connection_t* connection = connectionOf(window);
    if (connection == nullptr) {
        return std::nullopt;
    }
    const xcb_atom_t atom = x11Atom(connection, "_NET_FRAME_EXTENTS");
    if (atom == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The length is counted in units of 32 bits: 4 asks for the four numbers of the property.
    const auto reply = ownedReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // A window without the property still gets a reply, of type none and without a value. Type,
    // format and size must all fit before four numbers are read from it.
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4 * 4) {
        return std::nullopt;
    }
    // Left, right, top, bottom.
    const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, hence the order 0, 2, 1, 3: a property of 1, 2, 30,
    // 4 gives left 1, top 30, right 2, bottom 4.
    return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                    static_cast<int>(value[3]));
}

std::optional<bool> x11Maximized(const QWidget* window) {
    xcb_connection_t* connection = connectionOf(window);
    if (connection == nullptr) {
        return std::nullopt;
    }
    const xcb_atom_t state = x11Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t vertical = x11Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horizontal = x11Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    if (state == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto reply = ownedReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    // A window that has no state property is not maximised, which is an answer; only a failed
    // request gives nothing.
    if (reply->type != XCB_ATOM_ATOM || reply->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four: 8 bytes are 2 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    bool up = false;
    bool across = false;
    for (int i = 0; i < count; ++i) {
        up = up || atoms[i] == vertical;
        across = across || atoms[i] == horizontal;
    }
    // A window maximised in one direction only does not count.
    return up && across;
}

std::optional<QRect> x11FrameRect(const QWidget* window) {
    const std::optional<QMargins> frame = x11FrameExtents(window);
    const std::optional<QRect> contents = frame ? x11ContentsRect(window) : std::nullopt;
    if (!contents) {
        return std::nullopt;
    }
    return contents->marginsAdded(*frame);
}

std::optional<QRect> x11ContentsRect(const QWidget* window) {
    xcb_connection_t* connection = connectionOf(window);
    if (connection == nullptr || !window->isVisible()) {
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto attributes = ownedReply(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
    const auto geometry =
        ownedReply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    // The server's view counts beside Qt's isVisible(): viewable means that the window and all its
    // ancestors are mapped.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry) {
        return std::nullopt;
    }
    // The geometry's own x and y are relative to the parent, which is the manager's frame window
    // once it has reparented ours. The window's corner 0, 0 is translated to the root window
    // instead.
    const auto place = ownedReply(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr));
    if (!place) {
        return std::nullopt;
    }
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

}  // namespace brimvale
