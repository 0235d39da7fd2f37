#pragma once

#include "archives/bridge/archive_bridge.h"

#include <memory>

namespace brimvale {

struct ArchiveReaderFree {
    void operator()(struct archive* reader) const { archive_bridge_reader_free(reader); }
};

// A bridge reader freed when it goes out of scope.
using ArchiveReaderHandle = std::unique_ptr<struct archive, ArchiveReaderFree>;

}  // namespace brimvale
