/*
 * Checks the device order and the platform texts with small tables of input and expected output.
 * Sorted lists are compared by id, so devices that share a name can still be told apart. Each
 * table row has a text that is printed when it fails, since one loop runs them all.
 */
#include "account/views/pages/device_list_order.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Every device made here registers as "macos", as the order does not depend on the platform.
AccountDevice device(const char* id, const char* name, bool current, bool online) {
    AccountDevice made;
    made.id = QString::fromUtf8(id);
    made.name = QString::fromUtf8(name);
    made.platform = QStringLiteral("macos");
    made.isCurrent = current;
    made.online = online;
    return made;
}

QStringList idsOf(const std::vector<AccountDevice>& devices) {
    QStringList ids;
    for (const auto& d : devices) {
        ids << d.id;
    }
    return ids;
}

TEST(DeviceListOrder, PutsThisDeviceFirstThenOnlineThenNamesAsPeopleReadThem) {
    struct Case {
        std::vector<AccountDevice> devices;
        QStringList expected;
        const char* why;
    };
    // In the first case the names alone would give a, b, z; the flags turn that round completely.
    // In the fourth, comparing code units would move "third" ahead of "second", as "S" sorts
    // before "s".
    const Case cases[] = {
        {{device("a", "a", false, false), device("phone", "b", false, true), device("me", "z", true, false)},
         {"me", "phone", "a"},
         "this device, even offline, before an online phone, before an offline computer"},
        {{device("10", "Mac 10", false, true), device("9", "Mac 9", false, true)}, {"9", "10"}, "digit runs"},
        {{device("up", "studio", false, false), device("low", "Office", false, false)},
         {"low", "up"},
         "letter case ignored"},
        {{device("first", "Same", false, true), device("second", "same", false, true),
          device("third", "Same", false, true)},
         {"first", "second", "third"},
         "alike devices keep the service's order"},
        {{}, {}, "empty"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idsOf(DeviceListOrder::sorted(c.devices)), c.expected) << c.why;
    }
}

TEST(DeviceListOrder, NamesAndIconsMatchPlatformsExactly) {
    struct Case {
        const char* platform;
        const char* name;
        const char* symbol;
    };
    // Matching is exact: "linux" and "IOS" fall through to their own text and the desktop icon,
    // and so does an empty platform.
    const Case cases[] = {
        {"macos", "macOS", "desktopcomputer"},
        {"ios", "iOS", "iphone"},
        {"windows", "Windows", "desktopcomputer"},
        {"android", "Android", "iphone"},
        {"linux", "linux", "desktopcomputer"},
        {"IOS", "IOS", "desktopcomputer"},
        {"", "", "desktopcomputer"},
    };
    for (const auto& c : cases) {
        const QString platform = QString::fromUtf8(c.platform);
        EXPECT_EQ(DeviceListOrder::platformName(platform), QString::fromUtf8(c.name)) << c.platform;
        EXPECT_EQ(DeviceListOrder::platformSymbol(platform), QString::fromUtf8(c.symbol)) << c.platform;
    }
}

TEST(DeviceListOrder, ThisDeviceReadsAsLinuxThoughItRegistersAsMacos) {
    AccountDevice self;
    self.platform = QStringLiteral("macos");
    self.isCurrent = true;
    EXPECT_EQ(DeviceListOrder::platformName(self), QStringLiteral("Linux"));
    // The copy differs in isCurrent alone, so the change from "Linux" to "macOS" comes from that
    // flag.
    AccountDevice other = self;
    other.isCurrent = false;
    EXPECT_EQ(DeviceListOrder::platformName(other), QStringLiteral("macOS"));
}

}  // namespace
}  // namespace brimvale
