#pragma once

#include <QString>
#include <QStringList>

namespace brimvale {

// The output folders of the capture and document utilities, in the order they are created:
// "Screenshot", "ScreenRecording", "Word", "Excel", "Powerpoint", "MindMap", "Whiteboard", "PDF".
const QStringList& utilityFolderNames();

// Creates each utility folder below `root`, with any missing folder above it; a folder that
// already exists is fine. Stops at the first failure and throws its FileError, so later folders
// are not attempted. The caller logs the failure and carries on.
void prepareUtilityFolders(const QString& root);

}  // namespace brimvale
