/*
 * Fixes the tables behind the permission kinds: raw values, settings addresses, window titles and
 * the command each desktop needs. The raw value converts both ways, while the address and the
 * titles are only looked up from a kind. The command rows pass desktop and sandbox as arguments,
 * so the result does not depend on the machine running the test.
 */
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
    // The rows must stand in the order of kAllMacPermissions, as the loop pairs the two by index.
    // Screen and audio share one address, so an address cannot be turned back into a kind.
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
    // Stops the test on a mismatch, since the loop would otherwise read past the end of the
    // shorter table.
    ASSERT_EQ(std::size(cases), kAllMacPermissions.size());
    for (std::size_t i = 0; i < kAllMacPermissions.size(); ++i) {
        EXPECT_EQ(kAllMacPermissions[i], cases[i].permission);
        EXPECT_EQ(rawValue(cases[i].permission), QLatin1String(cases[i].raw));
        EXPECT_EQ(permissionFromRawValue(QLatin1String(cases[i].raw)), cases[i].permission);
        EXPECT_EQ(settingsURL(cases[i].permission), QLatin1String(cases[i].url));
    }
    // The lookup is case-sensitive, so a capital letter gives no permission rather than a near
    // match.
    EXPECT_EQ(permissionFromRawValue(QStringLiteral("Screen")), std::nullopt);
}

TEST(Permission, WindowTitlesOfThePagesTheGuideOpens) {
    EXPECT_EQ(settingsWindowTitles(Permission::input),
              QStringList{QStringLiteral("Accessibility — System Settings")});
    EXPECT_EQ(settingsWindowTitles(Permission::disk),
              QStringList{QStringLiteral("Flatpak Permissions — System Settings")});
    // The kinds with no titles are the ones settingsCommand() never has a page for, so there is no
    // window to recognise.
    for (const Permission permission : {Permission::screen, Permission::audio, Permission::monitoring}) {
        EXPECT_TRUE(settingsWindowTitles(permission).isEmpty()) << rawValue(permission).toStdString();
    }
}

TEST(PermissionSettingsOpener, EachKindOpensThePageTheDesktopHasForIt) {
    struct Case {
        Permission permission;
        const char* desktop;
        const char* sandbox;
        std::optional<SettingsCommand> expected;
    };
    const SettingsCommand gnome{QStringLiteral("gnome-control-center"), {QStringLiteral("universal-access")}};
    const SettingsCommand kde{QStringLiteral("systemsettings"), {QStringLiteral("kcm_access")}};
    // Builds the form expected inside a sandbox: host(gnome) is flatpak-spawn with the arguments
    // --host, gnome-control-center and universal-access, in that order.
    const auto host = [](const SettingsCommand& command) {
        return SettingsCommand{QStringLiteral("flatpak-spawn"),
                               QStringList{QStringLiteral("--host"), command.program} + command.arguments};
    };
    // GNOME's page takes the application id as its last argument, so it must equal the sandbox id
    // in the rows below; the KDE page takes none.
    const SettingsCommand gnomeApps{QStringLiteral("gnome-control-center"),
                                    {QStringLiteral("applications"), QStringLiteral("org.example.Brimvale")}};
    const SettingsCommand kdeSandboxes{QStringLiteral("systemsettings"), {QStringLiteral("kcm_flatpak")}};
    // "ubuntu:GNOME" is split at the colon and matches on its second name, while an empty desktop
    // yields no names at all. XFCE gives nothing even in a sandbox, because the host wrapper is
    // added only once a page was found.
    const Case cases[] = {
        {Permission::input, "GNOME", "", gnome},
        {Permission::input, "ubuntu:GNOME", "", gnome},
        {Permission::input, "KDE", "", kde},
        {Permission::input, "XFCE", "", std::nullopt},
        {Permission::input, "", "", std::nullopt},
        {Permission::input, "GNOME", "org.example.Brimvale", host(gnome)},
        // Outside a sandbox nothing grants file access; inside one the desktop's sandbox page does.
        {Permission::disk, "GNOME", "", std::nullopt},
        {Permission::disk, "GNOME", "org.example.Brimvale", host(gnomeApps)},
        {Permission::disk, "KDE", "org.example.Brimvale", host(kdeSandboxes)},
        {Permission::disk, "XFCE", "org.example.Brimvale", std::nullopt},
        // Nothing to grant, or the portal asks each session: the guide's sentence says so.
        {Permission::screen, "GNOME", "", std::nullopt},
        {Permission::screen, "KDE", "org.example.Brimvale", std::nullopt},
        {Permission::audio, "KDE", "", std::nullopt},
        {Permission::monitoring, "GNOME", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // Program and arguments are compared together, so a changed argument order fails as well.
        EXPECT_EQ(settingsCommand(c.permission, QLatin1String(c.desktop), QLatin1String(c.sandbox)),
                  c.expected)
            << rawValue(c.permission).toStdString() << " on " << c.desktop << " in " << c.sandbox;
    }
}

}  // namespace
}  // namespace brimvale
