#pragma once

#include "platform/display/private_x_server.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>

namespace brimvale {

// A private X server of a given size whose root window the test paints, for tests and
// benchmarks of screen capture. Each instance starts its own server (Xvfb, or Xorg's dummy
// driver where spare outputs are needed), so programs running at the same time never see each
// other's pixels.
class X11TestScreen {
public:
    // Throws std::runtime_error when the server cannot start.
    explicit X11TestScreen(QSize size = QSize(1280, 800),
                           PrivateXServer::Kind kind = PrivateXServer::Kind::xvfb);
    ~X11TestScreen();
    X11TestScreen(const X11TestScreen&) = delete;
    X11TestScreen& operator=(const X11TestScreen&) = delete;

    // ":N", for a connection of the code under test.
    QByteArray displayName() const;
    QSize size() const;

    // Paints `rect` of the root window with `rgb` (0xRRGGBB) and returns once the server has
    // drawn it.
    void fill(const QRect& rect, std::uint32_t rgb);
    // A pattern with edges and text-like detail: bands of colour and a checkerboard.
    void paintPattern(int seed = 0);

    // A mapped top-level window at `rect` (no window manager: it stays where it is put), filled
    // with `rgb`, above the windows made before it. Returns its id.
    std::uint32_t addWindow(const QRect& rect, std::uint32_t rgb);
    // Paints `rect` of the window with `rgb` (window coordinates).
    void fillWindow(std::uint32_t window, const QRect& rect, std::uint32_t rgb);
    void movePointer(QPoint where);

private:
    struct Server;
    std::unique_ptr<Server> server_;
};

}  // namespace brimvale
