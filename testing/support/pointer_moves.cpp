/*
 * Warps the X pointer over the application's own xcb connection, then polls until the server's
 * pointer position and Qt's underMouse() both agree with the move. The point is kept twice: local
 * to the widget for childAt, and relative to the top-level window for the warp and the query.
 */
#include "testing/support/pointer_moves.h"

#include "testing/support/wait_until.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace brimvale::testing {
namespace {

xcb_connection_t* connection() {
    // Null without an application and also on a platform other than X11, so callers need one check
    // for both.
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Where the X server has the pointer, in the coordinates of `window`; none when it is on
// another screen or the server does not answer.
std::optional<QPoint> pointerIn(xcb_connection_t* c, xcb_window_t window) {
    // xcb hands the reply over as malloc'ed memory, which the caller must free with std::free.
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, window), nullptr), &std::free);
    if (!reply || reply->same_screen == 0) {
        return std::nullopt;
    }
    return QPoint(reply->win_x, reply->win_y);
}

std::string describe(const std::optional<QPoint>& point) {
    return point ? std::to_string(point->x()) + "," + std::to_string(point->y()) : std::string("elsewhere");
}

}  // namespace

::testing::AssertionResult movePointerOnto(QWidget& widget, std::optional<QPoint> at,
                                           std::chrono::milliseconds timeout) {
    xcb_connection_t* c = connection();
    QWidget* top = widget.window();
    if (c == nullptr || !widget.isVisible()) {
        return ::testing::AssertionFailure() << (c == nullptr ? "not on an X server" : "the widget is not shown");
    }
    const QPoint local = at.value_or(widget.rect().center());
    const QPoint inWindow = widget.mapTo(top, local);
    const auto window = static_cast<xcb_window_t>(top->winId());
    // With no source window the warp is unconditional, and the target counts from the top left of
    // `window`.
    xcb_warp_pointer(c, XCB_NONE, window, 0, 0, 0, 0, static_cast<std::int16_t>(inWindow.x()),
                     static_cast<std::int16_t>(inWindow.y()));
    // xcb only queues the request; without the flush the server might not see it before the wait
    // begins.
    xcb_flush(c);
    // The deepest widget there is the one Qt sends the enter to; its ancestors are entered with it.
    QWidget* under = nullptr;
    // The event loop runs during the wait and may delete the widget; the QPointer then turns null.
    const QPointer<QWidget> target(&widget);
    const bool reached = waitUntil(
        [&] {
            if (target.isNull() || pointerIn(c, window) != inWindow) {
                return false;
            }
            // childAt gives null where no child lies, and then the widget itself is the one to be
            // entered.
            under = target->childAt(local);
            if (under == nullptr) {
                under = target.data();
            }
            return under->underMouse();
        },
        timeout);
    if (reached) {
        return ::testing::AssertionSuccess();
    }
    // Comes before the longer message, which reads `under`: a child found earlier dies with its
    // parent.
    if (target.isNull()) {
        return ::testing::AssertionFailure() << "the widget was deleted before the pointer reached it";
    }
    return ::testing::AssertionFailure()
           << "the pointer, sent to " << describe(inWindow) << " of the window, is at "
           << describe(pointerIn(c, window)) << "; Qt has "
           << (under != nullptr ? under->metaObject()->className() + std::string(" ") +
                                      under->objectName().toStdString()
                                : std::string("nothing"))
           << " there, not entered";
}

}  // namespace brimvale::testing
