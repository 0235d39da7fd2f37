#pragma once

#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

namespace brimvale {

class CanvasTools;
class UtilitiesSettings;

// The utilities coordinator's storage-folder change in the application: the canvas tools leave
// the old folder first, the settings then take the new one, and the tools reload from it. A
// page that cannot let go, or settings that refuse the folder, fail the change and nothing
// moves. Both objects outlive the function returned.
std::function<QCoro::Task<>(QString folder)> storageRootChange(CanvasTools& tools,
                                                               UtilitiesSettings& settings);

}  // namespace brimvale
