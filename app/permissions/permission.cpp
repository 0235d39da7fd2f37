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
    static const QStringList screen{QStringLiteral("Screen & System Audio Recording"),
                                    QStringLiteral("Screen Recording"),
                                    QStringLiteral("屏幕与系统音频录制"),
                                    QStringLiteral("屏幕录制"),
                                    QStringLiteral("螢幕與系統音訊錄製"),
                                    QStringLiteral("螢幕錄製")};
    static const QStringList input{QStringLiteral("Device Control and Data Access"),
                                   QStringLiteral("设备控制和数据访问"),
                                   QStringLiteral("裝置控制與資料存取")};
    static const QStringList disk{QStringLiteral("Full Disk Access"), QStringLiteral("完全磁盘访问权限"),
                                  QStringLiteral("完全磁盘访问"), QStringLiteral("完整磁碟存取")};
    static const QStringList monitoring{QStringLiteral("Input Monitoring"), QStringLiteral("输入监控"),
                                        QStringLiteral("輸入監控")};
    switch (permission) {
        case Permission::screen:
        case Permission::audio:
            return screen;
        case Permission::input:
            return input;
        case Permission::disk:
            return disk;
        case Permission::monitoring:
            return monitoring;
    }
    return screen;
}

}  // namespace brimvale
