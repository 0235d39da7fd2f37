#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace brimvale {

// The privacy permissions features send the user to grant, in this order. What each one means on
// this desktop is in docs/keep-awake-and-permissions.md.
enum class Permission { screen, audio, input, disk, monitoring };

inline constexpr std::array<Permission, 5> kAllMacPermissions{
    Permission::screen, Permission::audio, Permission::input, Permission::disk, Permission::monitoring};

// The case name ("screen", …).
QString rawValue(Permission permission);
std::optional<Permission> permissionFromRawValue(const QString& raw);

// The anchor of the privacy pane that grants the permission.
QString paneAnchor(Permission permission);
// "x-apple.systempreferences:com.apple.preference.security?" and the pane anchor: the pane's
// identity, kept so callers and logs name one pane the same way everywhere.
QString settingsURL(Permission permission);
// The window titles that prove the desktop's settings window shows the page the guide opened
// for the permission (see settingsCommand()), compared as exact strings; empty where no page is
// opened or the settings window's title does not name its page.
const QStringList& settingsWindowTitles(Permission permission);

}  // namespace brimvale
