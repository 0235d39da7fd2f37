#pragma once

#include <QSize>
#include <chrono>

#include <gtest/gtest.h>

class QWidget;

namespace brimvale::testing {

// How long a test gives the window system to map, expose or activate a window. Qt's own five
// seconds run out on two loaded cores while the X server's answer is still on its way.
inline constexpr int kWindowSystemPatienceMs = 30'000;

// Resizes `window`; when it is a shown top-level window, runs the event loop until the window
// system has reported that size back. QWidget takes the new size at once, but a window manager
// answers later, and its answer to an earlier request (mapping the window, a resize before this
// one) can still be on its way and put the old size back for a while. A hidden window or a child
// widget is resized at once. Fails, with the size the window has, when that size is not reached,
// and with the window's least size when that held it (Qt's limit, not a late answer).
::testing::AssertionResult resizeShownWindow(QWidget& window, QSize size,
                                             std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace brimvale::testing
