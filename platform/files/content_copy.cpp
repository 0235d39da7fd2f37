/*
 * Tries the cheapest way of copying first and falls back step by step. The two fallbacks share the
 * descriptors' file positions, so the second carries on where the first stopped.
 */
#include "platform/files/content_copy.h"

#include "platform/files/posix_error.h"

#include <cerrno>
#include <vector>

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace brimvale {

namespace {

// True when copy_file_range did the whole copy; false when it is not offered between these files.
bool copyByRange(int fromFd, int toFd) {
    for (;;) {
        // Null offsets make the call use and advance both file positions. Each call moves at most
        // 1 GiB and may move less, so the loop runs until 0 reports the end of the source.
        const ssize_t copied = ::copy_file_range(fromFd, nullptr, toFd, nullptr, 1 << 30, 0);
        if (copied == 0) {
            return true;
        }
        if (copied < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
                return false;
            }
            PosixError::throwErrno();
        }
    }
}

void copyByReading(int fromFd, int toFd) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(fromFd, buffer.data(), buffer.size());
        if (got == 0) {
            return;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            PosixError::throwErrno();
        }
        // A write may take only part of the buffer: of 100 bytes read, 60 may go out first and the
        // other 40 on the next pass.
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(toFd, buffer.data() + done, got - done);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                PosixError::throwErrno();
            }
            done += written;
        }
    }
}

}  // namespace

void copyContent(int fromFd, int toFd) {
    if (::ioctl(toFd, FICLONE, fromFd) == 0) {
        return;
    }
    // Cloning ignores the file positions but the fallbacks start from them, so both are rewound
    // first.
    if (::lseek(fromFd, 0, SEEK_SET) < 0 || ::lseek(toFd, 0, SEEK_SET) < 0) {
        PosixError::throwErrno();
    }
    if (!copyByRange(fromFd, toFd)) {
        copyByReading(fromFd, toFd);
    }
}

}  // namespace brimvale
