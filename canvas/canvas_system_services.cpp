// The desktop's own services for the tool pages, apart from the dispatcher so that the message
// handling builds without the widgets and the system clipboard.
#include "canvas/canvas_message_dispatcher.h"

#include "platform/files/freedesktop_trash.h"
#include "platform/pasteboard/pasteboard.h"

#include <QDesktopServices>

namespace brimvale {

CanvasServices CanvasServices::system(std::function<QWidget*()> window) {
    static const std::unique_ptr<Pasteboard> pasteboard = makeSystemPasteboard();
    CanvasServices services;
    services.panels = std::make_shared<DialogCanvasPanels>(std::move(window));
    services.pasteboard = pasteboard.get();
    services.openLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    services.moveToTrash = [](const QString& path) { FreedesktopTrash::moveToTrash(path); };
    return services;
}

}  // namespace brimvale
