#include "app/permissions/permission_settings_opener.h"

#include <QProcess>
#include <QStandardPaths>

namespace brimvale {

std::optional<SettingsCommand> settingsCommand(Permission permission, const QString& currentDesktop,
                                               const QString& sandboxAppID) {
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const bool gnome = desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive);
    const bool kde = desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
    std::optional<SettingsCommand> page;
    switch (permission) {
        case Permission::input:
            // Reading other applications' controls needs the accessibility bus, which the
            // desktop's accessibility page switches on.
            if (gnome) {
                page = SettingsCommand{QStringLiteral("gnome-control-center"),
                                       {QStringLiteral("universal-access")}};
            } else if (kde) {
                page = SettingsCommand{QStringLiteral("systemsettings"), {QStringLiteral("kcm_access")}};
            }
            break;
        case Permission::disk:
            // Outside a sandbox the account's own file permissions apply; inside one, the files
            // it may reach are the sandbox's, shown and changed on the desktop's page for it.
            if (sandboxAppID.isEmpty()) {
                break;
            }
            if (gnome) {
                page = SettingsCommand{QStringLiteral("gnome-control-center"),
                                       {QStringLiteral("applications"), sandboxAppID}};
            } else if (kde) {
                page = SettingsCommand{QStringLiteral("systemsettings"), {QStringLiteral("kcm_flatpak")}};
            }
            break;
        case Permission::screen:
        case Permission::audio:
        case Permission::monitoring:
            // Nothing to grant on X11; on Wayland the desktop portal asks each time a capture,
            // a remote control or a shortcut session starts, so no page holds a switch for them.
            break;
    }
    if (!page || sandboxAppID.isEmpty()) {
        return page;
    }
    // The desktop's settings live outside the sandbox.
    QStringList arguments{QStringLiteral("--host"), page->program};
    arguments += page->arguments;
    return SettingsCommand{QStringLiteral("flatpak-spawn"), arguments};
}

bool openDesktopSettings(Permission permission) {
    const auto command = settingsCommand(permission, qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                                         qEnvironmentVariable("FLATPAK_ID"));
    if (!command) {
        return false;
    }
    const QString program = QStandardPaths::findExecutable(command->program);
    if (program.isEmpty()) {
        return false;
    }
    return QProcess::startDetached(program, command->arguments);
}

}  // namespace brimvale
