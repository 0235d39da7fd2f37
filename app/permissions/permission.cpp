#include "app/permissions/permission.h"

namespace brimvale {

QString rawValue(Permission permission) {
    switch (permission) {
        case Permission::screen:
            return QStringLiteral("screen");
        case Permission::audio:
            return QStringLiteral("audio");
        case Permission::input:
            return QStringLiteral("input");
        case Permission::disk:
            return QStringLiteral("disk");
        case Permission::monitoring:
            return QStringLiteral("monitoring");
    }
    return {};
}

std::optional<Permission> permissionFromRawValue(const QString& raw) {
    for (const Permission permission : kAllMacPermissions) {
        if (rawValue(permission) == raw) {
            return permission;
        }
    }
    return std::nullopt;
}

QString paneAnchor(Permission permission) {
    switch (permission) {
        case Permission::screen:
        case Permission::audio:
            return QStringLiteral("Privacy_ScreenCapture");
        case Permission::input:
            return QStringLiteral("Privacy_Accessibility");
        case Permission::disk:
            return QStringLiteral("Privacy_AllFiles");
        case Permission::monitoring:
            return QStringLiteral("Privacy_ListenEvent");
    }
    return {};
}

QString settingsURL(Permission permission) {
    return QStringLiteral("x-apple.systempreferences:com.apple.preference.security?") +
           paneAnchor(permission);
}

const QStringList& settingsWindowTitles(Permission permission) {
    // KDE's System Settings names its window after the page it shows ("<page> — System
    // Settings"); GNOME Settings keeps "Settings" on every page, so its window proves nothing and
    // is followed unverified. Kinds the guide opens no page for have nothing to match.
    static const QStringList none;
    static const QStringList input{QStringLiteral("Accessibility — System Settings")};
    static const QStringList disk{QStringLiteral("Flatpak Permissions — System Settings")};
    switch (permission) {
        case Permission::input:
            return input;
        case Permission::disk:
            return disk;
        case Permission::screen:
        case Permission::audio:
        case Permission::monitoring:
            return none;
    }
    return none;
}

}  // namespace brimvale
