#include "files/transfer_failure.h"

#include "core/file_error.h"
#include "link/wire/tolm_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace brimvale {
namespace {

// What each side reads of a failure: this computer's paths never reach the peer, a full disk
// names the device that ran out of space and the item, and the link's own sentences pass as
// they are.
TEST(TransferFailure, ThePeerReadsWhichDeviceFailedForWhichItemAndNoLocalPath) {
    const QString staging = QStringLiteral("/home/ann/Downloads/Brimvale/.incoming-v2/ab12/cd34/ef56.part");
    struct Case {
        std::function<void()> fail;
        QString item;
        bool writing;
        QString local;
        QString forPeer;
    };
    const Case cases[] = {
        {[&] { throw FileError::forErrno("The file", staging, "could not be written", ENOSPC); }, "Big/film.bin",
         true, "This computer has no space left for \"Big/film.bin\".",
         "The other device has no space left for \"Big/film.bin\"."},
        {[&] { throw FileError::forErrno("The file", staging, "could not be written", EDQUOT); }, QString(), true,
         "This computer has no space left for the transfer.", "The other device has no space left for the transfer."},
        {[&] { throw FileError::forErrno("The file", staging, "could not be written", EIO); }, "a.txt", true,
         QStringLiteral("The file \"%1\" could not be written (Input/output error).").arg(staging),
         "The other device could not save \"a.txt\" (Input/output error)."},
        {[&] { throw FileError::forErrno("The file", "/home/ann/a.txt", "could not be read", EACCES); }, "a.txt",
         false, "\u201Ca.txt\u201D could not be sent: this computer is not allowed to read it.",
         "The other device could not read \"a.txt\" (Permission denied)."},
        // A source gone from its folder during the batch: named by its path in the batch, in our
        // words, on both sides.
        {[&] { throw FileError::forErrno("The file", "/home/ann/Reports/q3.tar.gz", "could not be read", ENOENT); },
         "Reports/q3.tar.gz", false,
         "\u201CReports/q3.tar.gz\u201D could not be sent: it was moved or deleted on this computer.",
         "The other device could not read \"Reports/q3.tar.gz\" (No such file or directory)."},
        {[&] { throw FileError::forErrno("The file", "/home/ann/a.txt", "could not be read", EIO); }, "a.txt", false,
         "\u201Ca.txt\u201D could not be sent: it could not be read on this computer.",
         "The other device could not read \"a.txt\" (Input/output error)."},
        {[] { throw TolmError(QStringLiteral("The source file changed.")); }, "a.txt", false,
         "The source file changed.", "The source file changed."},
    };
    for (const Case& c : cases) {
        try {
            c.fail();
            FAIL();
        } catch (const Error& error) {
            const TransferFailure failure = TransferFailure::of(error, c.item, c.writing);
            EXPECT_EQ(failure.local, c.local);
            EXPECT_EQ(failure.forPeer, c.forPeer);
            EXPECT_FALSE(failure.forPeer.contains(QStringLiteral("/home/ann")));
            if (!c.writing) {
                EXPECT_FALSE(failure.local.contains(QStringLiteral("/home/ann")));
            }
        }
    }
}

}  // namespace
}  // namespace brimvale
