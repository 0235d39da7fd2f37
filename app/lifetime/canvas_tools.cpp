#include "app/lifetime/canvas_tools.h"

#include "canvas/canvas_web_tool_host.h"
#include "core/data_folder.h"
#include "core/user_defaults.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWidget>

namespace brimvale {

namespace {

// The window the panels of a tool's page belong to.
QWidget* activeWindow() {
    return QApplication::activeWindow();
}

// The utilities' storage folder as their settings keep it. The shell's utilities coordinator holds
// no settings object yet, so the stored path is read here, with the same default.
QString utilitiesStorageRoot() {
    const QString key = QStringLiteral("utilities.v1.storageRootPath");
    UserDefaults& defaults = UserDefaults::standard();
    if (defaults.contains(key) && !defaults.stringValue(key).isEmpty()) {
        return QDir::cleanPath(defaults.stringValue(key));
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Brimvale"));
}

}  // namespace

QString canvasStorageRoot() {
    return utilitiesStorageRoot();
}

CanvasTools& CanvasTools::shared() {
    // Made on the main thread, where the first page is asked for; never deleted.
    static CanvasTools* const instance = new CanvasTools([](CanvasToolKind kind, QObject* parent) -> CanvasToolHost* {
        // Older versions kept their documents per account in the data folder.
        return new CanvasWebToolHost(kind, utilitiesStorageRoot(),
                                     dataPath(u"Utilities"), QStringLiteral(":/web"),
                                     CanvasServices::system(activeWindow), parent);
    });
    return *instance;
}

}  // namespace brimvale
