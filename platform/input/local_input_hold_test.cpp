#include "platform/input/local_input_devices.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

FakeLocalInputDevices desk() {
    FakeLocalInputDevices devices;
    devices.devices = {
        {10, QStringLiteral("USB keyboard"), true, 3},
        {11, QStringLiteral("Touchpad"), false, 2},
        {12, QStringLiteral("Spare pointer"), false, std::nullopt},
    };
    return devices;
}

TEST(LocalInputHoldTest, FloatsTheAttachedDevicesAndPutsEachBackOnItsOwnMaster) {
    FakeLocalInputDevices devices = desk();
    {
        LocalInputHold hold(devices);
        ASSERT_TRUE(hold.holdAll());
        EXPECT_EQ(devices.devices[0].master, std::nullopt);
        EXPECT_EQ(devices.devices[1].master, std::nullopt);

        // The prompt takes the keyboards back, the pointers stay away.
        ASSERT_TRUE(hold.setKeyboardsHeld(false));
        EXPECT_EQ(devices.devices[0].master, 3);
        EXPECT_EQ(devices.devices[1].master, std::nullopt);
        ASSERT_TRUE(hold.setKeyboardsHeld(true));
        EXPECT_EQ(devices.devices[0].master, std::nullopt);
    }
    // Gone with the hold: everything is back, and the device that floated before still floats.
    EXPECT_EQ(devices.devices[0].master, 3);
    EXPECT_EQ(devices.devices[1].master, 2);
    EXPECT_EQ(devices.devices[2].master, std::nullopt);
}

TEST(LocalInputHoldTest, AFailedHoldLeavesNothingFloating) {
    struct FailingOnSecond : FakeLocalInputDevices {
        int detaches = 0;
        bool detach(std::uint16_t device) override {
            return ++detaches < 2 && FakeLocalInputDevices::detach(device);
        }
    } devices;
    devices.devices = desk().devices;
    LocalInputHold hold(devices);
    EXPECT_FALSE(hold.holdAll());
    EXPECT_FALSE(hold.holding());
    EXPECT_EQ(devices.devices[0].master, 3);
    EXPECT_EQ(devices.devices[1].master, 2);
}

}  // namespace
}  // namespace brimvale
