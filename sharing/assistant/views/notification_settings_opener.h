#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brimvale {

// A program and its arguments that open a desktop's notification settings.
struct NotificationSettingsCommand {
    QString program;
    QStringList arguments;
    friend bool operator==(const NotificationSettingsCommand&, const NotificationSettingsCommand&) = default;
};

// Opens the desktop's notification settings; false when this desktop has none we know of or they
// could not be started. Injected so tests never launch anything.
using NotificationSettingsOpener = std::function<bool()>;

// The notification settings of the desktop named by `currentDesktop` (XDG_CURRENT_DESKTOP, a
// colon-separated list); none for a desktop without such a page. `sandboxAppID` is the Flatpak
// application id when this program runs in that sandbox: the settings are started on the host.
std::optional<NotificationSettingsCommand> notificationSettingsCommand(const QString& currentDesktop,
                                                                       const QString& sandboxAppID = {});

// Starts notificationSettingsCommand() for the running desktop, detached, when it is installed.
bool openNotificationSettings();

}  // namespace brimvale
