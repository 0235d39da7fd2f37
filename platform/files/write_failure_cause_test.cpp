#include "platform/files/write_failure_cause.h"

#include "core/file_error.h"
#include "platform/files/posix_error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

namespace brimvale {
namespace {

// The code a failed call gave decides where it names a cause; a writable folder adds none. (A
// read-only folder is met for real by the stores' tests, in a mount namespace with a read-only bind.)
TEST(WriteFailureCause, TheCodeOfTheFailedCallNamesTheCause) {
    QTemporaryDir folder;
    struct Case {
        int code;
        WriteFailureCause cause;
    };
    const Case cases[] = {
        {ENOSPC, WriteFailureCause::full},
        {EDQUOT, WriteFailureCause::full},
        {EROFS, WriteFailureCause::readOnly},
        {EACCES, WriteFailureCause::notPermitted},
        {EPERM, WriteFailureCause::notPermitted},
        {EIO, WriteFailureCause::other},
        {0, WriteFailureCause::other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writeFailureCause(c.code, folder.path()), c.cause) << c.code;
        // A folder not made yet is judged by the nearest one above it that exists.
        EXPECT_EQ(writeFailureCause(c.code, folder.path() + QStringLiteral("/not/yet")), c.cause) << c.code;
    }
}

TEST(WriteFailureCause, TheErrnoComesFromTheFileErrorsThatCarryOne) {
    EXPECT_EQ(failureErrno(std::make_exception_ptr(PosixError(EROFS))), EROFS);
    EXPECT_EQ(
        failureErrno(std::make_exception_ptr(FileError(QStringLiteral("x"), QStringLiteral("/x"), ENOSPC))),
        ENOSPC);
    EXPECT_EQ(failureErrno(std::make_exception_ptr(std::runtime_error("other"))), 0);
}

}  // namespace
}  // namespace brimvale
