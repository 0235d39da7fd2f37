#pragma once

// The records of FileTransferSession's work in progress; included by its own sources only.

#include "files/file_transfer_session.h"
#include "platform/crypto/sha256.h"

#include <QString>

#include <unistd.h>

namespace brimvale {

// A file descriptor that closes itself.
class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : fd_(fd) {}
    OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~OwnedFd() { reset(); }
    int get() const { return fd_; }
    // Gives up ownership: the caller closes the descriptor.
    int release() { return std::exchange(fd_, -1); }
    void reset() {
        if (fd_ >= 0) {
            ::close(fd_);  // a failure to close is ignored
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

struct FileTransferSession::QueuedUpload {
    QString path;
    // What a peer asked for is read through its shared root's descriptor; this side's own
    // choices through their folder's.
    std::optional<SharedItem> item;
    std::optional<QString> name;
    std::optional<QString> destination;
    std::function<void()> cleanup;
    std::optional<QString> requestID;  // the peer's "get" this upload answers
    std::optional<QString> fixedID;    // the id a desktop-clipboard fetch expects
};

struct FileTransferSession::SendingDirectory {
    QString id;
    QString source;
    SharedItem item;
    QString target;
    std::function<void()> cleanup;
    Clock::time_point touched;

    ~SendingDirectory() {
        if (cleanup) {
            cleanup();
        }
    }
};

struct FileTransferSession::Deletion {
    QString id;
    QString path;
    QStringList names;
    std::function<void(const DeletionOutcome&)> completion;
    Clock::time_point started;
};

// One file on its way; sending reads `handle`, receiving writes it. Releasing it closes the file
// and runs the cleanup.
struct FileTransferSession::Transfer {
    QString id;
    QString name;
    std::int64_t size = 0;
    OwnedFd handle;
    QString path;  // the source file, or the partial file being written
    std::function<void()> cleanup;
    std::optional<QString> destinationPath;
    bool paused = false;
    std::int64_t offset = 0;
    Sha256 hash;
    QString phase = QStringLiteral("offer");
    Clock::time_point touched;

    ~Transfer() {
        handle.reset();
        if (cleanup) {
            cleanup();
        }
    }
};

}  // namespace brimvale
