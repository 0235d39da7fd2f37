#pragma once

#include "core/error.h"

#include <QString>

namespace brimvale {

// A failed system call, carried with its errno. The sentence is the system's own text for the
// code ("No such file or directory"); a value the C library does not know is reported as EIO, so
// callers only ever see codes they can name.
class PosixError : public Error {
public:
    explicit PosixError(int code);

    int code() const noexcept { return code_; }

    // Throws PosixError for the current errno.
    [[noreturn]] static void throwErrno();
    [[noreturn]] static void throwCode(int code);

private:
    int code_;
};

}  // namespace brimvale
