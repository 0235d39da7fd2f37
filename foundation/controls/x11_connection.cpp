/*
 * Finds the X connection Qt uses, and over it the number of a named atom and the first screen's
 * root window. x11Atom and x11Root use the connection as they get it, so callers check
 * qtX11Connection's result for null first.
 */
#include "foundation/controls/x11_connection.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>

#include <cstring>

namespace brimvale {

xcb_connection_t* qtX11Connection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t x11Atom(xcb_connection_t* connection, const char* name) {
    // One table for the whole process, used without a lock: calls stay on one thread.
    static QHash<QByteArray, xcb_atom_t> known;
    const QByteArray key(name);
    if (const auto found = known.constFind(key); found != known.constEnd()) {
        return *found;
    }
    // The 1 asks the server only to look the name up, not to create it; an unknown name comes back
    // as atom 0.
    const auto reply = ownedReply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // An atom the server does not know yet may be made later (by the window manager): asked again.
    if (atom != XCB_ATOM_NONE) {
        known.insert(key, atom);
    }
    return atom;
}

xcb_window_t x11Root(xcb_connection_t* connection) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

}  // namespace brimvale
