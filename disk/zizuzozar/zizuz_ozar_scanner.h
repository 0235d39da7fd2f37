#pragma once

#include "core/cancellation_token.h"
#include "disk/zizuzozar/zizuz_ozar_index.h"

#include <QString>

#include <chrono>
#include <functional>

namespace brimvale {

// Walks one folder tree and builds its index: every object on the root's file system and mount,
// allocated sizes, folder totals, children by size, each hard-linked file counted once at its
// first link. Each folder is opened relative to its parent's descriptor and each entry examined
// with statx relative to its folder, so a tree deeper than PATH_MAX is scanned to its bottom.
class ZizuzOzarScanner {
public:
    // Throws CancellationError, or PosixError: the root's own errno, ENOTDIR when the root is no
    // folder, ESTALE when the root was replaced while the scan ran. Folders are listed on
    // `threads` threads (0: a few, by the processors there are); the index is the same for any
    // number: ids in pre-order of each folder's listing, a hard-linked file's bytes on the first
    // link in that order. `progress` may be called from any of those threads, one call at a time.
    static ZizuzOzarScanResult scan(const QString& root, const std::function<void(int count)>& progress,
                                    const CancellationToken& cancel = {},
                                    std::chrono::milliseconds progressInterval = std::chrono::milliseconds(250),
                                    int threads = 0);
};

}  // namespace brimvale
