#pragma once

#include "downloads/errors/download_error.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brimvale {

// The files of a finished yt-dlp run at their final places, and the first failure met.
struct VideoDelivery {
    QStringList delivered;
    std::optional<DownloadError> failure;
};

// Moving a video run's files out of its work folder into the destination. Blocking file work:
// the queue runs it off the main thread.
namespace VideoFiles {

// Every regular file below `folder`, links resolved, sorted by path.
QStringList producedFiles(const QString& folder);

// A directory named `name` (or "name (1)" ... "name (999)" when a file is in the way) inside
// `parent`, made or found. Throws DownloadError::fileSystem.
QString obtainFolder(const QString& name, const QString& parent);

// Moves the reported files, then whatever else the folder holds, into `destination`, keeping
// sub-folders and never replacing a file. Only regular files whose resolved path lies inside
// `doneFolder` are taken: a forged line naming any other file moves nothing.
VideoDelivery deliver(const QStringList& reported, const QString& doneFolder, const QString& destination);

}  // namespace VideoFiles

}  // namespace brimvale
