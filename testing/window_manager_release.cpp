#include "testing/window_manager_release.h"

#include "testing/support/shown_window.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace brimvale::testing {
namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t wmStateAtom(xcb_connection_t* c) {
    static const xcb_atom_t atom = [c] {
        const char* name = "WM_STATE";
        const Owned<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
            &std::free);
        return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }();
    return atom;
}

// Whether the window manager still holds `window` from its last showing: in a frame of the
// manager's, or with a WM_STATE other than withdrawn (0). A window never shown, one the manager
// never managed (a menu, a tooltip, a display with no manager) and one it let go are not held.
bool heldByWindowManager(xcb_connection_t* c, xcb_window_t window) {
    const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr),
                                             &std::free);
    if (tree == nullptr) {
        return false;  // the window is gone
    }
    if (tree->parent != tree->root) {
        return true;
    }
    const xcb_atom_t wmState = wmStateAtom(c);
    if (wmState == XCB_ATOM_NONE) {
        return false;
    }
    const Owned<xcb_get_property_reply_t> state(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmState, wmState, 0, 1), nullptr),
        &std::free);
    if (state == nullptr || state->type == XCB_ATOM_NONE || xcb_get_property_value_length(state.get()) < 4) {
        return false;
    }
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(state.get())) != 0;
}

}  // namespace

bool WindowManagerRelease::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWindowType()) {
        return QObject::eventFilter(watched, event);
    }
    const auto* window = static_cast<QWindow*>(watched);
    xcb_connection_t* const c = connection();
    // Only a top-level window with an X window of its own can have been shown before.
    if (c == nullptr || window->parent() != nullptr || window->handle() == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The manager works in its own process: the wait needs no event of this one.
    QElapsedTimer waited;
    waited.start();
    while (heldByWindowManager(c, id) && waited.elapsed() < kWindowSystemPatienceMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brimvale::testing
