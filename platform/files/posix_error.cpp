#include "platform/files/posix_error.h"

#include <cerrno>
#include <cstring>

namespace brimvale {

namespace {

// The highest errno value glibc names on Linux (EHWPOISON); anything outside is unknown.
constexpr int kLastKnownErrno = 133;

int knownOrEio(int code) {
    return code > 0 && code <= kLastKnownErrno ? code : EIO;
}

}  // namespace

PosixError::PosixError(int code)
    : Error(QString::fromLocal8Bit(std::strerror(knownOrEio(code)))), code_(knownOrEio(code)) {}

void PosixError::throwErrno() {
    throw PosixError(errno);
}

void PosixError::throwCode(int code) {
    throw PosixError(code);
}

}  // namespace brimvale
