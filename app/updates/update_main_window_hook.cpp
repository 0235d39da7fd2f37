/*
 * Builds one update prompt per call over the given window, backed by the shared update service.
 */
#include "app/updates/update_main_window_hook.h"

#include "app/updates/app_update_prompt.h"
#include "app/updates/app_update_service.h"

#include <QWidget>

namespace brimvale::updates {

void attachToMainWindow(QWidget& mainWindow) {
    new AppUpdatePrompt(mainWindow, AppUpdateService::shared());
}

}  // namespace brimvale::updates
