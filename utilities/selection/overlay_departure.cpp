#include "utilities/selection/overlay_departure.h"

#include "core/cancellable_sleep.h"

#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>

namespace brimvale {

namespace {

// Other programs repaint on their own once the server sends them their exposures; a frame or
// two is what they take.
constexpr std::chrono::milliseconds kOthersRepaint{100};

// A round trip on the application's own connection: every request sent before it (the unmaps,
// the repainted pixels) has been carried out by the server when it returns.
void syncWithServer(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace

QCoro::Task<> waitForOverlaysToLeaveScreen() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        co_return;
    }
    syncWithServer(x11->connection());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->isMinimized()) {
            window->repaint();
        }
    }
    syncWithServer(x11->connection());
    co_await sleepFor(kOthersRepaint, {});
}

void giveKeyboardBackFromOverlays(QWidget& window) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr || !window.testAttribute(Qt::WA_WState_Created)) {
        window.activateWindow();
        return;
    }
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(x11->connection());
}

}  // namespace brimvale
