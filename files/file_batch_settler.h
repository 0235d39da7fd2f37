#pragma once

#include "files/file_batch_journal.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/files/unique_fd.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace brimvale {

// Makes received items durable before their batch's journal says they are complete, away from the
// transfer: a file is placed unsynced and the next one offered at once, while this worker syncs
// what was placed (each file's data, then the folders that gained an entry) and only then writes
// the journal as it stood when that work was taken. Whatever is placed while a sync runs waits
// for the next, so runs of small files share their syncs. The journal on disk therefore never
// claims more than the disk holds; after a crash it may claim less, and what it does not claim
// is offered, hashed and checked again before it counts.
//
// Every journal write of a batch known here goes through this object's lock, so a newer state
// is never overwritten by an older one.
class FileBatchSettler {
public:
    // `sync` makes one descriptor's data and entry durable, as fsync does (which it is when empty).
    explicit FileBatchSettler(std::function<int(int fd)> sync = nullptr);
    ~FileBatchSettler();
    FileBatchSettler(const FileBatchSettler&) = delete;
    FileBatchSettler& operator=(const FileBatchSettler&) = delete;

    // One placed item: the file itself (none for a folder) and the folder that now lists it.
    struct Placed {
        UniqueFd file;
        UniqueFd folder;
    };

    // `journal` is the batch's state with the item complete; it is written once the item (and
    // everything placed before it) is synced.
    void placed(const FileBatchJournalStore& store, const QString& batchID, const FileBatchJournal& journal,
                Placed item);
    // Writes `journal` now (its completions must already be on disk), after any settling of the
    // same batch already taken.
    void write(const FileBatchJournalStore& store, const QString& batchID, const FileBatchJournal& journal);
    // Returns once everything placed so far is synced and its journal written.
    void drain();
    // Nothing more is written for the batch (it is being removed); waits for a write under way.
    void forget(const QString& batchID);
    // Items placed and not yet taken by a sync.
    std::size_t waiting() const;

private:
    struct State;

    std::shared_ptr<State> state_;
    SerialQueue queue_{QStringLiteral("Brimvale.files.batches.settle")};
};

}  // namespace brimvale
