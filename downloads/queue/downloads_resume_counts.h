#pragma once

#include "downloads/model/download_item.h"

#include <vector>

namespace brimvale {

class DownloadQueueStore;

// The byte counts of unfinished file entries as their resume records hold them. The queue is
// written seconds apart and the record with every synced segment, so after a crash the queue's
// counts lag behind what the part file holds (a paused entry showed 6.3 MB of a 138 MB file
// whose record held far more). An entry without a readable record keeps its counts.
void takeCountsFromResumeRecords(std::vector<DownloadItem>& items, const DownloadQueueStore& store);

}  // namespace brimvale
