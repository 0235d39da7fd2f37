#pragma once

#include <QString>

#include <optional>

namespace brimvale {

// Marks a finished download with where it came from, as browsers on this desktop do
// ("user.xdg.origin.url", and "user.xdg.referrer.url" for a file found on a page). Best
// effort: a file system without user attributes keeps the file unmarked.
void markDownloadOrigin(const QString& path, const QString& origin, const std::optional<QString>& referrer = {});

}  // namespace brimvale
