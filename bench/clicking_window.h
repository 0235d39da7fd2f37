#pragma once

// A window on a host's test screen that answers input as an application would: its own
// connection to the host's server watches it for button and key presses and swaps its colour on
// each, so a click or a key the host injects changes the host's picture. It is made on the
// screen, or is a window the test made already (one a window manager moves, for App Windows).
#include "platform/capture/x11_test_screen.h"

#include <QRect>

#include <poll.h>
#include <xcb/xcb.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace brimvale {

class ClickingWindow {
public:
    using Clock = std::chrono::steady_clock;

    ClickingWindow(X11TestScreen& screen, const QRect& rect, const std::uint32_t (&colours)[2])
        : ClickingWindow(screen.displayName(), screen.addWindow(rect, colours[0]), colours) {}

    // `window` on `display`, showing colours[0] now.
    ClickingWindow(const QByteArray& display, std::uint32_t window, const std::uint32_t (&colours)[2])
        : colours_{colours[0], colours[1]}, window_(window) {
        connection_ = xcb_connect(display.constData(), nullptr);
        const std::uint32_t mask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_KEY_PRESS;
        xcb_change_window_attributes(connection_, window_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        watcher_ = std::thread([this] {
            pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
            while (!stopping_) {
                xcb_generic_event_t* event = nullptr;
                {
                    std::scoped_lock lock(mutex_);
                    event = xcb_poll_for_event(connection_);
                }
                if (event == nullptr) {
                    ::poll(&readable, 1, 20);
                    continue;
                }
                const int type = event->response_type & 0x7f;
                std::free(event);
                if (type == XCB_BUTTON_PRESS) {
                    ++clicks_;
                    swap();
                } else if (type == XCB_KEY_PRESS) {
                    ++keys_;
                    swap();
                }
            }
        });
    }

    ~ClickingWindow() {
        stopping_ = true;
        watcher_.join();
        xcb_disconnect(connection_);
    }
    ClickingWindow(const ClickingWindow&) = delete;
    ClickingWindow& operator=(const ClickingWindow&) = delete;

    // The colour it shows now.
    std::uint32_t colour() const { return colours_[shown_.load()]; }
    // When it last changed colour.
    Clock::time_point changedAt() const {
        std::scoped_lock lock(mutex_);
        return changedAt_;
    }
    // The presses that reached it.
    int clicks() const { return clicks_.load(); }
    int keys() const { return keys_.load(); }

    // What a press does: the other colour, painted by the server at once.
    void swap() {
        std::scoped_lock lock(mutex_);
        shown_ = 1 - shown_.load();
        const std::uint32_t pixel = colours_[shown_.load()];
        xcb_change_window_attributes(connection_, window_, XCB_CW_BACK_PIXEL, &pixel);
        xcb_clear_area(connection_, 0, window_, 0, 0, 0, 0);
        xcb_flush(connection_);
        changedAt_ = Clock::now();
    }

private:
    const std::array<std::uint32_t, 2> colours_;
    std::uint32_t window_;
    xcb_connection_t* connection_ = nullptr;
    std::thread watcher_;
    mutable std::mutex mutex_;
    Clock::time_point changedAt_;
    std::atomic<int> shown_{0};
    std::atomic<int> clicks_{0};
    std::atomic<int> keys_{0};
    std::atomic<bool> stopping_{false};
};

}  // namespace brimvale
