#include "platform/windows/x11_window_list.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include <xcb/xcb.h>
#include <xcb/res.h>
#include <xcb/xcb_ewmh.h>

namespace brimvale {

Q_LOGGING_CATEGORY(lcWindowList, "brimvale.WindowList")

namespace {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Titles longer than this are cut; nothing we compare against comes close.
constexpr std::uint32_t kMaxTextWords = 1024;

// The requests for one window, sent together so one snapshot waits for the server only once.
struct WindowCookies {
    xcb_window_t id = XCB_NONE;
    xcb_get_window_attributes_cookie_t attributes{};
    xcb_get_geometry_cookie_t geometry{};
    xcb_translate_coordinates_cookie_t origin{};
    xcb_get_property_cookie_t pid{};
    xcb_get_property_cookie_t wmClass{};
    xcb_get_property_cookie_t netName{};
    xcb_get_property_cookie_t name{};
    xcb_get_property_cookie_t frameExtents{};
    xcb_get_property_cookie_t clientExtents{};
    xcb_get_property_cookie_t type{};
    xcb_get_property_cookie_t state{};
};

template <typename Reply, typename Cookie, typename Fetch>
XcbReply<Reply> fetch(xcb_connection_t* connection, Cookie cookie, Fetch reply) {
    xcb_generic_error_t* error = nullptr;
    XcbReply<Reply> result(reply(connection, cookie, &error));
    // A window may vanish between listing and reading it; that is an error reply, not a fault.
    std::free(error);
    return result;
}

XcbReply<xcb_get_property_reply_t> fetchProperty(xcb_connection_t* connection,
                                                 xcb_get_property_cookie_t cookie) {
    return fetch<xcb_get_property_reply_t>(connection, cookie, xcb_get_property_reply);
}

// The 32-bit items of a property of format 32 and the given type (any type for XCB_NONE).
std::vector<std::uint32_t> cardinals(const xcb_get_property_reply_t* reply, xcb_atom_t type) {
    if (reply == nullptr || reply->format != 32 || (type != XCB_NONE && reply->type != type)) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    return std::vector<std::uint32_t>(values, values + count);
}

QByteArray bytes(const xcb_get_property_reply_t* reply) {
    if (reply == nullptr || reply->format != 8) {
        return {};
    }
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
}

std::optional<QString> utf8Text(const QByteArray& text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = decoder.decode(text);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return result;
}

struct Extents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

std::optional<Extents> extents(const xcb_get_property_reply_t* reply) {
    const auto values = cardinals(reply, XCB_ATOM_CARDINAL);
    if (values.size() != 4) {
        return std::nullopt;
    }
    // Anything beyond a screen's size is a damaged property, not a frame.
    for (const auto value : values) {
        if (value > 10000) {
            return std::nullopt;
        }
    }
    return Extents{static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                   static_cast<int>(values[3])};
}

// The process of the client that made `window`, as the server knows it (X-Resource): for
// programs that do not set _NET_WM_PID (Xt, plain Xlib). Only local clients have one.
std::optional<std::int64_t> clientProcess(xcb_connection_t* xcb, xcb_window_t window) {
    xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    const auto reply = fetch<xcb_res_query_client_ids_reply_t>(
        xcb, xcb_res_query_client_ids(xcb, 1, &spec), xcb_res_query_client_ids_reply);
    if (!reply) {
        return std::nullopt;
    }
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem > 0; xcb_res_client_id_value_next(&it)) {
        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0 &&
            xcb_res_client_id_value_value_length(it.data) >= 1) {
            const std::uint32_t pid = *xcb_res_client_id_value_value(it.data);
            if (pid != 0) {
                return pid;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

struct X11WindowList::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;
    int screenNumber = 0;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t gtkFrameExtents = XCB_NONE;
    xcb_atom_t wmChangeState = XCB_NONE;
    bool hasResource = false;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Connection() {
        notifier.reset();
        if (ewmhReady) {
            xcb_ewmh_connection_wipe(&ewmh);
        }
        if (xcb != nullptr) {
            xcb_disconnect(xcb);
        }
    }

    bool usable() const { return ewmhReady && xcb_connection_has_error(xcb) == 0; }
};

X11WindowList::X11WindowList(const QByteArray& displayName, QObject* parent)
    : WindowList(parent), connection_(std::make_unique<Connection>()) {
    auto& c = *connection_;
    c.xcb = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &c.screenNumber);
    if (xcb_connection_has_error(c.xcb) != 0) {
        qCWarning(lcWindowList) << "No X display to read windows from:" << displayName;
        return;
    }
    xcb_intern_atom_cookie_t* atomCookies = xcb_ewmh_init_atoms(c.xcb, &c.ewmh);
    const char gtkName[] = "_GTK_FRAME_EXTENTS";
    const auto gtkCookie = xcb_intern_atom(c.xcb, 0, sizeof gtkName - 1, gtkName);
    const char changeStateName[] = "WM_CHANGE_STATE";
    const auto changeStateCookie = xcb_intern_atom(c.xcb, 0, sizeof changeStateName - 1, changeStateName);
    c.ewmhReady = xcb_ewmh_init_atoms_replies(&c.ewmh, atomCookies, nullptr) != 0;
    if (auto reply = fetch<xcb_intern_atom_reply_t>(c.xcb, gtkCookie, xcb_intern_atom_reply)) {
        c.gtkFrameExtents = reply->atom;
    }
    if (auto reply = fetch<xcb_intern_atom_reply_t>(c.xcb, changeStateCookie, xcb_intern_atom_reply)) {
        c.wmChangeState = reply->atom;
    }
    if (!c.ewmhReady || c.screenNumber < 0 || c.screenNumber >= c.ewmh.nb_screens) {
        qCWarning(lcWindowList) << "The X display's window-manager atoms could not be read";
        c.ewmhReady = false;
        return;
    }
    c.root = c.ewmh.screens[c.screenNumber]->root;
    if (const xcb_query_extension_reply_t* resource = xcb_get_extension_data(c.xcb, &xcb_res_id);
        resource != nullptr && resource->present != 0) {
        // Version 1.2 is the first with client ids; the server answers with what it has.
        const auto version = fetch<xcb_res_query_version_reply_t>(
            c.xcb, xcb_res_query_version(c.xcb, 1, 2), xcb_res_query_version_reply);
        c.hasResource = version && (version->server_major > 1 || version->server_minor >= 2);
    }

    // Property changes on the root window carry the window manager's news of the active window.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c.xcb, c.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c.xcb);
    c.notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c.xcb), QSocketNotifier::Read);
    connect(c.notifier.get(), &QSocketNotifier::activated, this, &X11WindowList::readEvents);
    lastActive_ = readActiveWindow();
}

X11WindowList::~X11WindowList() = default;

bool X11WindowList::isConnected() const {
    return connection_->usable();
}

WindowList::Snapshot X11WindowList::snapshot() {
    Snapshot result;
    auto& c = *connection_;
    if (!c.usable()) {
        return result;
    }
    const auto activeCookie = xcb_ewmh_get_active_window(&c.ewmh, c.screenNumber);
    const auto stacking = stackingList();
    if (const auto active = cardinals(fetchProperty(c.xcb, activeCookie).get(), XCB_ATOM_WINDOW);
        !active.empty() && active.front() != XCB_NONE) {
        result.activeWindow = active.front();
    }
    activeSeenChanged_ |= result.activeWindow != lastActive_;
    auto windows = readWindows(stacking);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!it->minimised) {
            result.windows.push_back(std::move(*it));
        }
    }
    // Replies may have pulled events off the socket, which its notifier will not report again.
    scheduleEventRead();
    return result;
}

std::vector<DesktopWindow> X11WindowList::allWindows() {
    if (!connection_->usable()) {
        return {};
    }
    auto windows = readWindows(stackingList());
    scheduleEventRead();
    return windows;
}

std::optional<DesktopWindow> X11WindowList::readWindow(std::uint32_t window) {
    if (!connection_->usable() || window == XCB_NONE) {
        return std::nullopt;
    }
    const auto stacking = stackingList();
    if (std::find(stacking.begin(), stacking.end(), window) == stacking.end()) {
        return std::nullopt;
    }
    auto windows = readWindows({window});
    scheduleEventRead();
    if (windows.empty()) {
        return std::nullopt;
    }
    return std::move(windows.front());
}

std::vector<std::uint32_t> X11WindowList::stackingList() {
    auto& c = *connection_;
    const auto cookie = xcb_ewmh_get_client_list_stacking(&c.ewmh, c.screenNumber);
    return cardinals(fetchProperty(c.xcb, cookie).get(), XCB_ATOM_WINDOW);
}

std::vector<DesktopWindow> X11WindowList::readWindows(const std::vector<std::uint32_t>& ids) {
    auto& c = *connection_;
    std::vector<WindowCookies> pending;
    pending.reserve(ids.size());
    for (const xcb_window_t id : ids) {
        WindowCookies w;
        w.id = id;
        w.attributes = xcb_get_window_attributes(c.xcb, id);
        w.geometry = xcb_get_geometry(c.xcb, id);
        w.origin = xcb_translate_coordinates(c.xcb, id, c.root, 0, 0);
        w.pid = xcb_get_property(c.xcb, 0, id, c.ewmh._NET_WM_PID, XCB_ATOM_CARDINAL, 0, 1);
        w.wmClass = xcb_get_property(c.xcb, 0, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, kMaxTextWords);
        w.netName = xcb_get_property(c.xcb, 0, id, c.ewmh._NET_WM_NAME, c.ewmh.UTF8_STRING, 0, kMaxTextWords);
        w.name =
            xcb_get_property(c.xcb, 0, id, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxTextWords);
        w.frameExtents = xcb_get_property(c.xcb, 0, id, c.ewmh._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, 0, 4);
        w.clientExtents = xcb_get_property(c.xcb, 0, id, c.gtkFrameExtents, XCB_ATOM_CARDINAL, 0, 4);
        w.type = xcb_get_property(c.xcb, 0, id, c.ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 0, 32);
        w.state = xcb_get_property(c.xcb, 0, id, c.ewmh._NET_WM_STATE, XCB_ATOM_ATOM, 0, 32);
        pending.push_back(w);
    }

    std::vector<DesktopWindow> result;
    result.reserve(pending.size());
    for (const auto& request : pending) {
        const auto attributes = fetch<xcb_get_window_attributes_reply_t>(c.xcb, request.attributes,
                                                                         xcb_get_window_attributes_reply);
        const auto geometry =
            fetch<xcb_get_geometry_reply_t>(c.xcb, request.geometry, xcb_get_geometry_reply);
        const auto origin =
            fetch<xcb_translate_coordinates_reply_t>(c.xcb, request.origin, xcb_translate_coordinates_reply);
        const auto pid = fetchProperty(c.xcb, request.pid);
        const auto wmClass = fetchProperty(c.xcb, request.wmClass);
        const auto netName = fetchProperty(c.xcb, request.netName);
        const auto name = fetchProperty(c.xcb, request.name);
        const auto frameExtents = fetchProperty(c.xcb, request.frameExtents);
        const auto clientExtents = fetchProperty(c.xcb, request.clientExtents);
        const auto type = fetchProperty(c.xcb, request.type);
        const auto state = fetchProperty(c.xcb, request.state);
        if (!attributes || !geometry || !origin) {
            continue;  // destroyed since it was listed
        }
        const auto states = cardinals(state.get(), XCB_ATOM_ATOM);
        const auto hasState = [&](xcb_atom_t atom) {
            return std::find(states.begin(), states.end(), atom) != states.end();
        };

        DesktopWindow window;
        window.id = request.id;
        window.minimised =
            attributes->map_state != XCB_MAP_STATE_VIEWABLE || hasState(c.ewmh._NET_WM_STATE_HIDDEN);
        window.fullScreen = hasState(c.ewmh._NET_WM_STATE_FULLSCREEN);
        if (const auto values = cardinals(pid.get(), XCB_ATOM_CARDINAL);
            !values.empty() && values.front() != 0) {
            window.pid = values.front();
        } else if (c.hasResource) {
            window.pid = clientProcess(c.xcb, request.id);
        }
        const QList<QByteArray> classParts = bytes(wmClass.get()).split('\0');
        window.instanceName = QString::fromLatin1(classParts.value(0));
        window.className = QString::fromLatin1(classParts.value(1));
        // A title in bytes that are not the encoding its type claims is no title.
        if (const auto utf8 = utf8Text(bytes(netName.get())); utf8 && !utf8->isEmpty()) {
            window.title = *utf8;
        } else if (name && name->type == XCB_ATOM_STRING) {
            window.title = QString::fromLatin1(bytes(name.get()));
        } else if (name && name->type == c.ewmh.UTF8_STRING) {
            window.title = utf8Text(bytes(name.get())).value_or(QString());
        }

        QRect frame(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        // Client-drawn windows (GTK's) include their shadow; the window proper lies inside it.
        if (const auto inner = extents(clientExtents.get())) {
            frame.adjust(inner->left, inner->top, -inner->right, -inner->bottom);
        }
        if (const auto outer = extents(frameExtents.get())) {
            frame.adjust(-outer->left, -outer->top, outer->right, outer->bottom);
        }
        window.frame = frame;

        const auto types = cardinals(type.get(), XCB_ATOM_ATOM);
        const xcb_atom_t firstType = types.empty() ? c.ewmh._NET_WM_WINDOW_TYPE_NORMAL : types.front();
        if (firstType == c.ewmh._NET_WM_WINDOW_TYPE_NORMAL) {
            window.kind = DesktopWindow::Kind::normal;
        } else if (firstType == c.ewmh._NET_WM_WINDOW_TYPE_DIALOG) {
            window.kind = DesktopWindow::Kind::dialog;
        } else if (firstType == c.ewmh._NET_WM_WINDOW_TYPE_UTILITY) {
            window.kind = DesktopWindow::Kind::utility;
        } else if (firstType == c.ewmh._NET_WM_WINDOW_TYPE_DOCK) {
            window.kind = DesktopWindow::Kind::dock;
        } else if (firstType == c.ewmh._NET_WM_WINDOW_TYPE_DESKTOP) {
            window.kind = DesktopWindow::Kind::desktop;
        } else {
            window.kind = DesktopWindow::Kind::other;
        }
        result.push_back(std::move(window));
    }
    return result;
}

bool X11WindowList::moveResize(std::uint32_t window, const QRect& frame) {
    auto& c = *connection_;
    if (!c.usable() || window == XCB_NONE || frame.width() <= 0 || frame.height() <= 0) {
        return false;
    }
    const auto frameCookie =
        xcb_get_property(c.xcb, 0, window, c.ewmh._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, 0, 4);
    const auto clientCookie = xcb_get_property(c.xcb, 0, window, c.gtkFrameExtents, XCB_ATOM_CARDINAL, 0, 4);
    const auto geometryCookie = xcb_get_geometry(c.xcb, window);
    const auto outer = extents(fetchProperty(c.xcb, frameCookie).get()).value_or(Extents{});
    const auto inner = extents(fetchProperty(c.xcb, clientCookie).get()).value_or(Extents{});
    if (!fetch<xcb_get_geometry_reply_t>(c.xcb, geometryCookie, xcb_get_geometry_reply)) {
        return false;  // gone
    }
    // The window manager is asked for the client's size; the frame adds its decorations and the
    // client's own shadow lies outside what we call the frame.
    const int width = std::max(1, frame.width() - outer.left - outer.right + inner.left + inner.right);
    const int height = std::max(1, frame.height() - outer.top - outer.bottom + inner.top + inner.bottom);
    const auto flags = static_cast<xcb_ewmh_moveresize_window_opt_flags_t>(
        XCB_EWMH_MOVERESIZE_WINDOW_X | XCB_EWMH_MOVERESIZE_WINDOW_Y | XCB_EWMH_MOVERESIZE_WINDOW_WIDTH |
        XCB_EWMH_MOVERESIZE_WINDOW_HEIGHT);
    // North-west gravity: x and y place the outer frame's top-left corner.
    xcb_ewmh_request_moveresize_window(
        &c.ewmh, c.screenNumber, window, XCB_GRAVITY_NORTH_WEST, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, flags,
        static_cast<std::uint32_t>(frame.x() - inner.left), static_cast<std::uint32_t>(frame.y() - inner.top),
        static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    xcb_flush(c.xcb);
    return true;
}

void X11WindowList::setMinimised(std::uint32_t window, bool minimised) {
    auto& c = *connection_;
    if (!c.usable() || window == XCB_NONE) {
        return;
    }
    if (!minimised) {
        activate(window);
        return;
    }
    // The request a client makes to iconify itself, which every window manager honours.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = c.wmChangeState;
    message.data.data32[0] = 3;  // IconicState
    xcb_send_event(c.xcb, 0, c.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c.xcb);
}

void X11WindowList::activate(std::uint32_t window) {
    auto& c = *connection_;
    if (!c.usable() || window == XCB_NONE) {
        return;
    }
    // Sent as a pager would: window managers honour that without focus-stealing checks.
    xcb_ewmh_request_change_active_window(&c.ewmh, c.screenNumber, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME, lastActive_.value_or(XCB_NONE));
    xcb_flush(c.xcb);
}

std::optional<std::uint32_t> X11WindowList::readActiveWindow() {
    auto& c = *connection_;
    const auto cookie = xcb_ewmh_get_active_window(&c.ewmh, c.screenNumber);
    const auto values = cardinals(fetchProperty(c.xcb, cookie).get(), XCB_ATOM_WINDOW);
    if (values.empty() || values.front() == XCB_NONE) {
        return std::nullopt;
    }
    return values.front();
}

void X11WindowList::scheduleEventRead() {
    if (eventReadScheduled_) {
        return;
    }
    eventReadScheduled_ = true;
    // Never from inside a caller's snapshot: a listener may react by tearing things down.
    QTimer::singleShot(0, this, &X11WindowList::readEvents);
}

void X11WindowList::readEvents() {
    eventReadScheduled_ = false;
    auto& c = *connection_;
    if (!c.usable()) {
        if (c.notifier) {
            qCWarning(lcWindowList) << "The connection to the X display broke";
            // This may run inside the notifier's own signal.
            c.notifier->setEnabled(false);
            c.notifier.release()->deleteLater();
        }
        return;
    }
    bool activeMayHaveChanged = std::exchange(activeSeenChanged_, false);
    while (xcb_generic_event_t* event = xcb_poll_for_event(c.xcb)) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            activeMayHaveChanged |= notify->window == c.root && notify->atom == c.ewmh._NET_ACTIVE_WINDOW;
        }
        std::free(event);
    }
    if (!activeMayHaveChanged) {
        return;
    }
    const auto active = readActiveWindow();
    scheduleEventRead();
    if (active == lastActive_) {
        return;
    }
    lastActive_ = active;
    Q_EMIT activeWindowChanged(active.value_or(XCB_NONE));
}

}  // namespace brimvale
