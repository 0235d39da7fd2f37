#pragma once

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <unistd.h>

namespace brimvale {

// A program this process starts gets every open descriptor that lacks close-on-exec. Ours all
// carry it, but curl opens its sockets and its wake-up pair without it: a shell, git or aria2
// started meanwhile would hold our connections open, and keep a dead peer's half-closed ones
// alive for as long as it runs (one such tracker spun at full load on what it was handed).

inline void markCloseOnExec(int descriptor) noexcept {
    const int flags = ::fcntl(descriptor, F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC) == 0) {
        ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
    }
}

// Marks every descriptor from `first` up close-on-exec. Async-signal-safe, for the child between
// fork and exec: what it marks stays open until the exec and no longer. Inline, so that the
// tests' own fixtures can start their tools this way too.
inline void markDescriptorsCloseOnExec(int first = 3) noexcept {
    if (::close_range(static_cast<unsigned>(first), ~0U, CLOSE_RANGE_CLOEXEC) == 0) {
        return;
    }
    // Kernels before 5.11 have no such range: one descriptor at a time, up to the limit.
    rlimit limit{};
    const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? std::min<rlim_t>(limit.rlim_cur, 1 << 20)
                            : 65536;
    for (rlim_t descriptor = static_cast<rlim_t>(first); descriptor < last; ++descriptor) {
        markCloseOnExec(static_cast<int>(descriptor));
    }
}

// Runs `open` and marks close-on-exec the descriptors that were opened meanwhile, for library
// calls that open descriptors of their own without it. One another thread opened at the same
// time is marked too, which does no harm: nothing here is handed to a program by inheritance.
void markOpenedCloseOnExec(const std::function<void()>& open);

}  // namespace brimvale
