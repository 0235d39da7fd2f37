#include "app/lifetime/canvas_tools.h"

#include "app/lifetime/utilities_coordinator.h"
#include "canvas/canvas_web_tool_host.h"
#include "core/data_folder.h"
#include "utilities/settings/utilities_settings.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace brimvale {

namespace {

// The window the panels of a tool's page belong to.
QWidget* activeWindow() {
    return QApplication::activeWindow();
}

}  // namespace

CanvasTools& CanvasTools::shared() {
    // Made on the main thread, where the first page is asked for; never deleted.
    static CanvasTools* const instance = new CanvasTools([](CanvasToolKind kind, QObject* parent) -> CanvasToolHost* {
        // Older versions kept their documents per account in the data folder.
        return new CanvasWebToolHost(kind, UtilitiesCoordinator::shared().settings().storageRoot(),
                                     dataPath(u"Utilities"), QStringLiteral(":/web"),
                                     CanvasServices::system(activeWindow), parent);
    });
    return *instance;
}

}  // namespace brimvale
