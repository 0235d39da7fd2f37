/*
 * Builds a callable that passes a chosen folder to the canvas tools, along with callbacks that
 * read and write the storage root in the settings.
 */
#include "app/lifetime/storage_root_change.h"

#include "canvas/canvas_tools.h"
#include "utilities/settings/utilities_settings.h"

namespace brimvale {

std::function<QCoro::Task<>(QString folder)> storageRootChange(CanvasTools& tools,
                                                               UtilitiesSettings& settings) {
    return [tools = &tools, settings = &settings](QString folder) {
        CanvasTools::StorageSettings storage;
        // Captures the settings pointer itself, so the callback stays usable after the returned
        // function is destroyed.
        storage.root = [settings] { return settings->storageRoot(); };
        storage.setRoot = [settings](const QString& root) { settings->setStorageRoot(root); };
        return tools->changeStorageRoot(std::move(folder), std::move(storage));
    };
}

}  // namespace brimvale
