#include "sharing/input/capture/x11_sharing_event_tap.h"

#include "platform/windows/x11_test_desktop.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// A second client of the private server that types, as another program or a person would.
struct Typist {
    xcb_connection_t* c;
    xcb_window_t root;

    explicit Typist(const QByteArray& display) : c(xcb_connect(display.constData(), nullptr)) {
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }
    ~Typist() { xcb_disconnect(c); }

    void press(std::uint8_t keycode) {
        xcb_test_fake_input(c, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, root, 0, 0, 0);
        // Once this answers, the server has handled the keys and sent their events on.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
};

// A query of the tap answered after events had arrived takes them off the socket with its
// reply; they must still be delivered then, not only once more input comes.
TEST(X11SharingEventTap, EventsThatArriveAheadOfAQuerysReplyAreStillDelivered) {
    X11TestDesktop desktop;
    auto tap = X11SharingEventTap::open(desktop.displayName());
    ASSERT_NE(tap, nullptr);
    std::vector<std::uint32_t> types;
    tap->onEvent = [&types](SharingTapEvent& event) {
        types.push_back(event.fields.type);
        return true;
    };
    ASSERT_TRUE(tap->install());
    tap->setEnabled(true);
    Typist typist(desktop.displayName());
    // A first key shows the tap sees typing at all.
    typist.press(38);
    ASSERT_TRUE(waitUntil([&] { return types.size() >= 2; }, std::chrono::seconds(5)));
    types.clear();

    typist.press(39);
    // The capture asks such things between events, outside the tap's reading.
    tap->buttonIsDown(0);
    EXPECT_TRUE(waitUntil([&] { return types.size() >= 2; }, std::chrono::seconds(2)))
        << "the key's events stayed in the connection's queue";
}

}  // namespace
}  // namespace brimvale
