#pragma once

#include <QString>

namespace brimvale {

// Moves a verified file into `folder` under `name` without ever replacing what is there: false
// when the name is taken (the caller tries the next one). Across file systems the bytes are
// copied, synced and placed the same way, and the source is removed only once the copy is in
// place. Other failures throw FileError.
bool placeWithoutReplacing(const QString& source, const QString& folder, const QString& name);
// The same into a folder held open (`folderPath` names it in messages).
bool placeWithoutReplacingAt(const QString& source, int folderFd, const QString& folderPath,
                             const QString& name);
// The same from `sourceName` of a folder held open (`sourcePath` names the source in messages).
bool placeWithoutReplacingFrom(int sourceFolderFd, const QString& sourceName, const QString& sourcePath,
                               int folderFd, const QString& folderPath, const QString& name);

}  // namespace brimvale
