#pragma once

#include "utilities/model/utility_capture_item.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// One capture history index on disk: a JSON array of records, written compact with every "/"
// escaped, read in any key order with unknown keys ignored.
class CaptureHistoryIndex {
public:
    // Throws JsonError for invalid JSON or UTF-8, a top level that is not an array, or a damaged
    // record.
    static std::vector<UtilityCaptureItem> decode(const QByteArray& bytes);
    static QByteArray encode(const std::vector<UtilityCaptureItem>& items);

    // The records of the index at `path`: none when nothing is there. A damaged index is moved
    // aside to "<name>.corrupt-<UUID>.json" beside it, `setAside` tells where, and the result is
    // empty. A read or move failure is thrown as FileError.
    static std::vector<UtilityCaptureItem> read(const QString& path, std::optional<QString>& setAside);
    // Makes the folder when missing and replaces the index atomically; throws FileError.
    static void write(const std::vector<UtilityCaptureItem>& items, const QString& path);
};

}  // namespace brimvale
