/*
 * Checks the permission lookups by return value: raw names, settings addresses, accepted window
 * titles and the settings command for a desktop. Two tests walk a table and pass each row through
 * the lookup functions. The title test compares whole lists where they are short, and a count plus
 * one sample title for the longer ones.
 */
#include "app/permissions/mac_permission.h"

#include "app/permissions/permission_settings_opener.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(MacPermission, CasesRawValuesAndSettingsAddressesInOrder) {
    struct Case {
        MacPermission permission;
        const char* raw;
        const char* url;
    };
    const Case cases[] = {
        {MacPermission::screen, "screen",
         "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"},
        {MacPermission::audio, "audio",
         "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"},
        {MacPermission::input, "input",
         "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"},
        {MacPermission::disk, "disk",
         "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"},
        {MacPermission::monitoring, "monitoring",
         "x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent"},
    };
    // Must be an ASSERT: the loop is bounded by kAllMacPermissions but also indexes cases, so it
    // may only run once both have the same length.
    ASSERT_EQ(std::size(cases), kAllMacPermissions.size());
    for (std::size_t i = 0; i < kAllMacPermissions.size(); ++i) {
        // Compares position by position, so reordering the permissions fails here even when each
        // mapping is still right.
        EXPECT_EQ(kAllMacPermissions[i], cases[i].permission);
        EXPECT_EQ(rawValue(cases[i].permission), QLatin1String(cases[i].raw));
        EXPECT_EQ(macPermissionFromRawValue(QLatin1String(cases[i].raw)), cases[i].permission);
        EXPECT_EQ(settingsURL(cases[i].permission), QLatin1String(cases[i].url));
    }
    // The lookup is case sensitive: "screen" is found in the loop above, "Screen" gives no
    // permission.
    EXPECT_EQ(macPermissionFromRawValue(QStringLiteral("Screen")), std::nullopt);
}

TEST(MacPermission, WindowTitlesPerPane) {
    // Audio and screen share one pane, as their equal addresses in the first test show, so their
    // titles have to agree too.
    EXPECT_EQ(settingsWindowTitles(MacPermission::audio), settingsWindowTitles(MacPermission::screen));
    EXPECT_EQ(settingsWindowTitles(MacPermission::screen).size(), 6);
    EXPECT_TRUE(settingsWindowTitles(MacPermission::screen).contains(QStringLiteral("螢幕錄製")));
    // List equality covers order and length as well as the texts.
    EXPECT_EQ(settingsWindowTitles(MacPermission::input),
              (QStringList{QStringLiteral("Device Control and Data Access"),
                           QStringLiteral("设备控制和数据访问"), QStringLiteral("裝置控制與資料存取")}));
    EXPECT_EQ(settingsWindowTitles(MacPermission::disk).size(), 4);
    EXPECT_TRUE(settingsWindowTitles(MacPermission::disk).contains(QStringLiteral("完全磁盘访问权限")));
    EXPECT_EQ(settingsWindowTitles(MacPermission::monitoring),
              (QStringList{QStringLiteral("Input Monitoring"), QStringLiteral("输入监控"),
                           QStringLiteral("輸入監控")}));
}

TEST(PermissionSettingsOpener, OnlyAssistiveControlHasADesktopSettingsPage) {
    struct Case {
        MacPermission permission;
        const char* desktop;
        std::optional<SettingsCommand> expected;
    };
    const SettingsCommand gnome{QStringLiteral("gnome-control-center"), {QStringLiteral("universal-access")}};
    const SettingsCommand kde{QStringLiteral("systemsettings"), {QStringLiteral("kcm_access")}};
    // The desktop may be a colon-separated list, so "ubuntu:GNOME" has to give the same command as
    // "GNOME". The other permissions expect no command even on desktops where input has one.
    const Case cases[] = {
        {MacPermission::input, "GNOME", gnome},
        {MacPermission::input, "ubuntu:GNOME", gnome},
        {MacPermission::input, "KDE", kde},
        {MacPermission::input, "XFCE", std::nullopt},
        {MacPermission::input, "", std::nullopt},
        {MacPermission::screen, "GNOME", std::nullopt},
        {MacPermission::audio, "KDE", std::nullopt},
        {MacPermission::disk, "GNOME", std::nullopt},
        {MacPermission::monitoring, "GNOME", std::nullopt},
    };
    for (const auto& c : cases) {
        // An empty optional equals only another empty one, so a nullopt row fails as soon as some
        // command comes back.
        EXPECT_EQ(settingsCommand(c.permission, QLatin1String(c.desktop)), c.expected)
            << rawValue(c.permission).toStdString() << " on " << c.desktop;
    }
}

}  // namespace
}  // namespace brimvale
