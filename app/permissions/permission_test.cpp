#include "app/permissions/permission.h"

#include "app/permissions/permission_settings_opener.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(Permission, CasesRawValuesAndSettingsAddressesInOrder) {
    struct Case {
        Permission permission;
        const char* raw;
        const char* url;
    };
    const Case cases[] = {
        {Permission::screen, "screen",
         "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"},
        {Permission::audio, "audio",
         "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"},
        {Permission::input, "input",
         "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"},
        {Permission::disk, "disk",
         "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"},
        {Permission::monitoring, "monitoring",
         "x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent"},
    };
    ASSERT_EQ(std::size(cases), kAllMacPermissions.size());
    for (std::size_t i = 0; i < kAllMacPermissions.size(); ++i) {
        EXPECT_EQ(kAllMacPermissions[i], cases[i].permission);
        EXPECT_EQ(rawValue(cases[i].permission), QLatin1String(cases[i].raw));
        EXPECT_EQ(permissionFromRawValue(QLatin1String(cases[i].raw)), cases[i].permission);
        EXPECT_EQ(settingsURL(cases[i].permission), QLatin1String(cases[i].url));
    }
    EXPECT_EQ(permissionFromRawValue(QStringLiteral("Screen")), std::nullopt);
}

TEST(Permission, WindowTitlesPerPane) {
    EXPECT_EQ(settingsWindowTitles(Permission::audio), settingsWindowTitles(Permission::screen));
    EXPECT_EQ(settingsWindowTitles(Permission::screen).size(), 6);
    EXPECT_TRUE(settingsWindowTitles(Permission::screen).contains(QStringLiteral("螢幕錄製")));
    EXPECT_EQ(settingsWindowTitles(Permission::input),
              (QStringList{QStringLiteral("Device Control and Data Access"),
                           QStringLiteral("设备控制和数据访问"), QStringLiteral("裝置控制與資料存取")}));
    EXPECT_EQ(settingsWindowTitles(Permission::disk).size(), 4);
    EXPECT_TRUE(settingsWindowTitles(Permission::disk).contains(QStringLiteral("完全磁盘访问权限")));
    EXPECT_EQ(settingsWindowTitles(Permission::monitoring),
              (QStringList{QStringLiteral("Input Monitoring"), QStringLiteral("输入监控"),
                           QStringLiteral("輸入監控")}));
}

TEST(PermissionSettingsOpener, OnlyAssistiveControlHasADesktopSettingsPage) {
    struct Case {
        Permission permission;
        const char* desktop;
        std::optional<SettingsCommand> expected;
    };
    const SettingsCommand gnome{QStringLiteral("gnome-control-center"), {QStringLiteral("universal-access")}};
    const SettingsCommand kde{QStringLiteral("systemsettings"), {QStringLiteral("kcm_access")}};
    const Case cases[] = {
        {Permission::input, "GNOME", gnome},
        {Permission::input, "ubuntu:GNOME", gnome},
        {Permission::input, "KDE", kde},
        {Permission::input, "XFCE", std::nullopt},
        {Permission::input, "", std::nullopt},
        {Permission::screen, "GNOME", std::nullopt},
        {Permission::audio, "KDE", std::nullopt},
        {Permission::disk, "GNOME", std::nullopt},
        {Permission::monitoring, "GNOME", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settingsCommand(c.permission, QLatin1String(c.desktop)), c.expected)
            << rawValue(c.permission).toStdString() << " on " << c.desktop;
    }
}

}  // namespace
}  // namespace brimvale
