/*
 * Reads what the window manager states on the root window: the stacking list and the active
 * window. Both go through rootWindows, which turns a missing connection, an unknown atom, a failed
 * request or a property of another type into an empty list.
 */
#include "foundation/controls/x11_stacking.h"

#include "foundation/controls/x11_connection.h"

#include <cstdint>

namespace brimvale {
namespace {

// The root window's WINDOW property `name`, at most `most` windows of it.
std::vector<WId> rootWindows(const char* name, std::uint32_t most) {
    xcb_connection_t* connection = qtX11Connection();
    if (connection == nullptr) {
        return {};
    }
    const xcb_atom_t atom = x11Atom(connection, name);
    if (atom == XCB_ATOM_NONE) {
        return {};
    }
    // `most` is a length in units of 32 bits, one for each window: a longer list is cut there.
    const auto reply = ownedReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, x11Root(connection), atom, XCB_ATOM_WINDOW, 0, most),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32) {
        return {};
    }
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<WId>(ids, ids + count);
}

}  // namespace

std::vector<WId> x11StackingOrder() {
    // Far more windows than a desktop shows.
    return rootWindows("_NET_CLIENT_LIST_STACKING", 4096);
}

std::optional<WId> x11ActiveWindow() {
    const std::vector<WId> active = rootWindows("_NET_ACTIVE_WINDOW", 1);
    // A manager can also state window 0 when nothing is active, so a list with one entry is not
    // enough.
    if (active.empty() || active.front() == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    return active.front();
}

}  // namespace brimvale
