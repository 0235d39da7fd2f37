/*
 * Collects placed items and the newest journal of their batch under one lock, and lets a queued
 * job take the whole collection, sync it and then save the journals. A call to placed() posts that
 * job only when none is waiting, so the transfer itself does not wait for a sync. `lock` guards
 * the collections for short moments, while `writeLock` spans a journal's save; where both are
 * held, `writeLock` is taken first. A failed sync marks its batches in `failed`, after which
 * write() throws for them.
 */
#include "files/file_batch_settler.h"

#include "core/file_error.h"

#include <set>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

struct FileBatchSettler::State {
    struct Pending {
        FileBatchJournalStore store;
        FileBatchJournal journal;
    };
    std::function<int(int fd)> sync;
    mutable std::mutex lock;
    std::vector<Placed> items;
    std::map<QString, Pending> journals;
    std::set<QString> live;
    std::set<QString> failed;  // a sync failed: the journal claims nothing more
    bool scheduled = false;
    // Held while a journal is written, so writes of one batch never cross.
    std::mutex writeLock;
};

FileBatchSettler::FileBatchSettler(std::function<int(int fd)> sync) : state_(std::make_shared<State>()) {
    // Not changed after this, so the job calls it without holding the lock.
    state_->sync = sync ? std::move(sync) : std::function<int(int)>(&::fsync);
}

// Whatever was taken goes on after the owner is gone (the jobs hold the state): a session released
// on the main thread does not wait for the disk.
FileBatchSettler::~FileBatchSettler() = default;

void FileBatchSettler::placed(const FileBatchJournalStore& store, const QString& batchID,
                              const FileBatchJournal& journal, Placed item) {
    bool post = false;
    {
        std::scoped_lock lock(state_->lock);
        state_->items.push_back(std::move(item));
        // Replaces a journal still waiting for this batch: three files placed before the job runs
        // cost three file syncs but one save, of the third journal.
        state_->journals.insert_or_assign(batchID, State::Pending{store, journal});
        state_->live.insert(batchID);
        post = !std::exchange(state_->scheduled, true);
    }
    if (post) {
        queue_.async([state = state_] {
            std::vector<Placed> items;
            std::map<QString, State::Pending> journals;
            {
                std::scoped_lock lock(state->lock);
                // Reset in the same locked step as the swaps. An item placed later then posts its
                // own job; with a later reset it could be left in the list with no job to take it.
                state->scheduled = false;
                items.swap(state->items);
                journals.swap(state->journals);
            }
            // One result for the whole round: an item does not carry its batch ID, so a single
            // failure counts against each batch taken with it.
            bool synced = true;
            std::set<std::pair<dev_t, ino_t>> folders;
            for (const Placed& placed : items) {
                if (placed.file && state->sync(placed.file.get()) != 0) {
                    synced = false;
                }
            }
            // A folder that gained several entries is synced once.
            for (const Placed& placed : items) {
                struct stat found {};
                if (!placed.folder) {
                    continue;
                }
                if (::fstat(placed.folder.get(), &found) != 0) {
                    synced = false;
                    continue;
                }
                // Two descriptors can refer to one folder, so device and inode tell folders apart,
                // not descriptor numbers.
                if (folders.insert({found.st_dev, found.st_ino}).second &&
                    state->sync(placed.folder.get()) != 0) {
                    synced = false;
                }
            }
            std::scoped_lock writing(state->writeLock);
            for (const auto& [id, pending] : journals) {
                {
                    std::scoped_lock lock(state->lock);
                    if (!synced) {
                        state->failed.insert(id);
                    }
                    // Looked up again after the syncs, since forget() may have run meanwhile.
                    if (!state->live.contains(id) || state->failed.contains(id)) {
                        continue;
                    }
                }
                try {
                    pending.store.save(pending.journal, id);
                } catch (const Error&) {
                    // The older journal stays: it claims less, never more.
                }
            }
        });
    }
}

void FileBatchSettler::write(const FileBatchJournalStore& store, const QString& batchID,
                             const FileBatchJournal& journal) {
    std::scoped_lock writing(state_->writeLock);
    {
        std::scoped_lock lock(state_->lock);
        if (state_->failed.contains(batchID)) {
            throw FileError::forErrno(QStringLiteral("The file"), store.stagingFolder(batchID),
                                      QStringLiteral("could not be written"), EIO);
        }
        // A journal still waiting would later be saved over this one. Its items stay listed and
        // are synced all the same.
        state_->journals.erase(batchID);
    }
    store.save(journal, batchID);
}

void FileBatchSettler::drain() {
    queue_.sync([] {});
}

void FileBatchSettler::forget(const QString& batchID) {
    std::scoped_lock writing(state_->writeLock);
    std::scoped_lock lock(state_->lock);
    state_->live.erase(batchID);
    state_->journals.erase(batchID);
    state_->failed.erase(batchID);
}

std::size_t FileBatchSettler::waiting() const {
    std::scoped_lock lock(state_->lock);
    return state_->items.size();
}

}  // namespace brimvale
