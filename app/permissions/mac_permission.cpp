/*
 * Translates each MacPermission into the fixed strings that go with it: a short name that can be
 * read back, the anchor and URL of its pane in the macOS settings, and the titles that pane's
 * window may carry. Nothing here asks the system for a permission or changes one. Screen and audio
 * have separate names but share one pane, so their anchor, URL and titles are the same.
 */
#include "app/permissions/mac_permission.h"

namespace brimvale {

// These names are also what macPermissionFromRawValue accepts, so changing one changes both
// directions.
QString rawValue(MacPermission permission) {
    switch (permission) {
        case MacPermission::screen:
            return QStringLiteral("screen");
        case MacPermission::audio:
            return QStringLiteral("audio");
        case MacPermission::input:
            return QStringLiteral("input");
        case MacPermission::disk:
            return QStringLiteral("disk");
        case MacPermission::monitoring:
            return QStringLiteral("monitoring");
    }
    // Reached only by a value outside the enumerators above, such as one cast from an integer.
    return {};
}

std::optional<MacPermission> macPermissionFromRawValue(const QString& raw) {
    // Searches through rawValue instead of keeping a second table, so the two directions cannot
    // disagree. The match is exact and case-sensitive: "disk" is found, while "Disk" gives
    // nullopt. A permission absent from `kAllMacPermissions` is not found either.
    for (const MacPermission permission : kAllMacPermissions) {
        if (rawValue(permission) == raw) {
            return permission;
        }
    }
    return std::nullopt;
}

QString paneAnchor(MacPermission permission) {
    switch (permission) {
        case MacPermission::screen:
        case MacPermission::audio:
            return QStringLiteral("Privacy_ScreenCapture");
        case MacPermission::input:
            return QStringLiteral("Privacy_Accessibility");
        case MacPermission::disk:
            return QStringLiteral("Privacy_AllFiles");
        case MacPermission::monitoring:
            return QStringLiteral("Privacy_ListenEvent");
    }
    return {};
}

// The anchor follows the question mark, so disk ends in "Privacy_AllFiles". An unknown value
// leaves nothing after it.
QString settingsURL(MacPermission permission) {
    return QStringLiteral("x-apple.systempreferences:com.apple.preference.security?") +
           paneAnchor(permission);
}

// The lists are static, built on the first call, so the returned reference stays valid after the
// function returns. They hold titles in English and in Simplified and Traditional Chinese, some in
// more than one wording, and a window title in another language is not among them.
const QStringList& settingsWindowTitles(MacPermission permission) {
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
        case MacPermission::screen:
        case MacPermission::audio:
            return screen;
        case MacPermission::input:
            return input;
        case MacPermission::disk:
            return disk;
        case MacPermission::monitoring:
            return monitoring;
    }
    // Returning a reference needs a list that exists, so an unknown value gets the screen titles
    // here, where the functions above give an empty string.
    return screen;
}

}  // namespace brimvale
