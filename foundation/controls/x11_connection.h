#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace brimvale {

// A reply of the X server, freed as XCB asks.
template <typename Reply>
using X11Reply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
X11Reply<Reply> ownedReply(Reply* reply) {
    return X11Reply<Reply>(reply, &std::free);
}

// The X connection Qt draws the application's windows over; none off X11 (the offscreen platform
// answers for X11 too, with no connection) or before the application object exists.
xcb_connection_t* qtX11Connection();

// The atom of `name` on `connection`, asked of the server once per name and remembered (the
// application has one connection); XCB_ATOM_NONE when the server does not know it.
xcb_atom_t x11Atom(xcb_connection_t* connection, const char* name);

// The root window of the connection's first screen, the one Qt shows the windows on.
xcb_window_t x11Root(xcb_connection_t* connection);

}  // namespace brimvale
