// The local-device layer against a real X server (a desktop of its own per test process): the
// raw events of the injected devices reach the listener, and the injected devices stay attached.
#include "platform/input/input_injector.h"
#include "platform/input/local_input_devices.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

struct ServerDevice {
    std::uint16_t id = 0;
    std::uint16_t type = 0;
    std::uint16_t attachment = 0;
};

// Reads one device of the server by its name.
std::optional<ServerDevice> deviceNamed(xcb_connection_t* c, std::string_view wanted) {
    xcb_input_xi_query_device_reply_t* reply =
        xcb_input_xi_query_device_reply(c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL), nullptr);
    std::optional<ServerDevice> found;
    for (auto it = xcb_input_xi_query_device_infos_iterator(reply); reply != nullptr && it.rem > 0;
         xcb_input_xi_device_info_next(&it)) {
        const std::string_view name(xcb_input_xi_device_info_name(it.data),
                                    static_cast<std::size_t>(xcb_input_xi_device_info_name_length(it.data)));
        if (name == wanted) {
            found = ServerDevice{it.data->deviceid, it.data->type, it.data->attachment};
        }
    }
    std::free(reply);
    return found;
}

TEST(LocalInputDevicesOnDesktop, TheInjectedDevicesAreNeverLocalAndTheirRawEventsReachTheListener) {
    const std::unique_ptr<LocalInputDevices> devices = makeLocalInputDevices();
    ASSERT_NE(devices, nullptr);
    for (const LocalInputDevice& device : devices->physicalDevices()) {
        EXPECT_FALSE(device.name.contains(QStringLiteral("XTEST"))) << device.name.toStdString();
    }

    const std::unique_ptr<InputInjector> injector = makeInputInjector();
    const std::vector<std::uint16_t> tag = injector->sessionInputTag();
    const std::set<std::uint16_t> injected(tag.begin(), tag.end());
    ASSERT_FALSE(injected.empty());

    std::mutex lock;
    std::vector<RawInputEvent> seen;
    const std::unique_ptr<RawInputListener> listener = makeRawInputListener();
    ASSERT_TRUE(listener->start([&](const RawInputEvent& event) {
        const std::lock_guard guard(lock);
        seen.push_back(event);
    }));
    EXPECT_TRUE(listener->isRunning());
    injector->postKey({0, true});
    injector->postKey({0, false, false, false, 0, true});
    const auto sawFromInjected = [&](RawInputEvent::Kind kind) {
        const std::lock_guard guard(lock);
        return std::ranges::any_of(seen, [&](const RawInputEvent& event) {
            return event.kind == kind && event.device == event.source && injected.contains(event.source);
        });
    };
    EXPECT_TRUE(testing::waitUntil([&] { return sawFromInjected(RawInputEvent::Kind::keyRelease); }));
    EXPECT_TRUE(sawFromInjected(RawInputEvent::Kind::keyPress));
    listener->stop();
    listener->stop();
    EXPECT_FALSE(listener->isRunning());
    const std::size_t count = [&] {
        const std::lock_guard guard(lock);
        return seen.size();
    }();
    injector->postKey({1, true});
    injector->postKey({1, false, false, false, 0, true});
    QCoreApplication::processEvents();
    const std::lock_guard guard(lock);
    EXPECT_EQ(seen.size(), count) << "nothing is reported after stop";
}

TEST(LocalInputDevicesOnDesktop, TheInjectedDevicesCannotBeFloatedAndStayAttached) {
    // A virtual server has no hardware to float; what it shows is that the server itself keeps the
    // XTEST devices attached, so the remote user's input is never held back with the local one.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const std::optional<ServerDevice> xtest = deviceNamed(c, "Virtual core XTEST keyboard");
    ASSERT_TRUE(xtest.has_value());
    ASSERT_EQ(xtest->type, XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD);

    const std::unique_ptr<LocalInputDevices> devices = makeLocalInputDevices();
    ASSERT_NE(devices, nullptr);
    EXPECT_FALSE(devices->detach(xtest->id));
    const std::optional<ServerDevice> after = deviceNamed(c, "Virtual core XTEST keyboard");
    EXPECT_EQ(after->type, XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD);
    EXPECT_EQ(after->attachment, xtest->attachment);
    EXPECT_FALSE(devices->detach(60000)) << "a device that does not exist is an error";
    xcb_disconnect(c);
}

}  // namespace
}  // namespace brimvale
