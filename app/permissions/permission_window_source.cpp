#include "app/permissions/permission_window_source.h"

#include <QGuiApplication>

namespace brimvale {

PermissionWindowSource::Snapshot NoPermissionWindowSource::snapshot() {
    Snapshot snapshot;
    snapshot.appFrontmost =
        qGuiApp != nullptr && QGuiApplication::applicationState() == Qt::ApplicationActive;
    return snapshot;
}

}  // namespace brimvale
