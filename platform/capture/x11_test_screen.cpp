/*
 * Starts a private X server, connects to it over xcb and draws on it for capture tests. The
 * constructor sets up one connection, root window and graphics context, which the drawing methods
 * share. Each public method that draws, adds a window or moves the pointer queues its requests and
 * ends with sync(), so the result is in place before code on another connection looks at the
 * screen.
 */
#include "platform/capture/x11_test_screen.h"

#include <QStringList>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace brimvale {

struct X11TestScreen::Server {
    std::unique_ptr<PrivateXServer> process;
    QByteArray displayName;
    QSize size;
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = 0;
    xcb_gcontext_t gc = 0;

    // The body runs before the members are destroyed, so the connection closes while `process`
    // still exists. It also runs when the constructor throws on a failed connection, since xcb
    // wants even that one disconnected.
    ~Server() {
        if (xcb != nullptr) {
            xcb_disconnect(xcb);
        }
    }

    // Queues the drawing; sync() waits until the server has done it.
    void draw(const QRect& rect, std::uint32_t rgb) {
        // The root of a 24-bit TrueColor screen takes 0xRRGGBB as its pixel value.
        xcb_change_gc(xcb, gc, XCB_GC_FOREGROUND, &rgb);
        const xcb_rectangle_t r{static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                                static_cast<std::uint16_t>(rect.width()),
                                static_cast<std::uint16_t>(rect.height())};
        xcb_poly_fill_rectangle(xcb, root, gc, 1, &r);
    }

    // The server handles a connection's requests in order, so a reply to this cheap query means
    // everything queued earlier is done. The reply is heap memory the caller must free; null is
    // harmless here.
    void sync() { std::free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr)); }
};

X11TestScreen::X11TestScreen(QSize size, PrivateXServer::Kind kind) : server_(std::make_unique<Server>()) {
    auto& s = *server_;
    s.size = size;
    s.process = std::make_unique<PrivateXServer>(kind, size);
    s.displayName = s.process->displayName();
    s.xcb = xcb_connect(s.displayName.constData(), nullptr);
    if (xcb_connection_has_error(s.xcb) != 0) {
        throw std::runtime_error("cannot connect to the test X server");
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(s.xcb)).data;
    s.root = screen->root;
    s.gc = xcb_generate_id(s.xcb);
    // With default values the context clips by children: painting the root leaves mapped windows
    // on top of it untouched.
    xcb_create_gc(s.xcb, s.gc, s.root, 0, nullptr);
    s.sync();
}

X11TestScreen::~X11TestScreen() = default;

QByteArray X11TestScreen::displayName() const {
    return server_->displayName;
}

QSize X11TestScreen::size() const {
    return server_->size;
}

void X11TestScreen::fill(const QRect& rect, std::uint32_t rgb) {
    server_->draw(rect, rgb);
    server_->sync();
}

void X11TestScreen::paintPattern(int seed) {
    const QSize size = server_->size;
    const std::uint32_t bands[] = {0x203040, 0xd04020, 0x30a050, 0xe0e0e0, 0x2060c0, 0xf0c020};
    const int bandWidth = std::max(1, size.width() / 6);
    for (int i = 0; i < 6; ++i) {
        server_->draw(QRect(i * bandWidth, 0, bandWidth, size.height()), bands[(i + seed) % 6]);
    }
    // Small squares, like letters on a page: detail that needs a real bit rate.
    for (int y = 40; y + 8 < size.height(); y += 24) {
        for (int x = 16 + (seed % 5) * 3; x + 8 < size.width(); x += 20) {
            // Neighbouring squares alternate. With seed 0, the one at (16, 40) gives 0 + 1, odd,
            // so black; the next, at (36, 40), gives 1 + 1, so white.
            server_->draw(QRect(x, y, 8, 8), ((x / 20 + y / 24 + seed) % 2) != 0 ? 0x000000 : 0xffffff);
        }
    }
    server_->sync();
}

}  // namespace brimvale

namespace brimvale {

std::uint32_t X11TestScreen::addWindow(const QRect& rect, std::uint32_t rgb) {
    auto& s = *server_;
    const xcb_window_t window = xcb_generate_id(s.xcb);
    // Values must follow the order of the mask bits, lowest first.
    const std::uint32_t values[] = {rgb, 1};  // background, override-redirect
    xcb_create_window(s.xcb, XCB_COPY_FROM_PARENT, window, s.root, static_cast<std::int16_t>(rect.x()),
                      static_cast<std::int16_t>(rect.y()), static_cast<std::uint16_t>(rect.width()),
                      static_cast<std::uint16_t>(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(s.xcb, window);
    s.sync();
    return window;
}

void X11TestScreen::fillWindow(std::uint32_t window, const QRect& rect, std::uint32_t rgb) {
    auto& s = *server_;
    // The context is shared with draw(), so the colour is set before every fill.
    xcb_change_gc(s.xcb, s.gc, XCB_GC_FOREGROUND, &rgb);
    const xcb_rectangle_t r{static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                            static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())};
    xcb_poly_fill_rectangle(s.xcb, window, s.gc, 1, &r);
    s.sync();
}

void X11TestScreen::movePointer(QPoint where) {
    auto& s = *server_;
    // With no source window and the root as destination, the coordinates are absolute.
    xcb_warp_pointer(s.xcb, XCB_NONE, s.root, 0, 0, 0, 0, static_cast<std::int16_t>(where.x()),
                     static_cast<std::int16_t>(where.y()));
    s.sync();
}

}  // namespace brimvale
