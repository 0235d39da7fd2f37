/*
 * Closes the held descriptor, if any, before taking over another.
 */
#include "platform/files/unique_fd.h"

#include <unistd.h>

namespace brimvale {

void UniqueFd::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

}  // namespace brimvale
