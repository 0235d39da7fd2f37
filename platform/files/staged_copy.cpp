/*
 * Fills a staged file in a fixed order: bytes, then metadata from the source, then the
 * modification time, then a sync. A failing step throws and leaves the destination as far as it
 * got, since nothing here deletes it.
 */
#include "platform/files/staged_copy.h"

#include "platform/files/metadata_copy.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

namespace {

// write may take fewer bytes than asked, so the loop resumes at done; a signal before any byte was
// written just repeats the call.
void writeWhole(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            PosixError::throwErrno();
        }
        done += written;
    }
}

}  // namespace

void writeCopyingMetadata(const QByteArray& bytes, const QString& destination, const QString& source,
                          const QDateTime& modified) {
    // 0600 keeps a newly made file private until copyMetadata runs, and O_NOFOLLOW refuses a link
    // at the destination.
    const UniqueFd to(::open(QFile::encodeName(destination).constData(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!to) {
        PosixError::throwErrno();
    }
    writeWhole(to.get(), bytes);
    const UniqueFd from(::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!from) {
        PosixError::throwErrno();
    }
    copyMetadata(from.get(), to.get());
    const qint64 milliseconds = modified.toMSecsSinceEpoch();
    // Access time is left alone; 1500 ms becomes 1 s and 500,000,000 ns.
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000}};
    // On disk before it is renamed or exchanged into place: after a crash the document's name
    // holds either the old bytes or all of the new ones.
    if (::futimens(to.get(), times) != 0 || ::fsync(to.get()) != 0) {
        PosixError::throwErrno();
    }
}

}  // namespace brimvale
