#pragma once

#include "utilities/model/utility_capture_item.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace brimvale {

// The absolute, clean path of a file URL with symbolic links resolved as far as the path exists;
// two records name the same capture when these are equal.
QString normalisedCapturePath(const QUrl& url);
QString normalisedFolderPath(const QString& path);

// The listing version of the regular file at `path` (from lstat, never reading it); none for
// anything else or when it cannot be read.
std::optional<QString> captureListingVersion(const QString& path);

// Whether a stored revision still describes a file whose full revision is `current`: equal, or a
// stored listing version followed in `current` by the content digest that volumes without
// trustworthy change times add.
bool captureRevisionMatches(const std::optional<QString>& stored, const std::optional<QString>& current);

// Moves a record to a new revision: a file that changed loses its sizes and duration and takes its
// last change as its capture time.
void applyCaptureRevision(UtilityCaptureItem& item, const std::optional<QString>& revision);

}  // namespace brimvale
