#include "platform/input/recorded_local_input_devices.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

std::shared_ptr<FakeLocalInputDevices> sharedDesk() {
    auto devices = std::make_shared<FakeLocalInputDevices>();
    devices->devices = {{10, QStringLiteral("USB keyboard"), true, 3}, {11, QStringLiteral("Mouse"), false, 2}};
    return devices;
}

TEST(RecordedLocalInputDevicesTest, ANewRunGivesBackWhatAnEndedRunLeftFloating) {
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("floated-input.json"));
    const auto devices = sharedDesk();
    {
        // A run floats both devices and ends before it lets go of them.
        RecordedLocalInputDevices first(devices, record);
        ASSERT_TRUE(first.detach(10));
        ASSERT_TRUE(first.detach(11));
        ASSERT_TRUE(QFile::exists(record));
    }
    EXPECT_FALSE(devices->devices[0].master.has_value());

    RecordedLocalInputDevices next(devices, record);
    next.restore();
    EXPECT_EQ(devices->devices[0].master, 3);
    EXPECT_EQ(devices->devices[1].master, 2);
    EXPECT_FALSE(QFile::exists(record));
}

TEST(RecordedLocalInputDevicesTest, AnOrdinaryEndLeavesNoRecordAndADamagedOneIsSetAside) {
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("floated-input.json"));
    const auto devices = sharedDesk();
    {
        RecordedLocalInputDevices recorded(devices, record);
        LocalInputHold hold(recorded);
        ASSERT_TRUE(hold.holdAll());
    }
    EXPECT_FALSE(QFile::exists(record));
    EXPECT_EQ(devices->devices[0].master, 3);

    QFile damaged(record);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{not json");
    damaged.close();
    RecordedLocalInputDevices next(devices, record);
    next.restore();
    EXPECT_FALSE(QFile::exists(record));
    EXPECT_TRUE(QFile::exists(record + QStringLiteral(".damaged")));
}

}  // namespace
}  // namespace brimvale
