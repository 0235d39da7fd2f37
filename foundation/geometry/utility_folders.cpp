#include "foundation/geometry/utility_folders.h"

#include "core/data_folder.h"

#include <QDir>

namespace brimvale {

const QStringList& utilityFolderNames() {
    static const QStringList names{"Screenshot", "ScreenRecording", "Word",       "Excel",
                                   "Powerpoint", "MindMap",         "Whiteboard", "PDF"};
    return names;
}

void prepareUtilityFolders(const QString& root) {
    // The user opens and shares what lands here, so the folders get the usual permissions.
    for (const QString& name : utilityFolderNames()) {
        ensureFolder(QDir(root).filePath(name), kSharedFolderMode);
    }
}

}  // namespace brimvale
