/*
 * Overwrites the byte counts of unfinished file entries in place with those in the resume record
 * found by entry id; torrents and finished or cancelled entries are passed over.
 */
#include "downloads/queue/downloads_resume_counts.h"

#include "downloads/http/http_resume_state.h"
#include "downloads/store/download_queue_store.h"

namespace brimvale {

void takeCountsFromResumeRecords(std::vector<DownloadItem>& items, const DownloadQueueStore& store) {
    for (DownloadItem& item : items) {
        if (item.kind != DownloadKind::file || item.status == DownloadStatus::completed ||
            item.status == DownloadStatus::cancelled) {
            continue;
        }
        const std::optional<HTTPResumeState> record = HTTPResumeState::load(store.resumePath(item.id));
        if (!record) {
            continue;
        }
        item.receivedBytes = record->receivedBytes();
        // A record without a total leaves the entry's earlier total standing.
        if (record->totalBytes) {
            item.totalBytes = record->totalBytes;
        }
    }
}

}  // namespace brimvale
