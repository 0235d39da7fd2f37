/*
 * Starts a private X server, connects to it over xcb, and writes window and root properties as
 * clients and a window manager would. Changes made through the public methods end in a round trip
 * to the server, so another connection sees them as soon as the method returns. Requests from
 * clients arrive as events on that same connection and can be read in two ways: by a blocking wait
 * for one activation, or by a handler run from the Qt event loop. Both consume the same event
 * queue, so a test uses one or the other.
 */
#include "platform/windows/x11_test_desktop.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace brimvale {

// Owns the server process and the connection to it. The destructor's body disconnects before the
// members are destroyed, so the process is still there when the connection closes. It also copes
// with a constructor that threw halfway.
struct X11TestDesktop::Server {
    std::unique_ptr<PrivateXServer> process;
    QByteArray displayName;
    xcb_connection_t* xcb = nullptr;
    xcb_ewmh_connection_t ewmh{};
    // True only once the atoms were read; guards the wipe in the destructor.
    bool ewmhReady = false;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t gtkFrameExtents = XCB_NONE;
    std::vector<std::uint32_t> stacking;
    std::unique_ptr<QSocketNotifier> requests;
    std::unique_ptr<QTimer> drain;

    // The timer and notifier go first because both lead to reads on the connection, and the
    // notifier watches the descriptor that xcb_disconnect closes.
    ~Server() {
        drain.reset();
        requests.reset();
        if (ewmhReady) {
            xcb_ewmh_connection_wipe(&ewmh);
        }
        if (xcb != nullptr) {
            xcb_disconnect(xcb);
        }
    }

    // Waits until the server has handled every request sent so far.
    void sync() const { std::free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr)); }

    // Writes any list of 32-bit items; `type` says whether they are numbers, atoms or windows. The
    // request is only queued, so callers follow a batch with sync() or a flush.
    void setCardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                      const std::vector<std::uint32_t>& values) const {
        xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
    }

    // The length is passed explicitly, so text with zero bytes inside, such as WM_CLASS, is
    // written whole.
    void setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QByteArray& text) const {
        xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                            static_cast<std::uint32_t>(text.size()), text.constData());
    }
};

X11TestDesktop::X11TestDesktop() : X11TestDesktop(QSize(1280, 800), std::nullopt) {}

X11TestDesktop::X11TestDesktop(QSize rootSize, std::optional<QRect> screenMonitor)
    : X11TestDesktop(PrivateXServer::Kind::xvfb, rootSize) {
    if (screenMonitor) {
        // The server keeps the monitor because it never resets (-noreset) when xrandr leaves.
        QString error;
        // The geometry reads width/mm x height/mm + x + y. The millimetres come from 96 dots per
        // inch (25.4 / 96, kept in integers): 1280x800 at the origin becomes
        // "1280/338x800/211+0+0".
        if (!server_->process->xrandr({QStringLiteral("--setmonitor"), QStringLiteral("Screen"),
                                       QStringLiteral("%1/%2x%3/%4+%5+%6")
                                           .arg(screenMonitor->width())
                                           .arg(screenMonitor->width() * 254 / 960)
                                           .arg(screenMonitor->height())
                                           .arg(screenMonitor->height() * 254 / 960)
                                           .arg(screenMonitor->x())
                                           .arg(screenMonitor->y()),
                                       QStringLiteral("screen")},
                                      nullptr, &error)) {
            throw std::runtime_error("xrandr could not set the screen's monitor: " + error.toStdString());
        }
    }
}

X11TestDesktop::X11TestDesktop(PrivateXServer::Kind kind, QSize screen)
    : server_(std::make_unique<Server>()) {
    auto& s = *server_;
    s.process = std::make_unique<PrivateXServer>(kind, screen);
    s.displayName = s.process->displayName();

    s.xcb = xcb_connect(s.displayName.constData(), nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // object still has to be disconnected.
    if (xcb_connection_has_error(s.xcb) != 0) {
        throw std::runtime_error("cannot connect to the test X server");
    }
    s.ewmhReady = xcb_ewmh_init_atoms_replies(&s.ewmh, xcb_ewmh_init_atoms(s.xcb, &s.ewmh), nullptr) != 0;
    if (!s.ewmhReady) {
        throw std::runtime_error("cannot read the test X server's atoms");
    }
    s.root = s.ewmh.screens[0]->root;
    const char gtkName[] = "_GTK_FRAME_EXTENTS";
    // The zero argument creates the atom if no client has named it yet; `sizeof` less one leaves
    // out the closing zero byte.
    auto* atom =
        xcb_intern_atom_reply(s.xcb, xcb_intern_atom(s.xcb, 0, sizeof gtkName - 1, gtkName), nullptr);
    s.gtkFrameExtents = atom != nullptr ? atom->atom : XCB_NONE;
    std::free(atom);

    // A window manager hears the activation requests clients send to the root window this way.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Substructure redirect is not selected: only one client may hold it, and a real window
    // manager started on this display needs it. The mask also brings notices about child windows,
    // which the event loops read and drop.
    xcb_change_window_attributes(s.xcb, s.root, XCB_CW_EVENT_MASK, &mask);
    s.sync();
}

X11TestDesktop::~X11TestDesktop() = default;

QByteArray X11TestDesktop::displayName() const {
    return server_->displayName;
}

std::uint32_t X11TestDesktop::createWindow(const Window& spec) {
    auto& s = *server_;
    const xcb_window_t id = xcb_generate_id(s.xcb);
    const xcb_screen_t* screen = s.ewmh.screens[0];
    // The value list is read only for bits set in the mask, so null goes with a mask of 0 when no
    // background is given.
    xcb_create_window(s.xcb, XCB_COPY_FROM_PARENT, id, s.root, static_cast<std::int16_t>(spec.geometry.x()),
                      static_cast<std::int16_t>(spec.geometry.y()),
                      static_cast<std::uint16_t>(spec.geometry.width()),
                      static_cast<std::uint16_t>(spec.geometry.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, spec.background ? std::uint32_t{XCB_CW_BACK_PIXEL} : std::uint32_t{0},
                      spec.background ? &*spec.background : nullptr);

    // WM_CLASS is two strings, each closed by a zero byte: "xterm" and "XTerm" make 12 bytes.
    const QByteArray wmClass = spec.instanceName.toLatin1() + '\0' + spec.className.toLatin1() + '\0';
    s.setText(id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
    // `legacyTitle` wins over `rawTitle`, which wins over `title`. An empty modern title writes no
    // property at all, while a legacy one is written even when empty.
    if (spec.legacyTitle) {
        s.setText(id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, spec.title.toLatin1());
    } else if (spec.rawTitle) {
        s.setText(id, s.ewmh._NET_WM_NAME, s.ewmh.UTF8_STRING, *spec.rawTitle);
    } else if (!spec.title.isEmpty()) {
        s.setText(id, s.ewmh._NET_WM_NAME, s.ewmh.UTF8_STRING, spec.title.toUtf8());
    }
    if (spec.pid) {
        s.setCardinals(id, s.ewmh._NET_WM_PID, XCB_ATOM_CARDINAL, {static_cast<std::uint32_t>(*spec.pid)});
    }
    // Both extents properties hold left, right, top, bottom, unlike QMargins' own order:
    // QMargins(1, 2, 3, 4) is written as 1, 3, 2, 4.
    const auto margins = [](QMargins m) {
        return std::vector<std::uint32_t>{
            static_cast<std::uint32_t>(m.left()), static_cast<std::uint32_t>(m.right()),
            static_cast<std::uint32_t>(m.top()), static_cast<std::uint32_t>(m.bottom())};
    };
    if (spec.frameExtents) {
        s.setCardinals(id, s.ewmh._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, margins(*spec.frameExtents));
    }
    if (spec.clientExtents) {
        s.setCardinals(id, s.gtkFrameExtents, XCB_ATOM_CARDINAL, margins(*spec.clientExtents));
    }
    xcb_atom_t type = s.ewmh._NET_WM_WINDOW_TYPE_NORMAL;
    switch (spec.kind) {
        case DesktopWindow::Kind::normal:
            type = s.ewmh._NET_WM_WINDOW_TYPE_NORMAL;
            break;
        case DesktopWindow::Kind::dialog:
            type = s.ewmh._NET_WM_WINDOW_TYPE_DIALOG;
            break;
        case DesktopWindow::Kind::utility:
            type = s.ewmh._NET_WM_WINDOW_TYPE_UTILITY;
            break;
        case DesktopWindow::Kind::dock:
            type = s.ewmh._NET_WM_WINDOW_TYPE_DOCK;
            break;
        case DesktopWindow::Kind::desktop:
            type = s.ewmh._NET_WM_WINDOW_TYPE_DESKTOP;
            break;
        case DesktopWindow::Kind::other:
            // Splash stands for any type that DesktopWindow::Kind has no name for.
            type = s.ewmh._NET_WM_WINDOW_TYPE_SPLASH;
            break;
    }
    s.setCardinals(id, s.ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, {type});
    std::vector<std::uint32_t> states;
    // Only sets the state property; the window is still mapped below unless `mapped` is false.
    if (spec.minimised) {
        states.push_back(s.ewmh._NET_WM_STATE_HIDDEN);
    }
    if (spec.fullScreen) {
        states.push_back(s.ewmh._NET_WM_STATE_FULLSCREEN);
    }
    if (!states.empty()) {
        s.setCardinals(id, s.ewmh._NET_WM_STATE, XCB_ATOM_ATOM, states);
    }
    // Mapped last, so the properties are in place when the window appears.
    if (spec.mapped) {
        xcb_map_window(s.xcb, id);
    }
    s.sync();
    return id;
}

void X11TestDesktop::setTitle(std::uint32_t window, const QString& title) {
    // Leaves WM_NAME alone, so a window made with `legacyTitle` has both properties afterwards.
    server_->setText(window, server_->ewmh._NET_WM_NAME, server_->ewmh.UTF8_STRING, title.toUtf8());
    server_->sync();
}

void X11TestDesktop::destroyWindow(std::uint32_t window) {
    // The published lists keep the id until publishStacking is called again.
    xcb_destroy_window(server_->xcb, window);
    server_->sync();
}

void X11TestDesktop::publishStacking(const std::vector<std::uint32_t>& bottomToTop) {
    auto& s = *server_;
    // Remembered so that serveWindowManagerRequests can reorder it when a client raises a window.
    s.stacking = bottomToTop;
    s.setCardinals(s.root, s.ewmh._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW, bottomToTop);
    s.setCardinals(s.root, s.ewmh._NET_CLIENT_LIST, XCB_ATOM_WINDOW, bottomToTop);
    s.sync();
}

void X11TestDesktop::setActiveWindow(std::optional<std::uint32_t> window) {
    auto& s = *server_;
    // With no active window the property stays and holds XCB_NONE.
    s.setCardinals(s.root, s.ewmh._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW, {window.value_or(XCB_NONE)});
    s.sync();
}

bool X11TestDesktop::waitForWindowManager(std::chrono::milliseconds timeout) {
    auto& s = *server_;
    const QDeadlineTimer deadline(timeout);
    // The deadline is tested before each query, so a zero timeout returns false without asking. A
    // broken connection ends the wait early.
    while (!deadline.hasExpired() && xcb_connection_has_error(s.xcb) == 0) {
        auto* reply = xcb_get_property_reply(
            s.xcb, xcb_get_property(s.xcb, 0, s.root, s.ewmh._NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        // One window id is 4 bytes; a property that is not set yet gives a reply of length 0.
        const bool announced = reply != nullptr && xcb_get_property_value_length(reply) == 4;
        std::free(reply);
        if (announced) {
            return true;
        }
        // Nothing to wait on: the window manager's start shows only in this property.
        ::poll(nullptr, 0, 20);
    }
    return false;
}

std::optional<X11TestDesktop::ActivationRequest> X11TestDesktop::waitForActivationRequest(
    std::chrono::milliseconds timeout) {
    auto& s = *server_;
    const QDeadlineTimer deadline(timeout);
    while (true) {
        // Queued events are read before the deadline is looked at, so a request that has already
        // arrived is found even with a zero timeout. Other events are dropped on the way, and
        // those behind the returned request stay queued.
        while (xcb_generic_event_t* event = xcb_poll_for_event(s.xcb)) {
            std::optional<ActivationRequest> request;
            // The top bit marks events sent by another client rather than by the server, as these
            // requests are; it is masked off to compare the type.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                if (message->type == s.ewmh._NET_ACTIVE_WINDOW && message->format == 32) {
                    request = ActivationRequest{message->window, message->data.data32[0]};
                }
            }
            std::free(event);
            if (request) {
                return request;
            }
        }
        if (deadline.hasExpired() || xcb_connection_has_error(s.xcb) != 0) {
            return std::nullopt;
        }
        // Reached only with the queue empty, so sleeping until the socket has data misses nothing.
        // The wait is at least 1 ms, which keeps a remainder of 0 from spinning.
        pollfd descriptor{xcb_get_file_descriptor(s.xcb), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
}

void X11TestDesktop::serveWindowManagerRequests() {
    auto& s = *server_;
    // A second call changes nothing.
    if (s.requests) {
        return;
    }
    s.requests = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(s.xcb), QSocketNotifier::Read);
    const auto serve = [this] {
        auto& server = *server_;
        // Several raises in one batch lead to a single new stacking list.
        bool restacked = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(server.xcb)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                const std::uint32_t* data = message->data.data32;
                if (message->format == 32 && message->type == server.ewmh._NET_MOVERESIZE_WINDOW) {
                    // Bits 8 to 11 say which of x, y, width and height the request sets.
                    std::uint16_t fields = 0;
                    std::vector<std::uint32_t> values;
                    const std::uint16_t masks[] = {XCB_CONFIG_WINDOW_X, XCB_CONFIG_WINDOW_Y, XCB_CONFIG_WINDOW_WIDTH,
                                                   XCB_CONFIG_WINDOW_HEIGHT};
                    for (int i = 0; i < 4; ++i) {
                        // The server expects values only for the fields named, in ascending bit
                        // order, which is the order of `masks`. Flags 0x300 select x and y, so
                        // `values` holds data[1] and data[2] and the size is left alone.
                        if ((data[0] & (1u << (8 + i))) != 0) {
                            fields |= masks[i];
                            values.push_back(data[1 + i]);
                        }
                    }
                    xcb_configure_window(server.xcb, message->window, fields, values.data());
                } else if (message->format == 32 && message->type == server.ewmh._NET_ACTIVE_WINDOW) {
                    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
                    xcb_configure_window(server.xcb, message->window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
                    server.setCardinals(server.root, server.ewmh._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW,
                                        {message->window});
                    auto& order = server.stacking;
                    // A window that was never published is still raised and made active, but is
                    // not added to the list.
                    if (const auto found = std::find(order.begin(), order.end(), message->window);
                        found != order.end()) {
                        order.erase(found);
                        // The end of the list is the top: activating 1 in {1, 2, 3} gives {2, 3,
                        // 1}.
                        order.push_back(message->window);
                        restacked = true;
                    }
                }
            }
            std::free(event);
        }
        if (restacked) {
            server.setCardinals(server.root, server.ewmh._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW,
                                server.stacking);
        }
        // Nothing here waits for a reply, so without the flush the requests could stay in the
        // connection's output buffer.
        xcb_flush(server.xcb);
    };
    // The notifier and the timer are the context objects of their own connections, so serving
    // stops when the server's destructor deletes them.
    QObject::connect(s.requests.get(), &QSocketNotifier::activated, s.requests.get(), serve);
    // Events the connection already read while waiting for a reply make the socket quiet.
    s.drain = std::make_unique<QTimer>();
    s.drain->setInterval(50);
    QObject::connect(s.drain.get(), &QTimer::timeout, s.drain.get(), serve);
    s.drain->start();
    // Handles what is already queued without waiting for the event loop.
    serve();
}

}  // namespace brimvale
