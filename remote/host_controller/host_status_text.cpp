#include "remote/host_controller/host_status_text.h"

#include "media/desktop_virtual_monitor.h"

#include <QCoreApplication>

namespace brimvale {

QString hostStatusText(const QString& toldTheController) {
    if (toldTheController == DesktopVirtualMonitor::cannotGrowText()) {
        // A key of the string tables: the page shows it in the app's language.
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable",
                                                   "This computer's X server cannot make its screen larger, "
                                                   "so there is no room for the virtual display "
                                                   "of App Windows at the size the controller asked for. "
                                                   "Start this X server with a larger screen (for an "
                                                   "Xvfb, for example \"-screen 0 4096x2160x24\"), or choose "
                                                   "a smaller resolution or the Desktop on the "
                                                   "controller."));
    }
    if (toldTheController == DesktopVirtualMonitor::noFreeOutputText()) {
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable",
                                                   "This computer's X server has no free output for the "
                                                   "virtual display of App Windows, and the pointer can "
                                                   "only reach what an output shows. Choose the Desktop on "
                                                   "the controller instead, or give this X server a spare "
                                                   "output (an unused connector of its graphics card, or "
                                                   "another output of Xorg's dummy driver)."));
    }
    return toldTheController;
}

}  // namespace brimvale
