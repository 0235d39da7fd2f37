/*
 * Chooses where the guide learns about windows: X11 gets a source that lists them, any other
 * platform one that reports only whether this application is active.
 */
#include "app/permissions/permission_window_source.h"

#include "app/permissions/x11_permission_window_source.h"
#include "platform/windows/x11_window_list.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace brimvale {

PermissionWindowSource::Snapshot NoPermissionWindowSource::snapshot() {
    Snapshot snapshot;
    // Without an application object the answer is false, and the state is not queried.
    snapshot.appFrontmost =
        qGuiApp != nullptr && QGuiApplication::applicationState() == Qt::ApplicationActive;
    return snapshot;
}

std::unique_ptr<PermissionWindowSource> makePermissionWindowSource(const QString& platformName) {
    // The match is exact, so a native Wayland session takes the fallback below.
    if (platformName == QLatin1String("xcb")) {
        return std::make_unique<X11PermissionWindowSource>(std::make_unique<X11WindowList>(),
                                                           QCoreApplication::applicationPid());
    }
    return std::make_unique<NoPermissionWindowSource>();
}

}  // namespace brimvale
