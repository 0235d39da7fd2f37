/*
 * Finds the command that opens the notification settings of the running desktop and starts it. The
 * lookup is a pure function of the desktop list and the sandbox id, and openNotificationSettings()
 * supplies both from the environment, then launches the result detached.
 */
#include "sharing/assistant/views/notification_settings_opener.h"

#include <QProcess>
#include <QStandardPaths>

#include <array>

namespace brimvale {

namespace {

// One row of the table. A null argument means the program is started without arguments.
struct DesktopNotificationPage {
    const char* desktop;
    const char* program;
    std::array<const char*, 1> argument;
};

// The first desktop of the list that has a page wins, as XDG_CURRENT_DESKTOP orders them.
constexpr DesktopNotificationPage kNotificationPages[] = {
    {"GNOME", "gnome-control-center", {"notifications"}},
    {"Unity", "gnome-control-center", {"notifications"}},
    {"KDE", "systemsettings", {"kcm_notifications"}},
    {"XFCE", "xfce4-notifyd-config", {nullptr}},
    {"X-Cinnamon", "cinnamon-settings", {"notifications"}},
    {"MATE", "mate-notification-properties", {nullptr}},
    {"LXQt", "lxqt-config-notificationd", {nullptr}},
};

}  // namespace

std::optional<NotificationSettingsCommand> notificationSettingsCommand(const QString& currentDesktop,
                                                                       const QString& sandboxAppID) {
    std::optional<NotificationSettingsCommand> page;
    // The outer loop follows the caller's list and the inner one the table, so the order of the
    // list decides: "kde:gnome" gives KDE's page although GNOME stands earlier in the table.
    for (const QString& desktop : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        for (const DesktopNotificationPage& known : kNotificationPages) {
            if (desktop.trimmed().compare(QLatin1String(known.desktop), Qt::CaseInsensitive) == 0) {
                page = NotificationSettingsCommand{QString::fromLatin1(known.program), {}};
                if (known.argument[0] != nullptr) {
                    page->arguments << QString::fromLatin1(known.argument[0]);
                }
                break;
            }
        }
        // The inner break leaves only the table, so the list needs its own exit or a later desktop
        // would overwrite the page.
        if (page) {
            break;
        }
    }
    if (!page || sandboxAppID.isEmpty()) {
        return page;
    }
    // The desktop's settings live outside the sandbox.
    QStringList arguments{QStringLiteral("--host"), page->program};
    arguments += page->arguments;
    return NotificationSettingsCommand{QStringLiteral("flatpak-spawn"), arguments};
}

bool openNotificationSettings() {
    const auto command =
        notificationSettingsCommand(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), qEnvironmentVariable("FLATPAK_ID"));
    if (!command) {
        return false;
    }
    // Inside the sandbox the program looked up here is flatpak-spawn, not the settings program it
    // starts on the host.
    const QString program = QStandardPaths::findExecutable(command->program);
    return !program.isEmpty() && QProcess::startDetached(program, command->arguments);
}

}  // namespace brimvale
