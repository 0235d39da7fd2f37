#include "downloads/http/part_file_writer.h"

#include "core/file_error.h"
#include "downloads/errors/download_error.h"
#include "downloads/http/download_part_file.h"
#include "downloads/http/download_space_claims.h"

#include <QFuture>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <qcoro/qcorofuture.h>

namespace brimvale {

PartFileWriter::PartFileWriter(DownloadPartFile& file, QString directory,
                               std::optional<std::int64_t> totalBytes, Settings settings, Written written)
    : file_(file),
      directory_(std::move(directory)),
      totalBytes_(totalBytes),
      settings_(std::move(settings)),
      written_(std::move(written)),
      thread_([this] { run(); }) {}

PartFileWriter::~PartFileWriter() {
    stop();
}

void PartFileWriter::stop() {
    std::vector<Waiter> waiting;
    {
        const std::scoped_lock guard(lock_);
        if (stopping_) {
            return;
        }
        stopping_ = true;
        queue_.clear();
        waiting.swap(waiters_);
    }
    wakeWriter_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    // Nothing waits for a writer that is gone: held transfers go on (to their end or their
    // cancellation), and so does whoever awaited a drain.
    valve_->open();
    wake(waiting);
}

void PartFileWriter::enqueue(int segment, std::int64_t offset, QByteArrayView bytes) {
    if (bytes.isEmpty()) {
        return;
    }
    {
        const std::scoped_lock guard(lock_);
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        if (stopping_) {
            throw CancellationError();
        }
        queue_.push_back({segment, offset, QByteArray(bytes.data(), bytes.size())});
        waiting_ += bytes.size();
        enqueued_ += bytes.size();
        // Shut under the lock, so that the writer, which opens under it once it drained, cannot
        // have opened before this shut and left the valve shut over an empty queue.
        if (waiting_ >= settings_.queueBytes) {
            valve_->shut();
        }
    }
    wakeWriter_.notify_one();
}

QCoro::Task<> PartFileWriter::drained(CancellationToken cancel) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    {
        const std::scoped_lock guard(lock_);
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        if (handled_ >= enqueued_ || stopping_) {
            promise->finish();
        } else {
            waiters_.push_back({enqueued_, promise});
        }
    }
    // QPromise::finish may come twice (here and from the writer): the second does nothing.
    const CancellationRegistration onCancel = cancel.onCancel([promise] { promise->finish(); });
    co_await done;
    cancel.throwIfCancelled();
    const std::scoped_lock guard(lock_);
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

std::vector<PartFileWriter::Waiter> PartFileWriter::takeReadyWaiters() {
    std::vector<Waiter> ready;
    std::erase_if(waiters_, [&](const Waiter& waiter) {
        if (failure_ || handled_ >= waiter.target) {
            ready.push_back(waiter);
            return true;
        }
        return false;
    });
    return ready;
}

void PartFileWriter::wake(std::vector<Waiter>& waiters) {
    for (Waiter& waiter : waiters) {
        waiter.promise->finish();
    }
    waiters.clear();
}

void PartFileWriter::checkSpace(std::int64_t& sinceCheck, qsizetype wrote) {
    sinceCheck += wrote;
    if (sinceCheck < settings_.spaceCheckBytes) {
        return;
    }
    sinceCheck = 0;
    // What a file of known size still needs: its holes (a file system that allocated it whole
    // at once needs nothing more).
    const std::int64_t needed =
        totalBytes_ ? std::max<std::int64_t>(0, *totalBytes_ - file_.allocatedBytes()) : 0;
    const std::optional<std::int64_t> available = DownloadPartFile::availableBytes(directory_);
    const std::int64_t others = DownloadSpaceClaims::othersNeed(directory_, file_.path());
    const std::int64_t wanted = needed + others + settings_.freeSpaceReserve;
    if (available && *available < wanted) {
        // Of a file whose size nobody knows, no figure would be true.
        throw DownloadError::diskFull(DownloadPartFile::shortfallSentence(
            directory_, totalBytes_ ? std::optional<std::int64_t>(wanted - *available) : std::nullopt,
            settings_.freeSpaceReserve, others));
    }
}

void PartFileWriter::run() {
    std::int64_t sinceCheck = 0;
    std::unique_lock guard(lock_);
    for (;;) {
        wakeWriter_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        Piece piece = std::move(queue_.front());
        queue_.pop_front();
        const qsizetype waiting = waiting_;
        guard.unlock();

        std::exception_ptr failed;
        try {
            if (settings_.beforeWrite) {
                settings_.beforeWrite(piece.bytes.size(), waiting);
            }
            file_.write(piece.bytes, piece.offset);
            if (written_) {
                written_(piece.segment, piece.bytes.size());
            }
            checkSpace(sinceCheck, piece.bytes.size());
        } catch (const FileError& error) {
            if (error.code() == ENOSPC || error.code() == EDQUOT) {
                failed = std::make_exception_ptr(DownloadError::diskFull(DownloadPartFile::shortfallSentence(
                    directory_, std::nullopt, settings_.freeSpaceReserve)));
            } else {
                failed = std::current_exception();
            }
        } catch (...) {
            failed = std::current_exception();
        }

        guard.lock();
        waiting_ -= piece.bytes.size();
        handled_ += piece.bytes.size();
        if (failed && !failure_) {
            failure_ = failed;
            for (const Piece& dropped : queue_) {
                handled_ += dropped.bytes.size();
            }
            queue_.clear();
            waiting_ = 0;
        }
        // Half empty again (or failed: the transfers must go on to meet the failure).
        const bool room = failure_ || waiting_ <= settings_.queueBytes / 2;
        std::vector<Waiter> ready = takeReadyWaiters();
        if (room) {
            valve_->open();  // the valve's lock is its own; its listeners only post
        }
        guard.unlock();
        wake(ready);
        guard.lock();
    }
}

}  // namespace brimvale
