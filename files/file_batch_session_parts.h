#pragma once

// The records of FileBatchSession's work in progress; included by its own sources only.

#include "files/beneath_root.h"
#include "files/file_batch_session.h"
#include "files/file_transfer_session_parts.h"
#include "platform/crypto/sha256.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace brimvale {

// What one upload request holds (staging copies, folder access); given back once, when the last
// batch of the request is released.
struct FileBatchSession::Lease {
    std::function<void()> cleanup;
    explicit Lease(std::function<void()> action) : cleanup(std::move(action)) {}
    ~Lease() {
        if (cleanup) {
            cleanup();
        }
    }
};

// One line of a batch's manifest.
struct FileBatchSession::Entry {
    QString path;  // relative to the batch; the first entry's path is the root name
    std::int64_t size = 0;
    QString hash;  // empty for a folder
    bool directory = false;
    QString source;  // below the batch's anchor
};

struct FileBatchSession::Batch {
    QString id;
    // The folder that holds the chosen item: every entry is read through it, never by its path.
    std::shared_ptr<const BeneathRoot> anchor;
    QString scope;
    std::vector<Entry> entries;
    std::shared_ptr<Lease> lease;
    std::int64_t total = 0;
    std::optional<QString> destination;
    std::size_t index = 0;
    std::int64_t completed = 0;
    bool awaitingReceipt = false;
    bool paused = false;
    Clock::time_point touched;
};

namespace batchwire {

// One chunk read and encoded for "chunk2": `bytes` of the source from `offset`, as Base64.
struct ChunkAhead {
    std::int64_t offset = 0;
    std::int64_t bytes = 0;
    QByteArray data;
    // The whole "chunk2" message as the link sends it, when the session encodes ahead.
    QByteArray encoded;
};

// Reads up to 32 KiB at `offset` of an open source with `remaining` bytes left. TolmError "The
// source file changed. Select it again." when it has ended early, FileError when it cannot be read.
ChunkAhead readChunk(int fd, std::int64_t offset, std::int64_t remaining, const QString& path);

}  // namespace batchwire

// The entry being sent; releasing it closes the source.
struct FileBatchSession::Sending {
    std::shared_ptr<Batch> batch;
    Entry entry;
    QString id;
    OwnedFd handle;
    std::int64_t offset = 0;
    QString phase = QStringLiteral("offer");
    Clock::time_point touched;
    // The next chunks from `offset` on, read and encoded while the last ones travelled; the first
    // is used when the peer's "ack2" asks for exactly its offset.
    std::deque<batchwire::ChunkAhead> ahead;
};

// The file being received; releasing it closes the part file.
struct FileBatchSession::Receiving {
    QString id;
    QString batchID;
    QString path;
    QString part;      // for messages
    QString partName;  // in `staging`, where it is read and written
    std::shared_ptr<const BeneathRoot> staging;
    QString output;
    std::int64_t size = 0;
    QString expectedHash;
    FileBatchJournal journal;
    OwnedFd handle;
    std::int64_t offset = 0;
    Sha256 hash;
    Clock::time_point touched;
};

namespace batchwire {

// The running SHA-256 of the first `length` bytes of a regular file that is not a link, read in
// pieces of at most 1 MiB. TolmError "Links and special files are not supported." or "The source
// file changed." (the file is shorter), FileError when it cannot be opened or read.
Sha256 hashPrefix(const QString& path, std::int64_t length);
// The same for a file opened below `root`; the descriptor's own status is checked.
Sha256 hashPrefix(const BeneathRoot& root, const QString& relative, std::int64_t length);
// The hex SHA-256 of the whole file.
QString hashFile(const QString& path);
QString hashFile(const BeneathRoot& root, const QString& relative);
// The hex SHA-256 of no bytes.
QString emptyDigest();

// One file of a batch to hash: `relative` below the batch's folder, its hex digest once done.
struct HashJob {
    QString relative;
    QString digest;
};
// hashFile for every job, on up to four threads at once (the wait before a batch starts is mostly
// this); the failure of any one is thrown once all have stopped.
void hashFiles(const BeneathRoot& root, std::vector<HashJob>& jobs);

}  // namespace batchwire

}  // namespace brimvale
