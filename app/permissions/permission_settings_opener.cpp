#include "app/permissions/permission_settings_opener.h"

#include <QProcess>
#include <QStandardPaths>

namespace brimvale {

std::optional<SettingsCommand> settingsCommand(Permission permission, const QString& currentDesktop) {
    // Only assistive control has a switch in the desktop's settings; the other kinds need no grant
    // on X11 and are asked for by the desktop portal, one session at a time, on Wayland.
    if (permission != Permission::input) {
        return std::nullopt;
    }
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive)) {
        return SettingsCommand{QStringLiteral("gnome-control-center"), {QStringLiteral("universal-access")}};
    }
    if (desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive)) {
        return SettingsCommand{QStringLiteral("systemsettings"), {QStringLiteral("kcm_access")}};
    }
    return std::nullopt;
}

bool openDesktopSettings(Permission permission) {
    const auto command = settingsCommand(permission, qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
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
