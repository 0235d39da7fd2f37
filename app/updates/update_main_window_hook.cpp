#include "app/updates/update_main_window_hook.h"

#include <QWidget>

namespace brimvale::updates {

void attachToMainWindow(QWidget& mainWindow) {
    Q_UNUSED(mainWindow);
}

}  // namespace brimvale::updates
