#pragma once

#include "app/permissions/permission.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brimvale {

// A program and its arguments that open a desktop's settings at a page.
struct SettingsCommand {
    QString program;
    QStringList arguments;
    friend bool operator==(const SettingsCommand&, const SettingsCommand&) = default;
};

// Opens the desktop's settings where the user grants `permission`; false when this desktop has
// no such place or it could not be opened. Injected so tests never launch anything.
using PermissionSettingsOpener = std::function<bool(Permission permission)>;

// The settings page of the desktop named by `currentDesktop` (XDG_CURRENT_DESKTOP, a
// colon-separated list) for `permission`, or none when there is nothing to grant there (the
// guide then says so). `sandboxAppID` is the Flatpak application id when this program runs in
// that sandbox (FLATPAK_ID), empty otherwise: a sandboxed program's file access is granted in the
// desktop's page for sandboxed applications, and the desktop's settings are started on the host.
std::optional<SettingsCommand> settingsCommand(Permission permission, const QString& currentDesktop,
                                               const QString& sandboxAppID = {});

// Starts settingsCommand() for the running desktop and sandbox, detached, when its program is
// installed.
bool openDesktopSettings(Permission permission);

}  // namespace brimvale
